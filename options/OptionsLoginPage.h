#pragma once
// The GroupWise login settings: user id, password, the post office's TCP/IP address and
// port, the caching mailbox path and further command-line text.
#include <afxdlgs.h>

#include "MenuButton.h"
#include "NumberRange.h"

class COptionsLoginPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsLoginPage)

public:
    COptionsLoginPage();
    virtual ~COptionsLoginPage();

    // The number fields that the sheet's OK checks.
    static const NumberRange kRanges[];
    static const int kRangeCount;

    CMenuButton m_btnBrowse;
    CString m_strLoginUserID;
    CString m_strLoginIPAddress;
    CString m_strLoginCachingPath;
    CString m_strLoginOther;
    DWORD m_nLoginIPPort;
    DWORD m_nLoginPrompt;
    CString m_strLoginPassword; // shown only in a password edit, never logged

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
