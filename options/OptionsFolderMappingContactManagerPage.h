#pragma once
// An empty shell for a folder map of the "Contact Manager" type; no sheet shows it. Its
// activation leaves the sheet's countdown running.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "MenuButton.h"

class COptionsFolderMappingContactManagerPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsFolderMappingContactManagerPage)

public:
    COptionsFolderMappingContactManagerPage();
    virtual ~COptionsFolderMappingContactManagerPage();

    CMenuButton m_btnFolder;
    CListCtrl m_lstFolders;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    afx_msg void OnAdd() {}
    afx_msg void OnRemove() {}
    afx_msg void OnFolder() {}
    afx_msg void OnItemChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }
    DECLARE_MESSAGE_MAP()
};
