// afxlite: standard dialogs and property sheets.
#ifndef AFXLITE_AFXDLGS_H
#define AFXLITE_AFXDLGS_H

#include "afxwin.h"

#endif
