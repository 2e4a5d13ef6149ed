// afxlite: standard resource identifiers (usable from .rc scripts).
#ifndef AFXLITE_AFXRES_H
#define AFXLITE_AFXRES_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define AFX_IDS_APP_TITLE 0xE000

#endif
