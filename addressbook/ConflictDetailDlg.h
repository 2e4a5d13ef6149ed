#pragma once
// Every field of a conflicting pair, GroupWise value beside handheld value, opened from
// the record conflict dialog. It only shows; its end code is not used.
#include <afxcmn.h>
#include <afxwin.h>

#include "ConflictDialogIds.h"
#include "SyncKeepAlive.h"

class CSyncEngine;
class SyncRecordEntry;
struct ConflictFieldItem;

class CConflictDetailDlg : public CDialog
{
public:
    enum { IDD = IDD_CONFLICT_DETAIL };

    explicit CConflictDetailDlg(CWnd* pParent = NULL);
    virtual ~CConflictDetailDlg();

    CListCtrl m_lstDetail;
    SyncRecordEntry* m_pGWEntry;  // not owned
    SyncRecordEntry* m_pPDAEntry; // not owned
    // The engine that reads the fields; the conduit's engine unless the opener sets one.
    CSyncEngine* m_pEngine;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    afx_msg void OnDestroy();

    void SetupColumns();
    void FillFieldList();
    int AddItem(ConflictFieldItem* pItem);
    void ClearFieldList();

    DECLARE_MESSAGE_MAP()

private:
    void SizeColumns();

    CSyncKeepAlive m_keepAlive;
};
