// Per-thread state of the window layer.
#pragma once

#include "afxwin.h"

struct AfxThreadWndState {
    CWnd* pWndInit = NULL;              // the CWnd the next created window attaches to
    HHOOK hHookCbt = NULL;
    HHOOK hHookMsgFilter = NULL;
    MSG lastSentMsg = {};               // the message being handled (Default())
    HWND hLockoutNotifyWindow = NULL;   // its control notifications are ignored (UpdateData)
    bool bInMsgFilter = false;          // PreTranslateMessage runs from the message filter
    MSG msgPassedOn = {};               // the message the filter last let through
};

AfxThreadWndState& AfxGetThreadWndState();
