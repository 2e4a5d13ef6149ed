#include "SyncEngine.h"

#include "AddressBookMapEntry.h"
#include "AddressMapEntry.h"
#include "AppServices.h"
#include "CategoryEntry.h"
#include "EngineIds.h"
#include "FieldMapEntry.h"
#include "GWAccount.h"
#include "GWAddressBook.h"
#include "GWAddressBooks.h"
#include "GWFieldDefinition.h"
#include "GWFieldDefinitions.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SessionLog.h"
#include "SettingsStore.h"
#include "SyncTypes.h"
#include "SyncCancelDlg.h"
#include "SyncRecordEntry.h"
#include "GWQuerySettings.h"

namespace
{
const UINT kRecordMapBuckets = 38393;
const UINT kPDAAddressBookListBuckets = 29;

// GroupWise requirements of the engine's session.
const long kRequiredAPIMajor = 2;
const long kRequiredAPIMinor = 0;
const DWORD kRequiredClientBuild = 1414;


const char kSectionStartSync[] = "Start Sync";
const char kSectionEndSync[] = "End Sync";
const char kRecordIdExists[] = "Record ID exists in list:  %lu";
const char kUnableToAddRecord[] = "ERROR: Unable to add record to list";
const char kRecordIdOutOfRange[] = "Record ID is not a handheld record id:  %lu";
// Handheld unique ids; the temporary keys (-2, -3, ...) lie above them.
const DWORD kMaxRecordId = 0x00FFFFFF;
const char kAddressBookMapTitle[] = "----- Address Book Map -----";
const char kMappedAddressBook[] = "Mapped Address Book: ";
const char kMappedSeparator[] = " - ";
const char kCategoryIndexRefused[] = "Error: Handheld address book index %u is not a category: ";
// The handheld Address Book database has 16 categories.
const BYTE kCategoryCount = 16;
const char kUnableToAddField[] = "Warning: Unable to add custom field: %s";
const char kInvalidPDAAddressBookList[] =
    "Error: GetPDAAddressBookIndex invalid m_pEngine->m_pPDAAddressBookList: \"%s\"";

const char kKeyAddressBookMap[] = "Address Book Map";
const char kKeyNewAddressCategories[] = "New Address Categories";

const char kFieldPDARecordID[] = "PDA Record ID";
const char kFieldPDARevisionNumber[] = "PDA Revision Number";
const long kCustomFieldType = 1;
const long kBookKindNone = 0;
const long kBookKindPersonal = 1;

const UINT kMessageSeconds = 60;

// Settings block of "Start Sync" for the "Address Book" type.
const char kEnvironment[] = "----- ENVIRONMENT -----";
const char kAction[] = "----- ACTION -----";
const char kMultiSelect[] = "----- MULTI-SELECT -----";
const char kAdvanced[] = "----- ADVANCED -----";
const char kLogin[] = "----- LOGIN -----";

const int kIndentSetting = 0;
const int kIndentDetail = 1;
const int kIndentListError = 2;
const int kIndentRecordError = 3;
const int kIndentRecordNote = 4;

template <typename List>
void DeleteListEntries(List* pList)
{
    if (!pList)
        return;
    while (!pList->IsEmpty())
        delete pList->RemoveHead();
}

void DeleteCategoryEntries(CMapStringToPtr* pMap)
{
    POSITION pos = pMap->GetStartPosition();
    while (pos)
    {
        CString strName;
        void* pEntry = NULL;
        pMap->GetNextAssoc(pos, strName, pEntry);
        delete static_cast<CategoryEntry*>(pEntry);
    }
    pMap->RemoveAll();
}

CString Number(LPCSTR pszFormat, DWORD dwValue)
{
    CString str;
    str.Format(pszFormat, dwValue);
    return str;
}

// The text of a listed registry value; empty for values that hold no text.
CString RegValueText(const RegValueObject* pValue)
{
    if (!pValue->m_pData || (pValue->m_dwType != REG_SZ && pValue->m_dwType != REG_EXPAND_SZ))
        return CString();
    const char* psz = reinterpret_cast<const char*>(pValue->m_pData);
    DWORD n = 0;
    while (n < pValue->m_dwDataSize && psz[n])
        ++n;
    return CString(psz, (int)n);
}

BOOL IsHandheldCategoryIndex(BYTE nIndex)
{
    return nIndex < kCategoryCount;
}

BOOL IsDefaultValueName(const CString& strName)
{
    return strName.CompareNoCase(kRegDefaultValueName) == 0;
}

void ReleaseBook(CGWAddressBook*& pBook)
{
    if (!pBook)
        return;
    pBook->Release();
    delete pBook;
    pBook = NULL;
}
} // namespace

