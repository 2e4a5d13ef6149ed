/*
 * Ties a folder button and a folder list to their dialog controls and routes their events to
 * handlers with empty bodies, apart from the result that the item-change handler sets to 0.
 */
#include "OptionsFolderMappingContactManagerPage.h"

#include "OptionsIds.h"

IMPLEMENT_DYNCREATE(COptionsFolderMappingContactManagerPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsFolderMappingContactManagerPage, CPropertyPage)
    ON_BN_CLICKED(IDC_CMFM_ADD, OnAdd)
    ON_BN_CLICKED(IDC_CMFM_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_CMFM_MENU, OnFolder)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CMFM_LIST, OnItemChanged)
END_MESSAGE_MAP()

COptionsFolderMappingContactManagerPage::COptionsFolderMappingContactManagerPage()
    : CPropertyPage(IDD_OPT_CM_FOLDER_MAPPING)
{
}

COptionsFolderMappingContactManagerPage::~COptionsFolderMappingContactManagerPage()
{
}

void COptionsFolderMappingContactManagerPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The first exchange subclasses both controls, so the dialog template has to contain both ids.
    DDX_Control(pDX, IDC_CMFM_MENU, m_btnFolder);
    DDX_Control(pDX, IDC_CMFM_LIST, m_lstFolders);
}
