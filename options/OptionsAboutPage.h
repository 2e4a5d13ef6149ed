#pragma once
// The last page of every sheet: release and file of the conduit, version, interface
// language, the GroupWise account last connected, the computer's memory, and "Enable
// Logging".
#include <afxdlgs.h>

#include "KWHyperLink.h"

class COptionsAboutPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsAboutPage)

public:
    COptionsAboutPage();
    virtual ~COptionsAboutPage();

    // The texts of the memory statics: "2,097,152 KB" and "37% ".
    static CString FormatPhysicalMemory(DWORD dwKilobytes);
    static CString FormatMemoryLoad(DWORD dwPercent);

    CStatic m_stcRelease;
    CStatic m_stcVersion;
    CStatic m_stcLanguage;
    CString m_strRelease;
    CString m_strVersion;
    CString m_strLanguage;
    CStatic m_stcMemory;
    CStatic m_stcMemoryLoad;
    CStatic m_stcUserID;
    CStatic m_stcPOPath;
    CStatic m_stcIPAddress;
    CStatic m_stcIPPort;
    CStatic m_stcPOPathLabel;
    CStatic m_stcIPAddressLabel;
    CStatic m_stcIPPortLabel;
    CStatic m_stcAPIVersion;
    BOOL m_bEnableLogging;
    KWHyperLink m_lnkWeb;
    CBitmap* m_pLogoBitmap;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowAccountDetails();
    void ShowItem(UINT nId, BOOL bShow);
};
