#pragma once
// The record conflict dialog: a GroupWise entry and the handheld record linked to it,
// with the fields in which they differ. The user picks per field which value counts
// and ends with OK (apply the picks), Add (both records to the other side anew), Skip
// or Cancel; in delete mode, when one side was deleted, OK deletes both.
#include <afxwin.h>

#include "ConflictDialogIds.h"
#include "ConflictListCtrl.h"
#include "SyncKeepAlive.h"

class CSyncEngine;
class SyncRecordEntry;

class CConflictDlg : public CDialog
{
public:
    enum { IDD = IDD_CONFLICT };

    explicit CConflictDlg(CWnd* pParent = NULL);
    virtual ~CConflictDlg();

    // Runs the dialog; its end code (1, 200, 1172, 1025, 1026, 33 or 2), or -1 when the
    // dialog could not be shown (then nothing was changed).
    INT_PTR RunModal();

    CComboBox m_cboAction;
    CConflictListCtrl m_lstConflicts;
    CString m_strPosition;
    CString m_strAction;
    CString m_strOf;
    int m_nIndex;
    int m_nTotal;
    BOOL m_bDeleteMode;
    SyncRecordEntry* m_pGWEntry;  // not owned
    SyncRecordEntry* m_pPDAEntry; // not owned
    // The engine whose field access the dialog uses; the conduit's engine unless the
    // caller sets one.
    CSyncEngine* m_pEngine;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnAdd();
    afx_msg void OnAddBoth();
    afx_msg void OnSkip();
    afx_msg void OnSkipOther();
    afx_msg void OnEnd33();
    afx_msg void OnDetail();
    afx_msg void OnCustomDrawList(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDestroy();

    void SetupControls();
    void FillFieldList();
    void ClearFieldList();

    DECLARE_MESSAGE_MAP()

private:
    // Both entries with their records (the GroupWise entry object, the contact record)
    // and an engine to reach them: the compare mode lists and writes fields only then.
    BOOL HasRecords() const;
    void AddAndEnd(int nCode);
    void EndWith(int nCode);
    void ApplyRow(int nAction, const ConflictFieldItem* pItem);

    CSyncKeepAlive m_keepAlive;
};