CSyncEngine::CSyncEngine()
    : m_pCancelDlg(NULL),
      m_bDeletePending(0),
      m_nChangedCount(0),
      m_pGWRecordMap(new SyncRecordMap),
      m_pPDARecordMap(new SyncRecordMap),
      m_pAddressBookMap(NULL),
      m_pAddressMapBooks(NULL),
      m_pGWAddressBooks(NULL),
      m_pAddressMap(NULL),
      m_pGWFieldNames(NULL),
      m_pFieldMap(NULL),
      m_pPDAFieldNames(NULL),
      m_pNewAddressCategories(NULL),
      m_pPDAAddressBookList(NULL),
      m_pGWAddressBookKinds(NULL),
      m_nMappedBooks(0),
      m_nNextTempKey(0),
      m_pGWCategories(NULL),
      m_pGWSession(NULL),
      m_bConnected(0),
      m_pNewItemFolder(NULL),
      m_pSelectedAddressBook(NULL),
      m_pQuerySettings(new GWQuerySettings)
{
    m_pGWRecordMap->InitHashTable(kRecordMapBuckets);
    m_pPDARecordMap->InitHashTable(kRecordMapBuckets);
}

CSyncEngine::~CSyncEngine()
{
    delete m_pGWCategories;
    m_pGWCategories = NULL;
    if (m_pPDAAddressBookList)
    {
        ClearPDAAddressBookList();
        delete m_pPDAAddressBookList;
        m_pPDAAddressBookList = NULL;
    }
    if (m_pGWAddressBookKinds)
    {
        ClearGWAddressBookKinds();
        delete m_pGWAddressBookKinds;
        m_pGWAddressBookKinds = NULL;
    }
    delete m_pGWFieldNames;
    m_pGWFieldNames = NULL;
    delete m_pPDAFieldNames;
    m_pPDAFieldNames = NULL;

    DeleteListEntries(m_pAddressBookMap);
    delete m_pAddressBookMap;
    m_pAddressBookMap = NULL;
    DeleteListEntries(m_pAddressMapBooks);
    delete m_pAddressMapBooks;
    m_pAddressMapBooks = NULL;
    ReleaseOpenedBooks();
    delete m_pGWAddressBooks;
    m_pGWAddressBooks = NULL;
    DeleteListEntries(m_pAddressMap);
    delete m_pAddressMap;
    m_pAddressMap = NULL;
    DeleteListEntries(m_pFieldMap);
    delete m_pFieldMap;
    m_pFieldMap = NULL;
    delete m_pNewAddressCategories;
    m_pNewAddressCategories = NULL;

    ClearRecordMap(erecmapGW);
    delete m_pGWRecordMap;
    m_pGWRecordMap = NULL;
    ClearRecordMap(erecmapPDA);
    delete m_pPDARecordMap;
    m_pPDARecordMap = NULL;

    delete m_pQuerySettings;
    m_pQuerySettings = NULL;
    delete m_pCancelDlg;
    m_pCancelDlg = NULL;
    if (m_pGWSession)
    {
        ResetSessionState();
        delete m_pGWSession;
        m_pGWSession = NULL;
    }
}

void CSyncEngine::Log(const CString& strText, int nIndent)
{
    if (!SettingsStore::GetEnableLogging())
        return;
    AppendSessionLogLine(m_fileLog, m_strLogPath, strText, nIndent);
}

