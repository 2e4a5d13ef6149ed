#pragma once
// The record-maintenance requests of the address-book synchronization with their
// confirmations. No sheet shows the page: the requests are set through the registry.
#include <afxdlgs.h>

class COptionsUtilityPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsUtilityPage)

public:
    COptionsUtilityPage();
    virtual ~COptionsUtilityPage();

    BOOL m_bDeleteGWRecords;
    BOOL m_bConfirmDeleteGWRecords;
    BOOL m_bDeletePDARecords;
    BOOL m_bConfirmDeletePDARecords;
    BOOL m_bUnlinkGWRecords;
    BOOL m_bConfirmUnlinkGWRecords;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void UpdateControls();
    DECLARE_MESSAGE_MAP()
};
