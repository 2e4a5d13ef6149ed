#pragma once
// The conflict rule of the address-book synchronization, the confirmations before records
// are added or deleted, the rule for the system address book, and the item limit.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "NumberRange.h"

class COptionsActionsPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsActionsPage)

public:
    COptionsActionsPage();
    virtual ~COptionsActionsPage();

    static const NumberRange kRanges[];
    static const int kRangeCount;

    CSpinButtonCtrl m_spinLimit;
    BOOL m_bConfirmRecordDelete;
    int m_nConflictType;
    BOOL m_bShowAddList;
    BOOL m_bShowDeleteList;
    BOOL m_bConfirmRecordAdd;
    BOOL m_bLimitItems;
    DWORD m_nLimitItemNumber;
    BOOL m_bConflictIgnoreSystemAB;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void UpdateControls();
    afx_msg void OnLimitItemNumberKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInKillFocus;
};
