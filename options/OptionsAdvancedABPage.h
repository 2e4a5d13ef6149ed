#pragma once
// The display-name format and the maintenance requests of the "Address Book" type, carried
// out at the next synchronization. The two remove requests exclude each other, and each
// excludes "Resolve Addresses".
#include <afxdlgs.h>

class COptionsAdvancedABPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsAdvancedABPage)

public:
    COptionsAdvancedABPage();
    virtual ~COptionsAdvancedABPage();

    // Which remove box the user set last.
    enum
    {
        eRemoveNone = 0,
        eRemoveAll = 1,
        eRemoveMapped = 2
    };

    int m_nAddressDisplayFormat;
    BOOL m_bUnlinkGWRecords;
    BOOL m_bResyncAllGW;
    BOOL m_bResyncAllPDA;
    BOOL m_bRemoveAddresses;
    BOOL m_bRemoveAllAddresses;
    BOOL m_bResolveAddresses;
    int m_nLastRemoveChoice;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnOptionClicked();
    afx_msg void OnRemoveClicked();
    afx_msg void OnResolveClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRemoveRule();
};
