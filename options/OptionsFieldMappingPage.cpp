/*
 * Lets the user edit a working copy of the engine's field map. FillList copies each engine entry
 * into m_pWorkingMap and adds a list row that refers to the same copy; StoreIntoEngine later
 * carries the fields back into the engine's entries and has the engine write them. OnDefaults is
 * the exception, as it replaces the engine's map at once. The list items hold the row objects,
 * which ClearList frees, while the working map owns the copies, so the rows must be cleared before
 * the copies are replaced.
 */
#include "OptionsFieldMappingPage.h"

#include "AppServices.h"
#include "CellChoiceList.h"
#include "FieldMapEntry.h"
#include "FieldMapRow.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "EngineIds.h"
#include "OptionsMapFilterItemsIds.h"
#include "OptionsSheet.h"
#include "SyncEngine.h"

namespace
{
const int kWorkingMapBlockSize = 10;
// The GroupWise field is in the second column, the one that is edited and cleared.
const int kGWColumn = 1;
const UINT kEditControls[] = {IDC_FMAP_LIST, IDC_FMAP_EDIT, IDC_FMAP_CLEAR, IDC_FMAP_CLEAR_ALL, IDC_FMAP_UNDO,
                              IDC_FMAP_DEFAULTS};

// A missing engine or session counts as not connected.
BOOL IsConnected(const CSyncEngine* pEngine)
{
    return pEngine && pEngine->m_pGWSession && pEngine->m_pGWSession->m_bConnected;
}
}

IMPLEMENT_DYNCREATE(COptionsFieldMappingPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsFieldMappingPage, CPropertyPage)
    ON_BN_CLICKED(IDC_FMAP_EDIT, OnEditField)
    ON_COMMAND(kFieldMapEditedCommand, OnFieldEdited)
    ON_BN_CLICKED(IDC_FMAP_CLEAR, OnClearField)
    ON_BN_CLICKED(IDC_FMAP_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_FMAP_UNDO, OnUndo)
    ON_BN_CLICKED(IDC_FMAP_DEFAULTS, OnDefaults)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FMAP_LIST, OnItemChangedList)
END_MESSAGE_MAP()

COptionsFieldMappingPage::COptionsFieldMappingPage()
    : CPropertyPage(IDD_OPT_FIELD_MAPPING), m_pWorkingMap(NULL), m_bNoticeShown(FALSE)
{
}

COptionsFieldMappingPage::~COptionsFieldMappingPage()
{
    DeleteWorkingMap();
    delete m_pWorkingMap;
}

// CPtrList does not free what its pointers refer to, so each copy is deleted by hand. The list
// object itself stays, ready for FillList to use again.
void COptionsFieldMappingPage::DeleteWorkingMap()
{
    if (!m_pWorkingMap)
        return;
    while (!m_pWorkingMap->IsEmpty())
        delete (FieldMapEntry*)m_pWorkingMap->RemoveHead();
}

void COptionsFieldMappingPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FMAP_LIST, m_lstFields);
}

BOOL COptionsFieldMappingPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_lstFields.m_pOwnerPage = this;
    m_lstFields.InitColumns();
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!IsConnected(pEngine))
    {
        // When no connection can be made, the list stays empty and no working map is created, so
        // StoreIntoEngine later returns FALSE and leaves the engine's map alone.
        if (!pEngine || !pEngine->ConnectToGroupWise(0) || !pEngine->m_bConnected)
        {
            DisableIfNotConnected();
            return FALSE;
        }
    }
    ShowWaitCursor();
    FillList();
    m_lstFields.SetColumnWidth(kGWColumn, LVSCW_AUTOSIZE_USEHEADER);
    if (!GetSelectedRow())
        EnableClear(FALSE);
    // The attempt above is judged by the engine's own m_bConnected, but this check reads the
    // session's flag, so the controls are still greyed if only the first is set.
    DisableIfNotConnected();
    RestoreCursor();
    YieldToSync(NULL);
    return TRUE;
}

BOOL COptionsFieldMappingPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

BOOL COptionsFieldMappingPage::DestroyWindow()
{
    // The row objects can be reached only through the list items, so they are freed while the list
    // window still exists.
    ClearList();
    return CPropertyPage::DestroyWindow();
}