void CSyncEngine::LogSection(const CString& strTitle, BOOL bNoEmptyLine)
{
    Log(kLogSectionRule, kIndentSetting);
    Log(strTitle, kIndentSetting);
    Log(kLogSectionRule, kIndentSetting);
    if (!bNoEmptyLine)
        Log(CString(), kIndentSetting);
}

int CSyncEngine::CreateGWSession()
{
    if (m_pGWSession)
        return 0;
    try
    {
        m_pGWSession = new CGWSession;
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        m_pGWSession = NULL;
        return 1;
    }
    m_pGWSession->SetRequirements(kRequiredAPIMajor, kRequiredAPIMinor, kRequiredClientBuild);
    return 0;
}

int CSyncEngine::StartSync()
{
    m_nNextTempKey = -1;
    CreateGWSession();

    delete m_pCancelDlg;
    m_pCancelDlg = NULL;
    try
    {
        m_pCancelDlg = new CSyncCancelDlg(NULL);
    }
    catch (CException* e)
    {
        e->Delete();
        m_pCancelDlg = NULL;
    }
    // The passes write into the window's status lines: a dialog without its window
    // counts as not made.
    if (m_pCancelDlg && !m_pCancelDlg->GetSafeHwnd())
    {
        delete m_pCancelDlg;
        m_pCancelDlg = NULL;
    }
    if (!m_pCancelDlg)
        return 1;

    LogSection(kSectionStartSync);
    YieldToSync(0);
    if (SettingsStore::GetConduitType() == eConduitTypeAddressBook)
        LogSettingsBlock();
    YieldToSync(0);
    Log(CString(), kIndentSetting);
    return 0;
}

void CSyncEngine::LogSettingsBlock()
{
    struct Line
    {
        const char* pszLabel;
        DWORD (*pfnValue)();
    };
    static const Line kEnvironmentLines[] = {
        {"Prompt for Settings: ", SettingsStore::GetPromptForSettings},
        {"Save As Default: ", SettingsStore::GetSaveSettingsAsDefault},
        {"Timeout: ", SettingsStore::GetTimeout},
        {"Sync Type: ", SettingsStore::GetSyncType},
    };
    static const Line kActionLines[] = {
        {"Confirm Delete: ", SettingsStore::GetConfirmRecordDelete},
        {"Confirm Delete List: ", SettingsStore::GetShowDeleteList},
        {"Confirm Additions: ", SettingsStore::GetConfirmRecordAdd},
        {"Confirm Additions List: ", SettingsStore::GetShowAddList},
        {"Limit Items: ", SettingsStore::GetLimitItems},
    };
    static const Line kMultiSelectLines[] = {
        {"Use Address List Type: ", SettingsStore::GetAddressListType},
        {"Multi-Select Disabled: ", SettingsStore::GetMultiSelectDisabled},
    };
    static const Line kAdvancedLines[] = {
        {"Address Name Format: ", SettingsStore::GetAddressDisplayFormat},
        {"Resync GroupWise Records: ", SettingsStore::GetResyncAllGW},
        {"Resync PDA Records: ", SettingsStore::GetResyncAllPDA},
        {"Unlink GroupWise Records: ", SettingsStore::GetUnlinkGWRecords},
        {"Delete GroupWise Records: ", SettingsStore::GetDeleteGWRecords},
        {"Delete PDA Records: ", SettingsStore::GetDeletePDARecords},
        {"Change GroupWise Records to Unmodified: ", SettingsStore::GetGWUnmodified},
        {"Change PDA Records to Unmodified: ", SettingsStore::GetPDAUnmodified},
    };
    auto logLines = [this](const char* pszTitle, const Line* pLines, size_t nLines) {
        Log(pszTitle, kIndentSetting);
        for (size_t i = 0; i < nLines; ++i)
            Log(pLines[i].pszLabel + Number("%d", pLines[i].pfnValue()), kIndentSetting);
    };

    logLines(kEnvironment, kEnvironmentLines, _countof(kEnvironmentLines));
    Log(CString(), kIndentSetting);
    logLines(kAction, kActionLines, _countof(kActionLines));
    Log("Limit Items Number: " + Number("%u", SettingsStore::GetLimitItemNumber()), kIndentSetting);
    Log("Conflict Type: " + Number("%d", SettingsStore::GetConflictType()), kIndentSetting);
    Log(CString(), kIndentSetting);
    logLines(kMultiSelect, kMultiSelectLines, _countof(kMultiSelectLines));
    Log(CString(), kIndentSetting);
    logLines(kAdvanced, kAdvancedLines, _countof(kAdvancedLines));
    Log(CString(), kIndentSetting);
    // The login password is never written to the log.
    Log(kLogin, kIndentSetting);
    Log("User ID: " + SettingsStore::GetLoginUserID(), kIndentSetting);
    Log("IP Address: " + SettingsStore::GetLoginIPAddress(), kIndentSetting);
    Log("IP Port: " + Number("%d", SettingsStore::GetLoginIPPort()), kIndentSetting);
    Log("Caching Path: " + SettingsStore::GetLoginCachingPath(), kIndentSetting);
    Log("Other: " + SettingsStore::GetLoginOther(), kIndentSetting);
    Log(CString(), kIndentSetting);
}

