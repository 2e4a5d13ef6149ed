// afxlite: extensions.
#ifndef AFXLITE_AFXEXT_H
#define AFXLITE_AFXEXT_H

#include "afxwin.h"

#endif
