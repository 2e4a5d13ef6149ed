// afxlite: windows, dialogs, controls and GDI objects (included by afxwin.h).
#ifndef AFXLITE_AFXWND_H
#define AFXLITE_AFXWND_H

#endif