int CSyncEngine::EndSync()
{
    YieldToSync(0);
    if (m_pCancelDlg)
    {
        if (m_pCancelDlg->GetSafeHwnd() && m_pCancelDlg->IsWindowVisible())
            m_pCancelDlg->DestroyWindow();
        delete m_pCancelDlg;
        m_pCancelDlg = NULL;
    }
    if (m_pGWSession)
    {
        ResetSessionState();
        delete m_pGWSession;
        m_pGWSession = NULL;
    }
    LogSection(kSectionEndSync, TRUE);
    return 0;
}

void CSyncEngine::ResetSessionState()
{
    if (!m_pGWSession)
        return;
    if (m_pSelectedAddressBook)
        ReleaseBook(m_pSelectedAddressBook);
    // The folder belongs to the account.
    m_pNewItemFolder = NULL;
    ReleaseOpenedBooks();
    if (m_pGWRecordMap && SettingsStore::GetConduitType() == eConduitTypeAddressBook)
        ClearRecordMap(erecmapGWEntries);
    if (m_pPDARecordMap)
        ClearRecordMap(erecmapPDA);
}

// The books opened by the GroupWise passes hold interfaces of the session's objects and
// the session itself: they go with it, and the rows that point at them forget them.
void CSyncEngine::ReleaseOpenedBooks()
{
    if (m_pGWAddressBooks)
        while (!m_pGWAddressBooks->IsEmpty())
        {
            CGWAddressBook* pBook = m_pGWAddressBooks->RemoveHead();
            ReleaseBook(pBook);
        }
    AddressBookMapList* rowLists[] = {m_pAddressBookMap, m_pAddressMapBooks};
    for (AddressBookMapList* pRows : rowLists)
        if (pRows)
            for (POSITION pos = pRows->GetHeadPosition(); pos;)
                pRows->GetNext(pos)->m_pOwner = NULL;
    if (m_pAddressMap)
        for (POSITION pos = m_pAddressMap->GetHeadPosition(); pos;)
            ReleaseBook(m_pAddressMap->GetNext(pos)->m_pAddressBook);
}

void CSyncEngine::ClearPDAAddressBookList()
{
    if (m_pPDAAddressBookList)
        DeleteCategoryEntries(m_pPDAAddressBookList);
}

void CSyncEngine::ClearGWAddressBookKinds()
{
    if (m_pGWAddressBookKinds)
        DeleteCategoryEntries(m_pGWAddressBookKinds);
}

