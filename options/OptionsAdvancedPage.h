#pragma once
// The limits and database requests of the "GroupWise Client" type: how message texts and
// recipient lists are cut on the handheld, whether orphaned handheld folders are deleted,
// the item limit, and the one-shot request to delete the handheld client's databases.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "NumberRange.h"

class COptionsAdvancedPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsAdvancedPage)

public:
    COptionsAdvancedPage();
    virtual ~COptionsAdvancedPage();

    // Recipients, message size, item limit.
    static const NumberRange kRanges[];
    static const int kRangeCount;

    CSpinButtonCtrl m_spinRecipients;
    CSpinButtonCtrl m_spinMessageSize;
    DWORD m_nRecipientSize;
    DWORD m_nMessageSize;
    int m_nSizeLimit;
    int m_nDeleteOnHH;
    CSpinButtonCtrl m_spinLimit;
    BOOL m_bLimitItems;
    DWORD m_nLimitItemNumber;
    BOOL m_bDeleteDB;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void UpdateControls();
    afx_msg void OnMessageSizeKillFocus();
    afx_msg void OnRecipientSizeKillFocus();
    afx_msg void OnLimitItemNumberKillFocus();
    afx_msg void OnDeleteDB();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInKillFocus;
};
