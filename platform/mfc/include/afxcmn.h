// afxlite: common controls.
#ifndef AFXLITE_AFXCMN_H
#define AFXLITE_AFXCMN_H

#include "afxwin.h"

#endif