int CSyncEngine::ClearRecordMap(int nWhich)
{
    SyncRecordMap* pMap = NULL;
    switch (nWhich)
    {
    case erecmapGW:
    case erecmapGWEntries:
        pMap = m_pGWRecordMap;
        break;
    case erecmapPDA:
        pMap = m_pPDARecordMap;
        break;
    default:
        return 1;
    }
    if (!pMap)
        return 0;
    POSITION pos = pMap->GetStartPosition();
    while (pos)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pEntry = NULL;
        pMap->GetNextAssoc(pos, dwKey, pEntry);
        delete pEntry;
    }
    // RemoveAll keeps the hash-table size for the next session.
    pMap->RemoveAll();
    return 0;
}

int CSyncEngine::ContainsRecordId(DWORD dwRecordId)
{
    YieldToSync(0);
    ShowWaitCursor();
    SyncRecordEntry* pEntry = NULL;
    BOOL bFound = m_pGWRecordMap && m_pGWRecordMap->Lookup(dwRecordId, pEntry);
    RestoreCursor();
    YieldToSync(0);
    return bFound ? 1 : 0;
}

int CSyncEngine::AddRecordId(SyncRecordEntry* pEntry)
{
    SyncRecordMap* pMap = NULL;
    if (pEntry && pEntry->m_nSource == esrcGWAddressBookEntry)
        pMap = m_pGWRecordMap;
    else if (pEntry && pEntry->m_nSource == esrcPDARecord)
        pMap = m_pPDARecordMap;
    // A handheld unique id has 24 bits: a larger stored id links to nothing, and the keys
    // above that range are the temporary ones.
    if (pMap && pEntry->m_dwRecordId > kMaxRecordId)
    {
        Log(Number(kRecordIdOutOfRange, pEntry->m_dwRecordId), kIndentRecordNote);
        pEntry->m_dwRecordId = 0;
    }
    if (pMap && pEntry->m_dwRecordId != 0 && ContainsRecordId(pEntry->m_dwRecordId))
    {
        Log(Number(kRecordIdExists, pEntry->m_dwRecordId), kIndentRecordNote);
        pEntry->m_dwRecordId = 0;
    }
    if (!pMap)
    {
        Log(kUnableToAddRecord, kIndentRecordError);
        return 1;
    }
    DWORD dwKey = pEntry->m_dwRecordId;
    if (dwKey == 0)
        dwKey = (DWORD)(--m_nNextTempKey);
    SyncRecordEntry* pExisting = NULL;
    if (pMap->Lookup(dwKey, pExisting))
        return 1;
    pMap->SetAt(dwKey, pEntry);
    return 0;
}

int CSyncEngine::EnsurePDAAddressBookList()
{
    if (m_pPDAAddressBookList)
        return 0;
    try
    {
        m_pPDAAddressBookList = new CMapStringToPtr;
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        m_pPDAAddressBookList = NULL;
        return 1;
    }
    m_pPDAAddressBookList->InitHashTable(kPDAAddressBookListBuckets);
    return 0;
}

int CSyncEngine::GetPDAAddressBookIndex(const CString& strCategory)
{
    if (!m_pPDAAddressBookList)
    {
        CString strLine;
        strLine.Format(kInvalidPDAAddressBookList, (LPCSTR)strCategory);
        Log(strLine, kIndentListError);
        return -1;
    }
    const CategoryEntry* pEntry = LookupCategory(m_pPDAAddressBookList, strCategory);
    if (!pEntry || pEntry->m_strName.CompareNoCase(strCategory) != 0)
        return -1;
    return pEntry->m_nNumber;
}

CategoryEntry* CSyncEngine::LookupCategory(const CMapStringToPtr* pMap, const CString& strName)
{
    void* pEntry = NULL;
    if (!pMap || !pMap->Lookup(strName, pEntry))
        return NULL;
    return static_cast<CategoryEntry*>(pEntry);
}

// ----- Address-book map --------------------------------------------------------------

CString CSyncEngine::AddressBookMapKey() const
{
    return SettingsStore::GetSettingsKey() + kKeyAddressBookMap;
}

