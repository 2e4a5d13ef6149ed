#pragma once
// The pending changes dialog: the records that a synchronization is about to add or
// delete, GroupWise records in one list and handheld records in the other, each row
// checked. OK applies the choice to the records' effective attributes, Cancel stops
// the synchronization. During a synchronization a countdown in the caption presses OK
// once "Timeout" less one second has passed, unless the user began to work in the
// dialog. Size, position and state are kept under "Conflicts".
#include <afxcmn.h>
#include <afxtempl.h>
#include <afxwin.h>

#include "ConflictDialogIds.h"
#include "Countdown.h"

class CSyncEngine;
class SyncRecordEntry;

typedef CTypedPtrArray<CPtrArray, SyncRecordEntry*> SyncRecordArray;

enum
{
    echangesDeletions = 0,
    echangesAdditions = 1,
    echangesAdditionsToo = 2
};

class CConflictsDlg : public CDialog, private CCountdownClient
{
public:
    enum { IDD = IDD_CONFLICTS };
    enum { kHeadingCount = 8 };

    explicit CConflictsDlg(CWnd* pParent = NULL);
    virtual ~CConflictsDlg();

    // Runs the dialog: IDOK (also when the countdown pressed it), IDCANCEL, or -1 when
    // it could not be shown. *pbNotTimedOut (may be null): 0 when the countdown ended
    // the run, else 1. A countdown runs only during a synchronization and not for 0
    // seconds.
    INT_PTR DoModalTimed(UINT nUnitStringId, DWORD dwSeconds, BOOL* pbNotTimedOut);
    void StopCountdown();

    // The registry key of the stored placement.
    static CString PlacementKey();

    CListCtrl m_lstPDAChanges;
    CListCtrl m_lstGWChanges;
    CString m_strNotice;
    CString m_strGWCount;
    CString m_strPDACount;
    BOOL m_bGWUnmodified;
    BOOL m_bPDAUnmodified;
    CString m_strGWHeadings[kHeadingCount];
    CString m_strPDAHeadings[kHeadingCount];
    int m_nMode;
    int m_nGWChecked;
    int m_nPDAChecked;
    CImageList* m_pGWImageList;
    CImageList* m_pPDAImageList;
    // The records listed, as the caller chose them (the writing passes' own rule); not
    // owned. Each row's item data is its record.
    SyncRecordArray m_arrGWPending;
    SyncRecordArray m_arrPDAPending;
    // The engine whose GroupWise session chooses the image strip; the conduit's engine
    // unless the caller sets one.
    CSyncEngine* m_pEngine;

    // Countdown state.
    HWND m_hDefaultButton;
    CString m_strCaption;
    CString m_strBaseCaption;
    CString m_strUnit;
    WORD m_nUnitStringId;
    BOOL m_bCountdownArmed;
    BOOL m_bCounting;
    BOOL m_bCountdownEnded;
    BOOL m_bStopRequested;
    BOOL m_bInRun;
    int m_nCommandId;
    CCountdown m_countdown;

    // Layout measurements (client coordinates).
    CSize m_sizeMin;
    WORD m_nOKMargin;
    WORD m_nListRightMargin;
    WORD m_nListGap;
    WORD m_nBottomMargin;
    WORD m_nButtonGap;
    CRect m_rcGWList, m_rcPDAList, m_rcGWUnmodified, m_rcPDAUnmodified, m_rcGWLine, m_rcPDALine,
        m_rcPDALabel, m_rcPDACount, m_rcNotice;
    BOOL m_bFirstSize;
    BOOL m_bMeasured;
    BOOL m_bFocusSettled; // the first activation has put the focus on OK

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    afx_msg void OnDestroy();
    afx_msg void OnListStop(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGWCheckAll();
    afx_msg void OnGWUncheckAll();
    afx_msg void OnPDACheckAll();
    afx_msg void OnPDAUncheckAll();
    afx_msg void OnGWUnmodified();
    afx_msg void OnPDAUnmodified();

    void SetupLists();
    void FillLists();
    void AddRow(SyncRecordEntry* pEntry, BOOL bGWList);
    void SetRowCheck(int nRow, BOOL bChecked, BOOL bGWList);
    BOOL GetRowCheck(int nRow, BOOL bGWList);
    void UpdateButtons();
    void SavePlacement();
    void RestorePlacement();

    DECLARE_MESSAGE_MAP()

private:
    void OnCountdownTick() override;
    void CheckAll(BOOL bGWList, BOOL bChecked);
    void MeasureLayout();
    void RefuseUnmodified(BOOL& bUnmodified, BOOL bResyncAll, UINT nMessageId);
    CListCtrl& List(BOOL bGWList) { return bGWList ? m_lstGWChanges : m_lstPDAChanges; }
};

// The four numbers of a stored "AppSize" text ("left top right bottom"), read with a
// bounded scan: TRUE only for exactly four decimal numbers that make a rectangle of
// positive size.
BOOL ParsePlacementText(const CString& strText, RECT* pRect);
