#pragma once
// The modeless status window of a synchronization: two status lines and a Cancel
// button that raises the cancel flag the passes poll between records.
#include <afxwin.h>

#include "SessionDialogIds.h"

class CSyncCancelDlg : public CDialog
{
public:
    enum { IDD = IDD_SYNC_CANCEL };

    // Creates the window at once (hidden unless the template says otherwise).
    explicit CSyncCancelDlg(CWnd* pParent = NULL);
    virtual ~CSyncCancelDlg();

    // A step's start: its title and progress text (controls 126 and 127), the window
    // shown, then a yield. The caller tests m_bCancelled afterwards.
    void SetStatus(LPCSTR pszStatus, LPCSTR pszProgress);
    // Progress within a step, then a yield.
    void SetProgress(LPCSTR pszProgress);

    BOOL m_bCancelled;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()
};