CString CSyncEngine::NewAddressCategoriesKey() const
{
    return SettingsStore::GetSettingsKey() + kKeyNewAddressCategories;
}

int CSyncEngine::WriteAddressBookMap()
{
    // Without a settings key the table would land at the root of the user's hive.
    if (!m_pAddressBookMap || SettingsStore::GetSettingsKey().IsEmpty())
        return 1;
    const CString strKey = AddressBookMapKey();
    DeleteRegKey(strKey, HKEY_CURRENT_USER);
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos;)
    {
        const AddressBookMapEntry* pEntry = m_pAddressBookMap->GetNext(pos);
        YieldToSync(0);
        SetRegString(strKey, pEntry->m_strPDACategory, pEntry->m_strGWAddressBook, HKEY_CURRENT_USER,
                     REG_SZ, FALSE);
    }
    return 0;
}

BOOL CSyncEngine::IsPDACategoryMapped(const CString& strCategory) const
{
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos;)
        if (m_pAddressBookMap->GetNext(pos)->m_strPDACategory == strCategory)
            return TRUE;
    return FALSE;
}

int CSyncEngine::ReadAddressBookMap(int bSkipGWCheck)
{
    if (!m_pAddressBookMap)
        return 1;
    const CString strSettingsKey = SettingsStore::GetSettingsKey();
    if (!m_pAddressBookMap->IsEmpty())
    {
        if (m_strMapSettingsKey.IsEmpty() || m_strMapSettingsKey == strSettingsKey)
            return 0;
        // Rows read for another handheld user or type.
        DeleteListEntries(m_pAddressBookMap);
    }
    if (EnsurePDAAddressBookList())
        return 1;
    if (m_pPDAAddressBookList->IsEmpty())
        return 0;

    YieldToSync(0);
    ShowWaitCursor();
    m_strMapSettingsKey = strSettingsKey;
    m_nMappedBooks = 0;
    Log(CString(), kIndentSetting);
    Log(kAddressBookMapTitle, kIndentSetting);

    CPtrList values;
    if (!SettingsStore::GetSettingsKey().IsEmpty())
        ReadRegValues(&values, AddressBookMapKey(), HKEY_CURRENT_USER, TRUE);
    for (POSITION pos = values.GetHeadPosition(); pos;)
    {
        const RegValueObject* pValue = static_cast<RegValueObject*>(values.GetNext(pos));
        if (!pValue || IsDefaultValueName(pValue->m_strValueName))
            continue;
        const CString& strCategory = pValue->m_strValueName;
        int nType;
        if (const CategoryEntry* pCategory = LookupCategory(m_pPDAAddressBookList, strCategory))
        {
            if (!IsHandheldCategoryIndex(pCategory->m_nNumber))
                continue;
            nType = eabmExisting;
        }
        else if (m_pNewAddressCategories && m_pNewAddressCategories->Find(strCategory))
            nType = eabmPending;
        else
            continue;
        AddressBookMapEntry* pEntry = new AddressBookMapEntry(strCategory, RegValueText(pValue), nType);
        m_pAddressBookMap->AddTail(pEntry);
        if (!pEntry->m_strGWAddressBook.IsEmpty())
        {
            ++m_nMappedBooks;
            Log(kMappedAddressBook + pEntry->m_strGWAddressBook + kMappedSeparator + strCategory,
                kIndentDetail);
        }
    }
    FreeRegValues(&values);

    YieldToSync(0);
    ShowWaitCursor();
    POSITION pos = m_pPDAAddressBookList->GetStartPosition();
    while (pos)
    {
        CString strCategory;
        void* pCategory = NULL;
        m_pPDAAddressBookList->GetNextAssoc(pos, strCategory, pCategory);
        const CategoryEntry* pEntry = static_cast<CategoryEntry*>(pCategory);
        if (pEntry && !IsHandheldCategoryIndex(pEntry->m_nNumber))
        {
            Log(Number(kCategoryIndexRefused, pEntry->m_nNumber) + strCategory, kIndentDetail);
            continue;
        }
        if (IsPDACategoryMapped(strCategory))
            continue;
        m_pAddressBookMap->AddTail(new AddressBookMapEntry(strCategory, CString(), eabmExisting));
        Log(CString(kMappedAddressBook) + kMappedSeparator + strCategory, kIndentDetail);
    }

    int nResult = bSkipGWCheck ? 0 : CheckMappedBooks();
    RestoreCursor();
    YieldToSync(0);
    return nResult;
}

