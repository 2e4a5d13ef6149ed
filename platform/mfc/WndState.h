// Per-thread state of the window layer.
#pragma once

#include "afxwin.h"

struct AfxThreadWndState {
    CWnd* pWndInit = NULL;              // the CWnd the next created window attaches to
    HHOOK hHookCbt = NULL;
    HHOOK hHookMsgFilter = NULL;
    MSG lastSentMsg = {};               // the message being handled (Default())
    HWND hLockoutNotifyWindow = NULL;   // its control notifications are ignored (UpdateData)
};

AfxThreadWndState& AfxGetThreadWndState();