// Callers with rows on screen must run ClearList first, because the old copies those rows refer to
// are deleted here. Without handheld field names or an engine map, nothing is filled in.
void COptionsFieldMappingPage::FillList()
{
    if (!m_pWorkingMap)
        m_pWorkingMap = new CPtrList(kWorkingMapBlockSize);
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!pEngine || !pEngine->m_pPDAFieldNames || pEngine->m_pPDAFieldNames->IsEmpty() || !pEngine->m_pFieldMap)
        return;
    // The working copy holds exactly one entry per row.
    DeleteWorkingMap();
    for (POSITION pos = pEngine->m_pFieldMap->GetHeadPosition(); pos;)
    {
        FieldMapEntry* pCopy = new FieldMapEntry(pEngine->m_pFieldMap->GetNext(pos));
        // Row and working map share this one copy, which is how a change made through the row's
        // m_pEntry reaches StoreIntoEngine.
        m_lstFields.AddRow(-1, new FieldMapRow(pCopy));
        m_pWorkingMap->AddTail(pCopy);
    }
}

void COptionsFieldMappingPage::ClearList()
{
    if (!m_lstFields.GetSafeHwnd())
        return;
    for (int i = 0; i < m_lstFields.GetItemCount(); ++i)
    {
        FieldMapRow* pRow = m_lstFields.GetRowData(i);
        // The item lets go of its row before the row is deleted, so a notification sent while the
        // list is being emptied cannot lead to freed memory. Items are removed together at the
        // end, which keeps the loop's indexes valid.
        m_lstFields.SetItemData(i, 0);
        delete pRow;
    }
    m_lstFields.DeleteAllItems();
}

FieldMapRow* COptionsFieldMappingPage::GetSelectedRow() const
{
    return m_lstFields.GetSafeHwnd() ? m_lstFields.GetSelectedRowData() : NULL;
}

// Without a selection the answer is 0, the first row. That is a real row only if the list has any,
// which OnEditField checks beforehand.
int COptionsFieldMappingPage::GetSelectedIndex() const
{
    int nItem = m_lstFields.GetSafeHwnd() ? m_lstFields.GetNextItem(-1, LVNI_SELECTED) : -1;
    return nItem < 0 ? 0 : nItem;
}

void COptionsFieldMappingPage::EnableClear(BOOL bEnable)
{
    if (CWnd* pClear = GetDlgItem(IDC_FMAP_CLEAR))
        pClear->EnableWindow(bEnable);
}

// While connected this changes nothing, so the state that EnableClear gave the Clear button stays.
void COptionsFieldMappingPage::DisableIfNotConnected()
{
    if (IsConnected(COptionsSheet::GetEngine()))
        return;
    for (UINT nId : kEditControls)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(FALSE);
}

void COptionsFieldMappingPage::OnEditField()
{
    if (m_lstFields.GetItemCount() == 0)
        return;
    m_lstFields.EditCell(GetSelectedIndex(), kGWColumn);
}

// The notice is shown once in the life of the page: the flag is set before the box opens,
// so a second pending command finds it set. During a synchronization it closes itself.
void COptionsFieldMappingPage::OnFieldEdited()
{
    if (m_bNoticeShown)
        return;
    FieldMapRow* pRow = GetSelectedRow();
    if (!pRow || pRow->m_strGWField.CompareNoCase(LoadResString(IDS_FMAP_NOTICE_FIELD)) != 0)
        return;
    m_bNoticeShown = TRUE;
    COptionsSheet::ShowNotice(LoadResString(IDS_FMAP_NOTICE), MB_ICONINFORMATION);
}

// The field is held in three places: the row, which decides whether Clear is enabled, the working
// entry, which is what gets stored, and the visible cell. All three have to be emptied together.
void COptionsFieldMappingPage::ClearRow(int nItem)
{
    FieldMapRow* pRow = m_lstFields.GetRowData(nItem);
    if (!pRow)
        return;
    pRow->m_strGWField.Empty();
    if (pRow->m_pEntry)
        pRow->m_pEntry->m_strGWField.Empty();
    m_lstFields.SetItemText(nItem, kGWColumn, "");
}