// Drops the rows whose GroupWise book the account no longer holds under that name, and
// makes sure the custom link fields exist on the first personal book met.
int CSyncEngine::CheckMappedBooks()
{
    YieldToSync(0);
    ShowWaitCursor();
    CGWAccount* pAccount = m_pGWSession ? m_pGWSession->m_pAccount : NULL;
    if (!pAccount || !pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks)
        return 1;
    pAccount->Refresh();
    CGWAddressBooks* pBooks = pAccount->m_pAddressBooks;

    BOOL bFieldsChecked = FALSE;
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos;)
    {
        POSITION posEntry = pos;
        AddressBookMapEntry* pEntry = m_pAddressBookMap->GetNext(pos);
        if (pEntry->m_strGWAddressBook.IsEmpty())
            continue;
        YieldToSync(0);
        ShowWaitCursor();
        BOOL bMatched = FALSE;
        for (long i = 1; i <= pBooks->m_nCount && !bMatched; ++i)
        {
            YieldToSync(0);
            CGWAddressBook* pBook = new CGWAddressBook;
            if (!pBooks->Item(i, &pBook))
            {
                ReleaseBook(pBook);
                return 1;
            }
            pBook->GetLongSlot6();
            if (pBook->m_nBookKind != kBookKindNone)
            {
                if (!bFieldsChecked && pBook->m_nBookKind == kBookKindPersonal)
                {
                    bFieldsChecked = TRUE;
                    if (!EnsurePDAFields(pBook))
                    {
                        ReleaseBook(pBook);
                        return 0;
                    }
                }
                bMatched = pBook->m_strName == pEntry->m_strGWAddressBook;
            }
            ReleaseBook(pBook);
        }
        if (!bMatched)
        {
            // The category counts as unmapped for this session; the registry keeps the row
            // until the next write.
            m_pAddressBookMap->RemoveAt(posEntry);
            delete pEntry;
        }
    }
    return 0;
}

CString CSyncEngine::FindMappedName(const CString& strName, int nDirection)
{
    if (strName.IsEmpty() || !m_pAddressBookMap || m_pAddressBookMap->IsEmpty() ||
        !m_pPDAAddressBookList || m_pPDAAddressBookList->IsEmpty())
        return CString();
    YieldToSync(0);
    ShowWaitCursor();
    CString strResult;
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos;)
    {
        const AddressBookMapEntry* pEntry = m_pAddressBookMap->GetNext(pos);
        if (nDirection == 1 ? pEntry->m_strPDACategory == strName
                            : pEntry->m_strGWAddressBook == strName)
        {
            strResult = nDirection == 1 ? pEntry->m_strGWAddressBook : pEntry->m_strPDACategory;
            break;
        }
    }
    RestoreCursor();
    YieldToSync(0);
    return strResult;
}

int CSyncEngine::OpenAddressBook(const CString& strBookName, CGWAddressBook** ppBook)
{
    if (strBookName.IsEmpty() || !ppBook || !*ppBook)
        return 0;
    CGWAccount* pAccount = m_pGWSession ? m_pGWSession->m_pAccount : NULL;
    if (!pAccount || !pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks)
        return 0;
    YieldToSync(0);
    ShowWaitCursor();
    BOOL bFound = pAccount->m_pAddressBooks->ItemByName(strBookName, ppBook);
    RestoreCursor();
    YieldToSync(0);
    return bFound && *ppBook ? 1 : 0;
}

int CSyncEngine::AddPDAField(CGWFieldDefinitions* pDefinitions, CGWFieldDefinition* pDefinition,
                             const char* pszField)
{
    BOOL bOk = pDefinitions->Add(pszField, kCustomFieldType, &pDefinition) &&
               pDefinitions->ItemByName(&pDefinition, pszField, kCustomFieldType);
    // The wrapper is used again for the next field.
    pDefinition->Release();
    if (bOk)
        return 1;
    CString strLine;
    strLine.Format(kUnableToAddField, pszField);
    Log(strLine, kIndentDetail);
    SettingsStore::SetPDAFieldsMissing(1);
    return 0;
}

int CSyncEngine::EnsurePDAFields(CGWAddressBook* pBook)
{
    if (!pBook)
        return 0;
    if (!pBook->m_pFieldDefinitions)
        pBook->GetFieldDefinitions();
    if (!pBook->m_pFieldDefinitions)
        return 1;

    CGWFieldDefinition* pDefinition = NULL;
    try
    {
        pDefinition = new CGWFieldDefinition;
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        pDefinition = NULL;
    }
    if (!pDefinition)
    {
        ConduitMessageBox(LoadResString(IDS_ENGINE_NO_FIELD_DEFINITION), MB_ICONINFORMATION, NULL,
                          kMessageSeconds, 0, IDOK, NULL, NULL);
        return 0;
    }

    YieldToSync(0);
    ShowWaitCursor();
    AddPDAField(pBook->m_pFieldDefinitions, pDefinition, kFieldPDARecordID);
    if (SettingsStore::GetConduitType() == eConduitTypeAddressBook)
        AddPDAField(pBook->m_pFieldDefinitions, pDefinition, kFieldPDARevisionNumber);
    delete pDefinition;
    RestoreCursor();
    YieldToSync(0);
    return 1;
}

// ----- New address categories ---------------------------------------------------------

int CSyncEngine::WriteNewAddressCategories()
{
    if (!m_pNewAddressCategories || SettingsStore::GetSettingsKey().IsEmpty())
        return 1;
    const CString strKey = NewAddressCategoriesKey();
    DeleteRegKey(strKey, HKEY_CURRENT_USER);
    if (m_pNewAddressCategories->IsEmpty())
        return 0;
    EnsureRegKey(strKey, HKEY_CURRENT_USER);
    for (POSITION pos = m_pNewAddressCategories->GetHeadPosition(); pos;)
    {
        const CString& strName = m_pNewAddressCategories->GetNext(pos);
        if (strName.IsEmpty())
            continue;
        YieldToSync(0);
        SetRegString(strKey, strName, CString(), HKEY_CURRENT_USER, REG_SZ, FALSE);
    }
    return 0;
}

int CSyncEngine::ReadNewAddressCategories(int bKeep)
{
    if (m_pNewAddressCategories && !m_pNewAddressCategories->IsEmpty())
    {
        if (bKeep && !NewCategoriesReadForAnotherKey())
            return 0;
        m_pNewAddressCategories->RemoveAll();
    }
    if (!m_pNewAddressCategories)
        m_pNewAddressCategories = new CStringList;

    YieldToSync(0);
    ShowWaitCursor();
    m_strNewCategoriesKey = SettingsStore::GetSettingsKey();
    CPtrList values;
    if (!m_strNewCategoriesKey.IsEmpty())
        ReadRegValues(&values, NewAddressCategoriesKey(), HKEY_CURRENT_USER, TRUE);
    for (POSITION pos = values.GetHeadPosition(); pos;)
    {
        const RegValueObject* pValue = static_cast<RegValueObject*>(values.GetNext(pos));
        if (pValue && !pValue->m_strValueName.IsEmpty() && !IsDefaultValueName(pValue->m_strValueName))
            m_pNewAddressCategories->AddTail(pValue->m_strValueName);
    }
    FreeRegValues(&values);
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

BOOL CSyncEngine::NewCategoriesReadForAnotherKey() const
{
    return !m_strNewCategoriesKey.IsEmpty() && m_strNewCategoriesKey != SettingsStore::GetSettingsKey();
}