void COptionsFieldMappingPage::OnClearField()
{
    int nItem = m_lstFields.GetNextItem(-1, LVNI_SELECTED);
    if (nItem < 0)
        return;
    ClearRow(nItem);
    // The row stays selected but has nothing left to clear.
    EnableClear(FALSE);
}

void COptionsFieldMappingPage::OnClearAll()
{
    for (int i = 0; i < m_lstFields.GetItemCount(); ++i)
        ClearRow(i);
    EnableClear(FALSE);
}

void COptionsFieldMappingPage::OnItemChangedList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLISTVIEW* pInfo = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (m_lstFields.GetNextItem(-1, LVNI_SELECTED) < 0)
        EnableClear(FALSE);
    else
    {
        // The list reports an index of -1 when a change covers all items. There is no row to
        // examine then, and Clear is enabled as long as something is selected.
        FieldMapRow* pRow = pInfo->iItem >= 0 ? m_lstFields.GetRowData(pInfo->iItem) : NULL;
        EnableClear(!(pRow && pRow->m_strGWField.IsEmpty()));
    }
    *pResult = 0;
}

// Discards the edits by building the list again from the engine's map. After OnDefaults, that map
// already holds the default pairs.
void COptionsFieldMappingPage::OnReset()
{
    ClearList();
    FillList();
}

void COptionsFieldMappingPage::OnUndo()
{
    OnReset();
}

// The engine keeps a map that it holds when asked for its defaults, so the map is emptied
// first: the default pairs then replace it.
void COptionsFieldMappingPage::OnDefaults()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!pEngine || !pEngine->m_pFieldMap)
        return;
    // These are the engine's own entries. The rows on screen refer to separate copies and stay
    // valid until ClearList below.
    while (!pEngine->m_pFieldMap->IsEmpty())
        delete pEngine->m_pFieldMap->RemoveHead();
    pEngine->ReadAddressBookFieldMap(1);
    ClearList();
    FillList();
}

// A map in which every row is unmapped goes back as the default pairs, not as an empty map.
BOOL COptionsFieldMappingPage::StoreIntoEngine()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    // There is no working map if FillList never ran, for example because the page was never
    // opened; the engine's map then stays as it is.
    if (!m_pWorkingMap || !pEngine || !pEngine->m_pFieldMap)
        return FALSE;
    BOOL bAnyMapped = FALSE;
    for (POSITION pos = m_pWorkingMap->GetHeadPosition(); pos && !bAnyMapped;)
        bAnyMapped = !((FieldMapEntry*)m_pWorkingMap->GetNext(pos))->m_strGWField.IsEmpty();
    int nIndex = 0;
    for (POSITION pos = m_pWorkingMap->GetHeadPosition(); pos; ++nIndex)
    {
        const FieldMapEntry* pWorking = (const FieldMapEntry*)m_pWorkingMap->GetNext(pos);
        CString strField = pWorking->m_strGWField;
        if (!bAnyMapped)
        {
            // The default is found by position: the third entry has nIndex 2 and takes the string
            // at the first id plus 2. The string table must therefore keep the order of the map.
            // The "no value" text becomes an empty field, which is stored as unmapped.
            strField = LoadResString(IDS_ENGINE_GW_DEFAULT_FIELD_FIRST + nIndex);
            if (strField.CompareNoCase(kNoValueEntry) == 0)
                strField.Empty();
        }
        for (POSITION e = pEngine->m_pFieldMap->GetHeadPosition(); e;)
        {
            FieldMapEntry* pEntry = pEngine->m_pFieldMap->GetNext(e);
            // Entries are matched by handheld field name, not by position, and the search does not
            // stop at the first match, so entries with the same name all get the same field.
            if (pEntry->m_strPDAField == pWorking->m_strPDAField)
            {
                pEntry->m_strGWField = strField;
                // The flag is derived from the text each time, so the two cannot disagree after
                // storing.
                pEntry->m_bMapped = strField.IsEmpty() ? 0 : 1;
            }
        }
    }
    pEngine->WriteAddressBookFieldMap();
    // Frees only the rows; the working copies last until the next FillList or the destructor.
    ClearList();
    return TRUE;
}
