/*
 * Pairs GroupWise address-book entries with handheld records and decides which side's change is
 * carried over. StartSync makes the session object and the cancel window; ConnectToGroupWise then
 * logs in, creates the mapping lists and loads them from the registry. The read passes turn
 * GroupWise entries into SyncRecordEntry objects that AddRecordId files by handheld id, and the
 * two compare passes link them to the handheld records and set the attributes by the conflict
 * rule. The passes yield as they run and poll the cancel window's flag. EndSync lets go of the
 * opened books before the session they belong to.
 */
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
#include "ComHelpers.h"
#include "ContactRecord.h"
#include "DateTimeHelpers.h"
#include "GWAddress.h"
#include "GWAddressBookEntries.h"
#include "GWAddressBookEntry.h"
#include "GWAddresses.h"
#include "GWCall.h"
#include "GWFolder.h"
#include "Paths.h"
#include <string.h>

namespace
{
// The bucket count is fixed up front because MFC does not grow a map's hash table by itself; with
// the small default table, lookups among many thousand records would walk long chains.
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

// These names are joined straight to the settings key, with no separator added in between, so that
// key has to bring its own trailing backslash.
const char kKeyAddressBookMap[] = "Address Book Map";
const char kKeyNewAddressCategories[] = "New Address Categories";

// Often enough for the cancel button and the HotSync Manager, seldom enough that a
// pass over many thousand records is not spent in the message pump.
const DWORD kPaceMilliseconds = 25;

// The link between the two sides is kept as decimal text in these two fields of the GroupWise
// entry: the handheld id, and the change count up to which the entry has been synchronized.
// AddGWRecord reads both back. With a changed name here, links already stored would no longer be
// found.
const char kFieldPDARecordID[] = "PDA Record ID";
const char kFieldPDARevisionNumber[] = "PDA Revision Number";
const char kUnlinkedNewEntryRemoved[] = "Removed an entry left unlinked by an interrupted synchronization: ";
const char kUnlinkedNewEntryKept[] = "Error: Unable to remove an entry left unlinked by an interrupted synchronization: ";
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

// Tab counts handed to Log; a larger number places a line beneath the heading it belongs to.
const int kIndentSetting = 0;
const int kIndentDetail = 1;
const int kIndentListError = 2;
const int kIndentRecordError = 3;
const int kIndentRecordNote = 4;

// Deletes the objects a pointer list holds and leaves the list itself empty but usable. A null
// list is accepted, so the destructor can call this for lists that were not created.
template <typename List>
void DeleteListEntries(List* pList)
{
    if (!pList)
        return;
    while (!pList->IsEmpty())
        delete pList->RemoveHead();
}

// Deletes the entries first and drops the keys afterwards. Between the two steps the map holds
// pointers to deleted entries, so nothing may look into it before RemoveAll. The map must not be
// null; the callers test that.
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

// The format has to take exactly one 32-bit value, such as %d, %u or %lu, since a single argument
// is passed on.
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
    // Registry text need not end in a zero byte, so the scan is bounded by the data size as well.
    // The five bytes of "Work" with its terminator give n = 4; the four bytes without one give 4
    // too.
    DWORD n = 0;
    while (n < pValue->m_dwDataSize && psz[n])
        ++n;
    return CString(psz, (int)n);
}

// Indexes 0 to 15 pass and 16 is the first one refused. ReadAddressBookMap uses this to keep a
// list entry with a number outside the handheld's range out of the map.
BOOL IsHandheldCategoryIndex(BYTE nIndex)
{
    return nIndex < kCategoryCount;
}

BOOL IsDefaultValueName(const CString& strName)
{
    return strName.CompareNoCase(kRegDefaultValueName) == 0;
}

// Takes the pointer by reference and clears it, so a second call on the same variable does
// nothing. Release comes before delete because it needs the wrapper object.
void ReleaseBook(CGWAddressBook*& pBook)
{
    if (!pBook)
        return;
    pBook->Release();
    delete pBook;
    pBook = NULL;
}
} // namespace

// Just the record maps and the query settings are allocated here. The mapping lists stay null
// until CreateMappingLists runs on connecting, which is why the methods that use them test for
// null first.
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
      m_pQuerySettings(new GWQuerySettings),
      m_PaceClock(kPaceMilliseconds),
      m_bStoppedByUser(FALSE)
{
    // InitHashTable has to run while a map is still empty, as MFC does not rehash entries that are
    // already filed.
    m_pGWRecordMap->InitHashTable(kRecordMapBuckets);
    m_pPDARecordMap->InitHashTable(kRecordMapBuckets);
}

// Tears down in the order of dependence: lists and books, then records, then the window, and the
// session last. Pointers are cleared as their objects go, because ReleaseOpenedBooks and
// ResetSessionState run on the way and test them for null.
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
    // Runs while m_pAddressMap still exists, because it also releases the books that the
    // address-map entries hold; those entries are deleted a few lines below. Both row lists are
    // already null at this point and are skipped.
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
    // The maps and lists are null by now, so what remains for ResetSessionState is chiefly the
    // selected book, which has to be released before the session is deleted.
    if (m_pGWSession)
    {
        ResetSessionState();
        delete m_pGWSession;
        m_pGWSession = NULL;
    }
}

// The switch is read on each call, so turning logging off takes effect with the next line. The
// text has already been built by then, which is why loops with costly lines test the switch
// themselves before formatting.
void CSyncEngine::Log(const CString& strText, int nIndent)
{
    if (!SettingsStore::GetEnableLogging())
        return;
    AppendSessionLogLine(m_fileLog, m_strLogPath, strText, nIndent);
}

// Writes the title between two rules. An empty line follows unless bNoEmptyLine is set, as it is
// for the closing section and for the compare passes.
void CSyncEngine::LogSection(const CString& strTitle, BOOL bNoEmptyLine)
{
    Log(kLogSectionRule, kIndentSetting);
    Log(strTitle, kIndentSetting);
    Log(kLogSectionRule, kIndentSetting);
    if (!bNoEmptyLine)
        Log(CString(), kIndentSetting);
}

// Makes the session object but neither starts GroupWise nor logs in; ConnectToGroupWise does both.
// An existing session is kept and counts as success, so the result is 1 only when memory runs out.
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
    // The requirements are set on the new object at once, so they are in place before
    // ConnectToGroupWise calls Start on it.
    m_pGWSession->SetRequirements(kRequiredAPIMajor, kRequiredAPIMinor, kRequiredClientBuild);
    return 0;
}

// Returns 1 when there is no cancel window, and nothing has been logged in that case. A session
// that could not be made is not reported here: ConnectToGroupWise finds m_pGWSession null and
// returns 0.
int CSyncEngine::StartSync()
{
    // AddRecordId decrements before it uses the counter, so the first temporary key is -2, which
    // as a DWORD is 0xFFFFFFFE. That is far above the 24-bit range of handheld ids, so the two
    // kinds of key cannot meet.
    m_nNextTempKey = -1;
    m_bStoppedByUser = FALSE;
    // A link field missing in an earlier synchronization is looked for again.
    SettingsStore::SetPDAFieldsMissing(0);
    CreateGWSession();

    // A window left over from a start that was not followed by EndSync goes first; its cancel flag
    // must not carry over into the new run.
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
    // Pairs a label with the getter for its value. A function pointer does not convert between
    // return types, so a getter that does not return DWORD cannot go into these tables and needs a
    // log line of its own.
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
    // Writes a block title and then one line per table row, calling the getter at that moment, so
    // the log shows the values in force when the synchronization starts.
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

// Closes what StartSync opened: the window, then the session with the objects that hang on it, and
// the closing log section last. It can also be called when either of them was never made, and it
// returns 0 in each case.
int CSyncEngine::EndSync()
{
    YieldToSync(0);
    if (m_pCancelDlg)
    {
        // A hidden window is not destroyed here but by the dialog's destructor, which destroys a
        // handle that is still there.
        if (m_pCancelDlg->GetSafeHwnd() && m_pCancelDlg->IsWindowVisible())
            m_pCancelDlg->DestroyWindow();
        delete m_pCancelDlg;
        m_pCancelDlg = NULL;
    }
    if (m_pGWSession)
    {
        // Must come before the delete. ResetSessionState returns at once when there is no session,
        // and the book wrappers hold interfaces that belong to it.
        ResetSessionState();
        delete m_pGWSession;
        m_pGWSession = NULL;
    }
    LogSection(kSectionEndSync, TRUE);
    return 0;
}

// Drops what is tied to the session and keeps the mapping lists with their rows, so they can be
// used again after a new login. Without a session it does nothing. The GroupWise records are
// cleared only for the address-book conduit type, the handheld records for each type.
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
    // The rows merely borrow their book; the list emptied above owned it. If m_pOwner stayed set,
    // OpenMappedBook would hand out the deleted wrapper on the next pass instead of opening the
    // book again.
    AddressBookMapList* rowLists[] = {m_pAddressBookMap, m_pAddressMapBooks};
    for (AddressBookMapList* pRows : rowLists)
        if (pRows)
            for (POSITION pos = pRows->GetHeadPosition(); pos;)
                pRows->GetNext(pos)->m_pOwner = NULL;
    // Address-map entries hold a book of their own, so it is released here and not just forgotten.
    // ReleaseBook gets the member by reference and leaves it null.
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

// Deletes the records of the chosen map. Both GroupWise selectors lead to the same map; an unknown
// selector gives 1, while a map that does not exist counts as cleared. The compare passes link
// records across the two maps through m_pCounterpart, so one map must not be cleared while links
// from the other are still followed.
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
    // Called once per record filed: it yields when the pass is due to, and leaves the
    // cursor to the pass.
    PacedYield();
    SyncRecordEntry* pEntry = NULL;
    // The answer covers the GroupWise map alone and is "not found" when that map does not exist.
    BOOL bFound = m_pGWRecordMap && m_pGWRecordMap->Lookup(dwRecordId, pEntry);
    return bFound ? 1 : 0;
}

// Files a record in the map that its source names. On 0 the map owns the record; on 1 the caller
// still owns it and has to delete it. An id that cannot be used is set to 0 and the record is
// filed as unlinked rather than refused: a second GroupWise entry that carries id 4711 is kept,
// without its link, under a temporary key.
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
    // Id 0 means unlinked, and there can be many such records, so each gets a temporary key to be
    // filed under. The key is not written into the record: m_dwRecordId stays 0, and lookups by id
    // do not find the record.
    DWORD dwKey = pEntry->m_dwRecordId;
    if (dwKey == 0)
        dwKey = (DWORD)(--m_nNextTempKey);
    // SetAt would replace the pointer under an occupied key and nobody would delete the record
    // that was there, so such a key is refused and both records keep their owners.
    SyncRecordEntry* pExisting = NULL;
    if (pMap->Lookup(dwKey, pExisting))
        return 1;
    pMap->SetAt(dwKey, pEntry);
    return 0;
}

// Makes an empty list if there is none; it does not fill it. ReadAddressBookMap goes on to test
// for an empty list and then reads nothing.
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

// Gives the category's number, or -1 when there is no list, no such name, or an entry whose own
// name differs from the name asked for. Only the case without a list is logged.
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

// CMapStringToPtr compares keys with regard to case, so "clients" does not find "Clients". The
// returned entry still belongs to the map.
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

// Saves the map as one registry value per row: the handheld category is the value's name and the
// GroupWise book its data. A category can therefore hold one book, while one book may serve
// several categories. Returns 1 when there is no map or no settings key to write under.
int CSyncEngine::WriteAddressBookMap()
{
    // Without a settings key the table would land at the root of the user's hive.
    if (!m_pAddressBookMap || SettingsStore::GetSettingsKey().IsEmpty())
        return 1;
    const CString strKey = AddressBookMapKey();
    // Deleting the key first is what removes rows that are no longer in the map; writing over the
    // old key would leave their values behind and they would be read back next time.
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

// Compares with regard to case and expects the map to exist; ReadAddressBookMap has tested that
// before it calls here.
BOOL CSyncEngine::IsPDACategoryMapped(const CString& strCategory) const
{
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos;)
        if (m_pAddressBookMap->GetNext(pos)->m_strPDACategory == strCategory)
            return TRUE;
    return FALSE;
}

// Fills the map in three steps: rows from the registry whose category is known, then an empty row
// for each usable handheld category that has none, then a check against the account's books unless
// bSkipGWCheck is set. Returns 1 when the map or the category list is not there or the books
// cannot be checked, and 0 also when there was nothing to do.
int CSyncEngine::ReadAddressBookMap(int bSkipGWCheck)
{
    if (!m_pAddressBookMap)
        return 1;
    const CString strSettingsKey = SettingsStore::GetSettingsKey();
    if (!m_pAddressBookMap->IsEmpty())
    {
        // Rows already loaded are kept when they belong to the current settings key, or when no
        // key was noted for them.
        if (m_strMapSettingsKey.IsEmpty() || m_strMapSettingsKey == strSettingsKey)
            return 0;
        // Rows read for another handheld user or type.
        DeleteListEntries(m_pAddressBookMap);
    }
    if (EnsurePDAAddressBookList())
        return 1;
    // With no handheld categories a stored row could not be told from a stale one. The map stays
    // empty, so a later call with a filled list reads it then.
    if (m_pPDAAddressBookList->IsEmpty())
        return 0;

    YieldToSync(0);
    ShowWaitCursor();
    m_strMapSettingsKey = strSettingsKey;
    // Counts rows that name a book, not distinct books. GetGWAddressBookRecords takes 0 as a sign
    // that nothing is mapped and ends before it opens a book.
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
        // A row counts as existing when the handheld has the category, and as pending when the
        // name waits among the new categories. A category known to neither is left out for this
        // session, but its registry value stays until the map is next written.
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
    // Adds the categories the registry did not mention. With "Clients" stored and "Clients" and
    // "Family" on the handheld, the first is skipped as mapped and "Family" gets a row with an
    // empty book name, which the later passes skip.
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
    // Returns 1 with the rows untouched when the account or its books cannot be reached, because
    // that says nothing about whether a mapped book still exists.
    if (!pAccount || !pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks)
        return 1;
    pAccount->Refresh();
    CGWAddressBooks* pBooks = pAccount->m_pAddressBooks;

    BOOL bFieldsChecked = FALSE;
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos;)
    {
        // GetNext moves pos on before the row is examined, so the row's own position is saved for
        // RemoveAt. Removing it leaves pos, which already points at the next row, valid.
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
            // A book that cannot be read is no proof that the mapped one is gone. The check ends
            // here, and the rows not yet examined stay in the map.
            if (!pBooks->Item(i, &pBook))
            {
                ReleaseBook(pBook);
                return 1;
            }
            pBook->GetLongSlot6();
            // Books of kind 0 do not count as a match, even when the name is the same.
            if (pBook->m_nBookKind != kBookKindNone)
            {
                if (!bFieldsChecked && pBook->m_nBookKind == kBookKindPersonal)
                {
                    bFieldsChecked = TRUE;
                    // A 0 here means that no definition object could be made. The check then ends
                    // without an error, and the rows not yet examined stay.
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

// Translates between the two sides: with nDirection 1 a category gives its book, with another
// value a book gives its category. The first matching row wins, so a book mapped to several
// categories gives the one that stands first. No match, an empty name and empty lists all give an
// empty text.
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

// The caller passes in a wrapper it has already made and still owns it afterwards, also when the
// result is 0. The result is 1 only if the book was found and the wrapper is still there.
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
    // Adding alone does not count as success: the definition must also be found again by its name.
    // Both calls work on the parameter's own copy of the pointer, so the caller's variable keeps
    // its value.
    BOOL bOk = pDefinitions->Add(pszField, kCustomFieldType, &pDefinition) &&
               pDefinitions->ItemByName(&pDefinition, pszField, kCustomFieldType);
    // The wrapper is used again for the next field.
    pDefinition->Release();
    if (bOk)
        return 1;
    CString strLine;
    strLine.Format(kUnableToAddField, pszField);
    Log(strLine, kIndentDetail);
    // The unlink passes test this mark and stop, as there would be no fields to reset. StartSync
    // clears it again.
    SettingsStore::SetPDAFieldsMissing(1);
    return 0;
}

// The result tells the caller whether to go on, not whether the fields exist. It is 0 only without
// a book or without memory for the definition object; a field that could not be added still gives
// 1 and is noted through SetPDAFieldsMissing.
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
    // One definition object serves both fields in turn, because AddPDAField releases it after each
    // use. The revision field is added for the address-book conduit type alone.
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
    // Each name is stored as a value name with empty data. Deleting the key first drops names that
    // have left the list, and with an empty list the key simply stays away.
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

// Loads the names of categories that wait to be created. With bKeep set, a filled list is kept as
// long as it was read for the current settings key. ReadAddressBookMap looks pending categories up
// in this list, so the names have to be loaded before the map is read for such rows to survive.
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
    // The key is noted even when it is empty and nothing is read, so that a later call can tell
    // whose names the list holds.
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

// An empty noted key means that no key has been recorded yet and does not count as another one.
BOOL CSyncEngine::NewCategoriesReadForAnotherKey() const
{
    return !m_strNewCategoriesKey.IsEmpty() && m_strNewCategoriesKey != SettingsStore::GetSettingsKey();
}

// ----- Field map and GroupWise field definitions -----------------------------------------

namespace
{
const char kKeyFieldMap[] = "Address Book Field Map";
const char kNoValue[] = " <no value>";
// The field at position 2, which ContactText answers with the company, starts without a GroupWise
// field when the defaults are used.
const int kFieldWithoutDefault = 2;
const UINT kBookKindBuckets = 101;
const char kDefinitionCount[] = "AddressBook Field Definition Count: %d";
const char kDefinitionsTitle[] = "----- Address Book Field Definitions -----";
const char kFieldMapTitle[] = "----- Primary Address Book Field Map -----";
const char kQuote[] = "\"";
const char kFieldMapSeparator[] = " \t ";
const int kBlockRuleLength = 50;
const long kSecondNumberSkipped = 1;

CString BlockRule()
{
    return CString('-', kBlockRuleLength);
}

CString Quoted(const CString& str)
{
    return kQuote + str + kQuote;
}

// Turns an out-of-memory exception into FALSE and a null pointer. The old value of p is
// overwritten without being deleted, so p must not own anything when this is called.
template <typename T>
BOOL MakeNew(T*& p)
{
    try
    {
        p = new T;
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        p = NULL;
    }
    return p != NULL;
}

// Derives the mapped mark from the GroupWise name, so an empty name and an unmapped row are the
// same thing. The caller gets a new row and has to put it into a list.
FieldMapEntry* MakeFieldRow(const CString& strPDAField, const CString& strGWField)
{
    FieldMapEntry* pRow = new FieldMapEntry;
    pRow->m_strPDAField = strPDAField;
    pRow->m_strGWField = strGWField;
    pRow->m_bMapped = strGWField.IsEmpty() ? 0 : 1;
    return pRow;
}
} // namespace

// Reloads the handheld field names from the resources. Their order is the numbering of the fields,
// with 0 for the last name, 1 for the first name and 2 for the company, because the field map is
// later addressed by position. None may be empty: the map builder skips empty names, and the rows
// after one would move up by one index.
int CSyncEngine::LoadPDAFieldNames()
{
    if (!m_pPDAFieldNames && !MakeNew(m_pPDAFieldNames))
        return 1;
    YieldToSync(0);
    ShowWaitCursor();
    m_pPDAFieldNames->RemoveAll();
    for (int i = 0; i < IDS_ENGINE_PDA_FIELD_COUNT; ++i)
        m_pPDAFieldNames->AddTail(LoadResString(IDS_ENGINE_PDA_FIELD_FIRST + i));
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// Adds the names that are not in the list yet, so running it for another book adds no duplicates.
// A definition that cannot be read is passed over; the result is 1 only when a list is not there
// or memory runs out.
int CSyncEngine::AddFieldDefinitionNames(CGWFieldDefinitions* pDefinitions)
{
    if (!pDefinitions || !m_pGWFieldNames)
        return 1;
    YieldToSync(0);
    ShowWaitCursor();
    for (long i = 1; i <= pDefinitions->m_nCount; ++i)
    {
        YieldToSync(0);
        CGWFieldDefinition* pDefinition = NULL;
        if (!MakeNew(pDefinition))
        {
            RestoreCursor();
            YieldToSync(0);
            return 1;
        }
        if (pDefinitions->Item(&pDefinition, i, kCustomFieldType) && !pDefinition->m_strName.IsEmpty() &&
            !m_pGWFieldNames->Find(pDefinition->m_strName))
            m_pGWFieldNames->AddTail(pDefinition->m_strName);
        delete pDefinition;
    }
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// Walks the account's books once for two purposes: it notes the kind of each named book, and it
// takes the custom field names from the first personal book that qualifies. Without an account the
// loop does not run and the result is still 0, so success does not promise that names were found.
int CSyncEngine::ReadAddressBookFieldDefinitions()
{
    if (!m_pGWFieldNames && !MakeNew(m_pGWFieldNames))
        return 1;
    YieldToSync(0);
    ShowWaitCursor();
    CGWAccount* pAccount = m_pGWSession ? m_pGWSession->m_pAccount : NULL;
    if (pAccount)
    {
        pAccount->Refresh();
        pAccount->GetAddressBooks();
        pAccount->Refresh();
    }
    if (!m_pGWAddressBookKinds)
    {
        if (!MakeNew(m_pGWAddressBookKinds))
        {
            RestoreCursor();
            return 1;
        }
        m_pGWAddressBookKinds->InitHashTable(kBookKindBuckets);
    }
    CGWAddressBooks* pBooks = pAccount ? pAccount->m_pAddressBooks : NULL;
    BOOL bDefinitionsTaken = FALSE;
    for (long i = 1; pBooks && i <= pBooks->m_nCount; ++i)
    {
        YieldToSync(0);
        CGWAddressBook* pBook = NULL;
        if (!MakeNew(pBook))
            break;
        if (pBooks->Item(i, &pBook))
        {
            pBook->GetLongSlot6();
            if (pBook->m_nBookKind != kBookKindNone)
            {
                // The first book of a given name keeps its place. SetAt on an occupied key would
                // replace the old entry without deleting it.
                if (!LookupCategory(m_pGWAddressBookKinds, pBook->m_strName))
                    m_pGWAddressBookKinds->SetAt(pBook->m_strName,
                                                 new CategoryEntry(pBook->m_strName, (BYTE)pBook->m_nBookKind));
                pBook->GetLongSlot7();
                // One book supplies the definitions, and the mark is set before they are read, so
                // a second personal book is not tried when the first one yields none.
                if (!bDefinitionsTaken && pBook->m_nBookKind == kBookKindPersonal &&
                    pBook->m_nSecondNumber != kSecondNumberSkipped)
                {
                    bDefinitionsTaken = TRUE;
                    if (!pBook->m_pFieldDefinitions)
                        pBook->GetFieldDefinitions();
                    else
                        pBook->Refresh();
                    AddFieldDefinitionNames(pBook->m_pFieldDefinitions);
                    if (SettingsStore::GetEnableLogging() && pBook->m_pFieldDefinitions)
                    {
                        CGWFieldDefinitions* pDefinitions = pBook->m_pFieldDefinitions;
                        CString strLine;
                        strLine.Format(kDefinitionCount, (int)pDefinitions->m_nCount);
                        Log(strLine, kIndentSetting);
                        Log(kDefinitionsTitle, kIndentSetting);
                        for (long n = 1; n <= pDefinitions->m_nCount; ++n)
                        {
                            CGWFieldDefinition* pDefinition = new CGWFieldDefinition;
                            if (pDefinitions->Item(&pDefinition, n, kCustomFieldType))
                                Log(Quoted(pDefinition->m_strName), kIndentDetail);
                            delete pDefinition;
                        }
                        Log(BlockRule(), kIndentSetting);
                    }
                }
            }
        }
        ReleaseBook(pBook);
    }
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// Replaces the stored field map with the rows in memory. An unmapped row is written with empty
// data rather than left out, and reading it back gives an unmapped row again instead of the
// default field.
int CSyncEngine::WriteAddressBookFieldMap()
{
    if (!m_pFieldMap || SettingsStore::GetSettingsKey().IsEmpty())
        return 1;
    YieldToSync(0);
    ShowWaitCursor();
    const CString strKey = SettingsStore::GetSettingsKey() + kKeyFieldMap + "\\";
    DeleteRegKey(strKey, HKEY_CURRENT_USER);
    EnsureRegKey(strKey, HKEY_CURRENT_USER);
    for (POSITION pos = m_pFieldMap->GetHeadPosition(); pos;)
    {
        const FieldMapEntry* pRow = m_pFieldMap->GetNext(pos);
        YieldToSync(0);
        SetRegString(strKey, pRow->m_strPDAField, pRow->m_strGWField, HKEY_CURRENT_USER, REG_SZ, FALSE);
    }
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// Rebuilds the field map from the registry, or from the resource defaults when bUseDefaults is set
// or nothing is stored. A filled map is kept when bUseDefaults is set and reloaded otherwise. When
// it returns 0 there is one row per named handheld field, in field order, which the lookups by
// position rely on.
int CSyncEngine::ReadAddressBookFieldMap(int bUseDefaults)
{
    if (!m_pFieldMap)
        return 1;
    if (!m_pFieldMap->IsEmpty())
    {
        if (bUseDefaults)
            return 0;
        DeleteListEntries(m_pFieldMap);
    }
    if (LoadPDAFieldNames())
        return 1;
    if ((!m_pGWFieldNames || m_pGWFieldNames->IsEmpty()) && ReadAddressBookFieldDefinitions())
        return 1;

    YieldToSync(0);
    ShowWaitCursor();
    const CString strSettingsKey = SettingsStore::GetSettingsKey();
    const CString strKey = strSettingsKey + kKeyFieldMap + "\\";
    CPtrList values;
    // The tests run left to right, so the registry is not touched when the defaults were asked for
    // or the settings key is empty. The value list is freed further down in both cases.
    BOOL bFromRegistry = !bUseDefaults && !strSettingsKey.IsEmpty() && RegKeyExists(strKey, HKEY_CURRENT_USER) &&
                         ReadRegValues(&values, strKey, HKEY_CURRENT_USER, TRUE);
    if (bFromRegistry)
    {
        // The outer loop goes over the field names and not over the stored values, so the rows
        // come out in field order whatever order the registry lists them in. Stored values with
        // unknown names are ignored.
        for (POSITION posName = m_pPDAFieldNames->GetHeadPosition(); posName;)
        {
            const CString& strField = m_pPDAFieldNames->GetNext(posName);
            if (strField.IsEmpty())
                continue;
            for (POSITION pos = values.GetHeadPosition(); pos;)
            {
                YieldToSync(0);
                const RegValueObject* pValue = static_cast<RegValueObject*>(values.GetNext(pos));
                if (pValue && !IsDefaultValueName(pValue->m_strValueName) && pValue->m_strValueName == strField)
                {
                    m_pFieldMap->AddTail(MakeFieldRow(strField, RegValueText(pValue)));
                    break;
                }
            }
        }
    }
    else
    {
        // The index advances for an empty name too, so each default string stays lined up with the
        // field name at the same offset in the resources.
        int i = 0;
        for (POSITION posName = m_pPDAFieldNames->GetHeadPosition(); posName; ++i)
        {
            const CString& strField = m_pPDAFieldNames->GetNext(posName);
            CString strDefault;
            if (i != kFieldWithoutDefault)
                strDefault = LoadResString(IDS_ENGINE_GW_DEFAULT_FIELD_FIRST + i);
            if (strDefault.CompareNoCase(kNoValue) == 0)
                strDefault.Empty();
            if (!strField.IsEmpty())
                m_pFieldMap->AddTail(MakeFieldRow(strField, strDefault));
        }
    }
    FreeRegValues(&values);
    YieldToSync(0);
    ShowWaitCursor();

    // Every handheld field has its row at its own position.
    POSITION posRow = m_pFieldMap->GetHeadPosition();
    // Walks names and rows side by side and fills gaps with unmapped rows. With names A, B, C and
    // rows A, C: A matches and the row position moves to C; B differs from C, so a new row goes in
    // before C; then C matches. The result is A, B, C.
    for (POSITION posName = m_pPDAFieldNames->GetHeadPosition(); posName;)
    {
        const CString& strField = m_pPDAFieldNames->GetNext(posName);
        if (strField.IsEmpty())
            continue;
        if (posRow && m_pFieldMap->GetAt(posRow)->m_strPDAField == strField)
        {
            m_pFieldMap->GetNext(posRow);
            continue;
        }
        FieldMapEntry* pRow = MakeFieldRow(strField, CString());
        if (posRow)
            m_pFieldMap->InsertBefore(posRow, pRow);
        else
            m_pFieldMap->AddTail(pRow);
    }

    if (SettingsStore::GetEnableLogging())
    {
        Log(CString(), kIndentSetting);
        Log(kFieldMapTitle, kIndentSetting);
        for (POSITION pos = m_pFieldMap->GetHeadPosition(); pos;)
        {
            const FieldMapEntry* pRow = m_pFieldMap->GetNext(pos);
            YieldToSync(0);
            Log(Quoted(pRow->m_strPDAField) + kFieldMapSeparator + Quoted(pRow->m_strGWField), kIndentDetail);
        }
        Log(BlockRule(), kIndentSetting);
    }
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// ----- Address map ------------------------------------------------------------------------

namespace
{
const char kKeyAddressMap[] = "Address Map";
const char kValueDisplayName[] = "Display Name";
const char kValueEmailAddress[] = "Email Address";
const char kValueGWAddressBook[] = "GroupWise Address Book";
const char kValuePDAAddressBook[] = "PDA Address Book";
const char kValuePDARecordID[] = "PDA Record ID";
const char kValueType[] = "Type";
const char kMatches[] = "> MATCHES ";
const char kAnd[] = " AND ";

// LocateAddressMapEntry results.
enum
{
    elocFound = 0,
    elocNotFound = 1,  // the book was searched and holds no such address
    elocUnsearched = 2 // the book or its entries could not be reached
};

// Data shorter than four bytes gives 0, which for the record id means that none is set. The bytes
// are copied out because the buffer need not be aligned for a DWORD.
DWORD RegValueDword(const RegValueObject* pValue)
{
    if (!pValue->m_pData || pValue->m_dwDataSize < sizeof(DWORD))
        return 0;
    DWORD dw = 0;
    memcpy(&dw, pValue->m_pData, sizeof(dw));
    return dw;
}

// Builds one condition of a GroupWise filter, such as <PDA Record ID> MATCHES followed by the
// quoted value. The caller adds the surrounding parentheses.
CString FilterClause(const CString& strField, const CString& strValue)
{
    return "<" + strField + kMatches + QuoteGWValue(strValue);
}
} // namespace

// A filter that finds the entries of a book by their display name and e-mail address.
static CString AddressNameFilter(const CString& strDisplayName, const CString& strEmail)
{
    // Both names given make two conditions joined by AND. An e-mail address that merely repeats
    // the display name is left out, and with both names empty the result is "()", which the caller
    // has to keep from being searched for.
    CString strFilter("(");
    if (!strDisplayName.IsEmpty())
        strFilter += FilterClause(LoadResString(IDS_ENGINE_GW_NAME_FIELD), strDisplayName);
    if (!strEmail.IsEmpty() && strEmail.CompareNoCase(strDisplayName) != 0)
    {
        if (!strDisplayName.IsEmpty())
            strFilter += kAnd;
        strFilter += FilterClause(LoadResString(IDS_ENGINE_GW_EMAIL_FIELD), strEmail);
    }
    return strFilter + ")";
}

// The id is written as plain decimal without leading zeros, so 4711 is searched as "4711". The log
// pads ids to eight digits; a padded number would be a different text from the one compared here.
CString CSyncEngine::RecordIdFilter(DWORD dwRecordId)
{
    return "(" + FilterClause(kFieldPDARecordID, Number("%lu", dwRecordId)) + ")";
}

// Keeps the list in descending order of the GroupWise book name, without regard to case. Inserting
// "Office" into "Work", "Home" passes "Work" and stops at "Home", which gives "Work", "Office",
// "Home". Entries of the same book stay together in order of arrival, so OpenAddressMapBook can
// use one wrapper for a run of them. The list takes the entry over.
int InsertSortedByName(AddressMapList* pList, AddressMapEntry* pEntry)
{
    if (!pList || !pEntry)
        return 0;
    for (POSITION pos = pList->GetHeadPosition(); pos;)
    {
        YieldToSync(0);
        POSITION posAt = pos;
        const AddressMapEntry* pOther = pList->GetNext(pos);
        if (pOther->m_strGWAddressBook.CompareNoCase(pEntry->m_strGWAddressBook) < 0)
        {
            pList->InsertBefore(posAt, pEntry);
            return 0;
        }
    }
    pList->AddTail(pEntry);
    return 0;
}

// Adds a row for the entry's handheld category unless one exists, compared without case. The first
// entry of a category thus decides which book the row names. The entry is read and not kept.
int AddAddressBookMapEntry(AddressBookMapList* pList, const AddressMapEntry* pEntry)
{
    if (!pList || !pEntry)
        return 1;
    for (POSITION pos = pList->GetHeadPosition(); pos;)
    {
        YieldToSync(0);
        if (pList->GetNext(pos)->m_strPDACategory.CompareNoCase(pEntry->m_strPDAAddressBook) == 0)
            return 0;
    }
    AddressBookMapEntry* pRow = NULL;
    try
    {
        pRow = new AddressBookMapEntry(pEntry->m_strPDAAddressBook, pEntry->m_strGWAddressBook, eabmExisting);
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        return 1;
    }
    pList->AddTail(pRow);
    return 0;
}

// Writes each entry under a subkey named by its position, 1, 2, 3 and so on. The whole key is
// deleted first, because a shorter list would otherwise leave the higher numbers of the last write
// behind.
int CSyncEngine::WriteAddressMap()
{
    if (!m_pAddressMap || SettingsStore::GetSettingsKey().IsEmpty())
        return 1;
    YieldToSync(0);
    ShowWaitCursor();
    const CString strKey = SettingsStore::GetSettingsKey() + kKeyAddressMap + "\\";
    DeleteRegKey(strKey, HKEY_CURRENT_USER);
    int n = 1;
    for (POSITION pos = m_pAddressMap->GetHeadPosition(); pos; ++n)
    {
        const AddressMapEntry* pEntry = m_pAddressMap->GetNext(pos);
        YieldToSync(0);
        const CString strSubKey = strKey + Number("%d", n);
        EnsureRegKey(strSubKey, HKEY_CURRENT_USER);
        SetRegString(strSubKey, kValueDisplayName, pEntry->m_strDisplayName, HKEY_CURRENT_USER);
        SetRegString(strSubKey, kValueEmailAddress, pEntry->m_strEmailAddress, HKEY_CURRENT_USER);
        SetRegString(strSubKey, kValueGWAddressBook, pEntry->m_strGWAddressBook, HKEY_CURRENT_USER);
        SetRegString(strSubKey, kValuePDAAddressBook, pEntry->m_strPDAAddressBook, HKEY_CURRENT_USER);
        SetRegNumber(strSubKey, kValuePDARecordID, pEntry->m_nPDARecordID, HKEY_CURRENT_USER);
        SetRegNumber(strSubKey, kValueType, (DWORD)pEntry->m_nType, HKEY_CURRENT_USER);
    }
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// Loads the chosen addresses and checks each against its GroupWise book. A filled list is kept
// when bKeep is set and reloaded otherwise. The list of books is rebuilt along with it, since its
// rows are derived from these entries.
int CSyncEngine::ReadAddressMap(int bKeep)
{
    if (!m_pAddressMap)
        return 1;
    if (!m_pAddressMap->IsEmpty())
    {
        if (bKeep)
            return 0;
        DeleteListEntries(m_pAddressMap);
    }
    if (m_pAddressMapBooks)
        DeleteListEntries(m_pAddressMapBooks);
    // Leaves both lists empty and reports success; without a settings key there is no place to
    // read from.
    if (SettingsStore::GetSettingsKey().IsEmpty())
        return 0;
    YieldToSync(0);
    ShowWaitCursor();
    const CString strKey = SettingsStore::GetSettingsKey() + kKeyAddressMap + "\\";
    CStringList names;
    ReadRegSubkeyNames(&names, strKey, HKEY_CURRENT_USER, TRUE);
    for (POSITION pos = names.GetHeadPosition(); pos;)
    {
        const CString strSubKey = strKey + names.GetNext(pos);
        YieldToSync(0);
        AddressMapEntry* pEntry = NULL;
        if (!MakeNew(pEntry))
            break;
        CPtrList values;
        // An entry whose values cannot be read is left out for this session, while its subkey
        // stays in the registry.
        if (!ReadRegValues(&values, strSubKey, HKEY_CURRENT_USER, TRUE))
        {
            FreeRegValues(&values);
            delete pEntry;
            continue;
        }
        for (POSITION posValue = values.GetHeadPosition(); posValue;)
        {
            const RegValueObject* pValue = static_cast<RegValueObject*>(values.GetNext(posValue));
            if (!pValue)
                continue;
            // Value names are matched with regard to case and unknown ones are ignored. A value
            // that is not there leaves the field as the entry's constructor set it.
            const CString& strName = pValue->m_strValueName;
            if (strName == kValueDisplayName)
                pEntry->m_strDisplayName = RegValueText(pValue);
            else if (strName == kValueEmailAddress)
                pEntry->m_strEmailAddress = RegValueText(pValue);
            else if (strName == kValueGWAddressBook)
                pEntry->m_strGWAddressBook = RegValueText(pValue);
            else if (strName == kValuePDAAddressBook)
                pEntry->m_strPDAAddressBook = RegValueText(pValue);
            else if (strName == kValuePDARecordID)
                pEntry->m_nPDARecordID = RegValueDword(pValue);
            else if (strName == kValueType)
                pEntry->m_nType = (int)RegValueDword(pValue);
        }
        FreeRegValues(&values);
        if (LocateAddressMapEntry(pEntry) == elocNotFound)
        {
            // Searched and gone from its book: the entry goes, also from the registry.
            delete pEntry;
            DeleteRegKey(strSubKey, HKEY_CURRENT_USER);
            continue;
        }
        // Found, or not searchable this time: a transient failure keeps the user's entry.
        InsertSortedByName(m_pAddressMap, pEntry);
        if (m_pAddressMapBooks)
            AddAddressBookMapEntry(m_pAddressMapBooks, pEntry);
    }
    // The mark is cleared only after a read that ended with no entries. The early returns above,
    // for a kept list or an empty settings key, leave it alone.
    if (SettingsStore::GetMultiSelectDisabled() && m_pAddressMap->IsEmpty())
        SettingsStore::SetMultiSelectDisabled(0);
    RestoreCursor();
    YieldToSync(0);
    return 0;
}

// Tells three outcomes apart, because ReadAddressMap deletes an entry for good when it is reported
// as not found. The result therefore starts as unsearched and changes only once GroupWise has
// answered. The do-while(false) block lets each break reach the shared cleanup at the end.
int CSyncEngine::LocateAddressMapEntry(AddressMapEntry* pEntry)
{
    if (!pEntry)
        return elocNotFound;
    YieldToSync(0);
    ShowWaitCursor();
    int nResult = elocUnsearched;
    CGWAddresses* pFound = NULL;
    CGWAccount* pAccount = m_pGWSession ? m_pGWSession->m_pAccount : NULL;
    do
    {
        // A book already opened for this entry is used again; otherwise it is looked up by its
        // name.
        if (!pEntry->m_pAddressBook)
        {
            if (pEntry->m_strGWAddressBook.IsEmpty())
            {
                // Nothing to search by: the entry cannot stand for any address.
                nResult = elocNotFound;
                break;
            }
            if (!pAccount || !pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks)
                break;
            if (!MakeNew(pEntry->m_pAddressBook))
                break;
            if (!pAccount->m_pAddressBooks->ItemByName(pEntry->m_strGWAddressBook, &pEntry->m_pAddressBook))
            {
                // A book that GroupWise answers "not found" for is gone; another failure
                // leaves the question open.
                if (GWLastCallNotFound())
                    nResult = elocNotFound;
                break;
            }
        }
        CGWAddressBook* pBook = pEntry->m_pAddressBook;
        if (!pBook->m_pEntries && !pBook->GetEntries())
            break;
        if (!pBook->m_pEntries)
            break;
        if (!FindAddressMapEntries(pBook->m_pEntries, pEntry, TRUE, &pFound))
            break;
        // The search itself worked and came back empty, so this is a real "not found" and not a
        // failure.
        if (!pFound || pFound->m_nCount == 0)
        {
            nResult = elocNotFound;
            break;
        }
        // One address found: it is this entry's, under the name GroupWise gives it now.
        // Several: the entry keeps its name unless none carries it and exactly one has
        // the entry's e-mail address.
        CString strRename;
        // The loop gathers three facts: whether some address carries the entry's display name, how
        // many of the others share its e-mail address, and the last candidate for a new name.
        int nSameAddress = 0;
        BOOL bSameName = FALSE;
        BOOL bFailed = FALSE;
        for (long i = 1; i <= pFound->m_nCount; ++i)
        {
            CGWAddress* pAddress = NULL;
            if (!MakeNew(pAddress) || !pFound->Item(i, &pAddress))
            {
                delete pAddress;
                bFailed = TRUE;
                break;
            }
            if (pAddress->m_strName.CompareNoCase(pEntry->m_strDisplayName) == 0)
                bSameName = TRUE;
            else if (pFound->m_nCount == 1)
                strRename = pAddress->m_strName;
            else if (!pEntry->m_strEmailAddress.IsEmpty() &&
                     pAddress->m_strSecondText.CompareNoCase(pEntry->m_strEmailAddress) == 0)
            {
                ++nSameAddress;
                strRename = pAddress->m_strName;
            }
            delete pAddress;
        }
        // A list read only in part could lead to a wrong rename, so the entry is left as it is and
        // counts as unsearched.
        if (bFailed)
            break;
        // With one address found under another name, the entry takes that name. With three found,
        // none under the old name and one with the entry's e-mail address, it takes the name of
        // that one. If two share the address, the choice would be a guess and the old name stays.
        if (!bSameName && (pFound->m_nCount == 1 || nSameAddress == 1) && !strRename.IsEmpty())
            pEntry->m_strDisplayName = strRename;
        nResult = elocFound;
    } while (false);

    delete pFound;
    // On success the opened book stays with the entry for later use and ReleaseOpenedBooks frees
    // it. In the other cases it goes now, because a failed lookup may have left the wrapper
    // without a book behind it.
    if (nResult != elocFound && pEntry->m_pAddressBook)
        ReleaseBook(pEntry->m_pAddressBook);
    RestoreCursor();
    YieldToSync(0);
    return nResult;
}

// Finds a map entry's addresses in a book: by its record id first (when asked and set),
// then by its names. FALSE when a search could not be made.
BOOL CSyncEngine::FindAddressMapEntries(CGWAddressBookEntries* pEntries, const AddressMapEntry* pEntry,
                                        BOOL bUseRecordId, CGWAddresses** ppFound)
{
    // The caller's pointer must be null or own a collection, since it is deleted here before a new
    // one is made. TRUE with a count of 0 means searched and nothing found. FALSE means that no
    // answer was obtained, but the pointer may still hold a collection for the caller to free.
    delete *ppFound;
    *ppFound = NULL;
    if (!MakeNew(*ppFound))
        return FALSE;
    if (bUseRecordId && pEntry->m_nPDARecordID != 0)
    {
        // "Not found" is an ordinary answer at this point and leads on to the search by names;
        // another error ends the search.
        if (!pEntries->Find(RecordIdFilter(pEntry->m_nPDARecordID), ppFound) && !GWLastCallNotFound())
            return FALSE;
        if (*ppFound && (*ppFound)->m_nCount > 0)
            return TRUE;
        // The name search starts with a fresh collection, so nothing is left in it from the search
        // by id.
        delete *ppFound;
        *ppFound = NULL;
        if (!MakeNew(*ppFound))
            return FALSE;
    }
    // An entry without names has nothing to be found by: "()" matches nothing.
    if (pEntry->m_strDisplayName.IsEmpty() && pEntry->m_strEmailAddress.IsEmpty())
        return TRUE;
    if (!pEntries->Find(AddressNameFilter(pEntry->m_strDisplayName, pEntry->m_strEmailAddress), ppFound) &&
        !GWLastCallNotFound())
        return FALSE;
    return *ppFound != NULL;
}

// ----- Connect To GroupWise ----------------------------------------------------------------

namespace
{
const char kSectionConnect[] = "Connect To GroupWise";
const char kUnableToConnect[] = "Error: Unable to connect to GroupWise";
const char kConnectAs[] = "Connect as UserID: ";
const char kViaSecondary[] = "Connect via Secondary";
const char kViaPrimary[] = "Connect via Primary";
const char kSwitchIPAddress[] = " /ipa-";
const char kSwitchIPPort[] = " /ipp-";
const char kSwitchCachingPath[] = " /pc-";
const char kSwitchOther[] = " ";
const char kEllipsis[] = "...";
const char kLastAccountKey[] = "Software\\Novell\\GroupWise\\Login Parameters\\Account Name";
const char kPlaceholder[] = "$$$";
const char kAccountUserID[] = "Account UserID: ";
const char kPOPath[] = "PO Path: ";
const char kTcpIpAddress[] = "TCP/IP Address: ";
const char kTcpIpPort[] = "TCP/IP Port: ";
const char kAPIVersion[] = "API Version: ";
const char kAPIVersionBuild[] = "%lu.%lu  (%lu)";
const char kAPIVersionText[] = "%lu.%lu  (%s)";
const char kClientKey[] = "SOFTWARE\\Novell\\GroupWise";
const char kBuildNumber[] = "BuildNumber";
const char kGrpwiseExe[] = "Grpwise.exe: ";
const char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\GrpWise.exe";
const char kLocalServerKey[] = "CLSID\\{514D4088-5AED-11CF-A6B0-00608C85AA11}\\LocalServer32";
const char kNewItemFolder[] = "New Item Folder: ";
const int kClientMajorForRunning = 5;
const UINT kTokenFlags = 4;

CString TokenAnswer(const CString& strCommand)
{
    return ExecuteTokenCommand(strCommand, FALSE);
}

// Changes the path text held in the wrapper and accepts a folder that was not fetched.
void ReplacePlaceholder(CGWFolder* pFolder, const CString& strName)
{
    if (pFolder)
        pFolder->m_strPath.Replace(kPlaceholder, strName);
}
} // namespace

// The login as the settings hold it now: an emptied setting empties the login too.
void CSyncEngine::BuildLogin()
{
    m_strLoginUserID = SettingsStore::GetLoginUserID();
    m_strLoginPassword = SettingsStore::GetLoginPassword();
    // Each switch starts with a blank, so the parts can be joined in sequence and unset ones left
    // out. A port of 5000 on its own gives " /ipp-5000"; port 0 counts as not set.
    m_strLoginCommandLine.Empty();
    const CString strAddress = SettingsStore::GetLoginIPAddress();
    if (!strAddress.IsEmpty())
        m_strLoginCommandLine += kSwitchIPAddress + strAddress;
    const WORD wPort = SettingsStore::GetLoginIPPort();
    if (wPort != 0)
        m_strLoginCommandLine += kSwitchIPPort + Number("%d", wPort);
    const CString strPath = SettingsStore::GetLoginCachingPath();
    if (!strPath.IsEmpty())
        m_strLoginCommandLine += kSwitchCachingPath + strPath;
    const CString strOther = SettingsStore::GetLoginOther();
    if (!strOther.IsEmpty())
        m_strLoginCommandLine += kSwitchOther + strOther;
}

// Starts GroupWise if needed, logs in unless an account is already open, logs the account's
// details and loads the mapping data. Returns 1 when connected and 0 otherwise. StartSync has to
// come first, as it makes the session object; without one, this method ends right after writing
// its log section.
int CSyncEngine::ConnectToGroupWise(int)
{
    YieldToSync(0);
    ShowWaitCursor();
    LogSection(kSectionConnect);
    if (!m_pGWSession)
    {
        RestoreCursor();
        return 0;
    }
    // Cleared before the first step that can fail and set again at the very end, so the early
    // returns below leave it at 0.
    m_bConnected = 0;
    if (!m_pGWSession->m_pApplication && !m_pGWSession->Start(FALSE, FALSE))
    {
        RestoreCursor();
        ConduitMessageBox(LoadResString(IDS_ENGINE_GW_START_FAILED), MB_ICONINFORMATION, NULL, kMessageSeconds,
                          0, IDOK, NULL, NULL);
        Log(kUnableToConnect, kIndentDetail);
        YieldToSync(0);
        return 0;
    }
    YieldToSync(0);
    ShowWaitCursor();
    const BOOL bClientRunning = IsGroupWiseRunning(kClientMajorForRunning);

    // An account that is already open is refreshed and used again. Login, folder paths and the
    // repair of placeholder names are then skipped, since they ran when it was opened.
    if (m_pGWSession->m_pAccount)
        m_pGWSession->m_pAccount->Refresh();
    else
    {
        const CString strLastAccount = GetRegString(kLastAccountKey, CString(), FALSE, HKEY_CURRENT_USER);
        BuildLogin();
        Log(kConnectAs + m_strLoginUserID, kIndentSetting);
        YieldToSync(0);
        if (m_pCancelDlg && m_pCancelDlg->GetSafeHwnd())
            m_pCancelDlg->SetStatus(LoadResString(IDS_ENGINE_CONNECTING) + kEllipsis, NULL);
        BOOL bLoggedIn;
        // The secondary login is taken only if the client is running, a user id is set, and that
        // id differs from the account name stored for the last login. The comparison ignores case,
        // so "USER1" against "user1" goes the primary way, as does an empty user id.
        if (bClientRunning && !m_strLoginUserID.IsEmpty() && m_strLoginUserID.CompareNoCase(strLastAccount) != 0)
        {
            Log(kViaSecondary, kIndentSetting);
            bLoggedIn = m_pGWSession->LoginSecondary(m_strLoginUserID, m_strLoginCommandLine, m_strLoginPassword, 0,
                                                     TRUE, CString());
        }
        else
        {
            Log(kViaPrimary, kIndentSetting);
            bLoggedIn =
                m_pGWSession->LoginPrimary(m_strLoginUserID, m_strLoginCommandLine, m_strLoginPassword, 0, TRUE);
        }
        // A login without an account object counts as failed, because the steps that follow use
        // the account without testing it again.
        if (!bLoggedIn || !m_pGWSession->m_pAccount)
        {
            RestoreCursor();
            YieldToSync(0);
            return 0;
        }
        YieldToSync(0);
        ShowWaitCursor();
        CGWAccount* pAccount = m_pGWSession->m_pAccount;
        pAccount->Refresh();
        const DWORD dwType = SettingsStore::GetConduitType();
        // The paths are fetched before the placeholder repair further down, which replaces the
        // placeholder inside these path texts.
        if (dwType == eConduitTypeContactManager || dwType == eConduitTypeKWGroupWiseClient)
        {
            if (pAccount->GetMailbox())
                pAccount->m_pMailbox->GetPath(pAccount);
            if (pAccount->GetCalendar())
                pAccount->m_pCalendar->GetPath(pAccount);
            if (pAccount->GetWorkFolder())
                pAccount->m_pWorkFolder->GetPath(pAccount);
            if (pAccount->GetCabinet())
                pAccount->m_pCabinet->GetPath(pAccount);
            if (pAccount->GetContactListFolder(FALSE))
                pAccount->m_pContactListFolder->GetPath(pAccount);
        }
        if (bClientRunning)
            RepairPlaceholderNames();
    }
    YieldToSync(0);
    ShowWaitCursor();
    LogAccountDetails();
    ChooseNewItemFolder();

    const DWORD dwType = SettingsStore::GetConduitType();
    if (dwType == eConduitTypeAddressBook)
    {
        // The lists must exist first, because the three readers return without reading when theirs
        // is null. Their results are not looked at: the connection counts as made even if one of
        // the maps could not be read.
        CreateMappingLists();
        ReadAddressBookMap(0);
        ReadAddressBookFieldMap(0);
        ReadAddressMap(0);
    }
    else if (dwType != eConduitTypeKWGroupWiseClient && m_pNewItemFolder)
    {
        m_pNewItemFolder->GetMessages();
        Log(kNewItemFolder + m_pNewItemFolder->m_strName, kIndentSetting);
    }
    YieldToSync(0);
    ShowWaitCursor();
    m_bConnected = 1;
    RestoreCursor();
    YieldToSync(0);
    Log(CString(), kIndentSetting);
    return 1;
}

// An account that GroupWise reports under the placeholder name takes the name of the
// client's first folder list entry.
void CSyncEngine::RepairPlaceholderNames()
{
    CGWAccount* pAccount = m_pGWSession->m_pAccount;
    // Without an owner address, or with a real name in it, there is nothing to repair.
    if (!pAccount->m_pOwnerAddress || pAccount->m_pOwnerAddress->m_strName.CompareNoCase(kPlaceholder) != 0)
        return;
    // The list handle is text that later commands have to repeat. It is given back before the name
    // is tested, so an empty answer does not leave the list open on the GroupWise side.
    const CString strHandle = TokenAnswer("FolderListCreate(All!)");
    const CString strName = TokenAnswer("FolderListGetName(" + strHandle + "; 0; No!)");
    TokenAnswer("FolderListDelete(" + strHandle + ")");
    if (strName.IsEmpty())
        return;
    if (pAccount->m_pRootFolder)
        pAccount->m_pRootFolder->m_strName = strName;
    pAccount->m_pOwnerAddress->m_strName = strName;
    // Fetched now if it is not there yet, since a folder that is null would be passed over by the
    // replacement below.
    if (!pAccount->m_pContactListFolder)
        pAccount->GetContactListFolder(FALSE);
    ReplacePlaceholder(pAccount->m_pCabinet, strName);
    ReplacePlaceholder(pAccount->m_pCalendar, strName);
    ReplacePlaceholder(pAccount->m_pContactListFolder, strName);
    ReplacePlaceholder(pAccount->m_pMailbox, strName);
    ReplacePlaceholder(pAccount->m_pWorkFolder, strName);
}

// Besides logging, this stores the user id, post office path, address, port and API version in the
// settings. It therefore has work to do even when logging is off, and it needs an open account.
void CSyncEngine::LogAccountDetails()
{
    CGWAccount* pAccount = m_pGWSession->m_pAccount;
    // The owner's user id: its address up to the '@'.
    CString strUserID;
    if (pAccount->m_pOwnerAddress)
    {
        strUserID = pAccount->m_pOwnerAddress->m_strSecondText;
        // "user@host" gives "user"; a text without '@' is taken whole.
        int nAt = strUserID.Find('@');
        if (nAt >= 0)
            strUserID = strUserID.Left(nAt);
    }
    Log(kAccountUserID + strUserID, kIndentSetting);
    SettingsStore::SetGWAccountUserID(strUserID);
    Log(kPOPath + pAccount->m_strPostOfficePath, kIndentSetting);
    SettingsStore::SetGWPOPath(pAccount->m_strPostOfficePath);
    Log(kTcpIpAddress + pAccount->m_strTcpIpAddress, kIndentSetting);
    SettingsStore::SetGWIPAddress(pAccount->m_strTcpIpAddress);
    const CString strPort = Number("%lu", pAccount->m_dwTcpIpPort);
    Log(kTcpIpPort + strPort, kIndentSetting);
    SettingsStore::SetGWIPPort(strPort);
    CString strVersion;
    // With a known build number the text reads, for example, "2.0  (1414)". With build 0 the text
    // from the registry takes its place.
    if (m_pGWSession->m_dwClientBuild != 0)
        strVersion.Format(kAPIVersionBuild, (unsigned long)m_pGWSession->m_nAPIMajor,
                          (unsigned long)m_pGWSession->m_nAPIMinor, (unsigned long)m_pGWSession->m_dwClientBuild);
    else
        strVersion.Format(kAPIVersionText, (unsigned long)m_pGWSession->m_nAPIMajor,
                          (unsigned long)m_pGWSession->m_nAPIMinor,
                          (LPCSTR)GetRegString(kClientKey, kBuildNumber, FALSE, HKEY_LOCAL_MACHINE));
    Log(kAPIVersion + strVersion, kIndentSetting);
    SettingsStore::SetGWAPIVersion(strVersion);
    CString strProgram = GetRegString(kAppPathKey, CString(), FALSE, HKEY_LOCAL_MACHINE);
    // The registered application path is tried first and the server registration of the class
    // second. If both are empty, the line is logged without a program and without a date.
    if (strProgram.IsEmpty())
        strProgram = GetRegString(kLocalServerKey, CString(), FALSE, HKEY_CLASSES_ROOT);
    CString strLine = kGrpwiseExe + strProgram;
    COleDateTime dtModified;
    if (!strProgram.IsEmpty() && GetFileModifiedTime(strProgram, dtModified))
        strLine += " (" + FormatDateTime(&dtModified, 0, 0) + ")";
    Log(strLine, kIndentSetting);
}

// Picks the folder for new items by conduit type. The folder belongs to the account, so it is not
// released here, and ResetSessionState merely forgets the pointer. A folder chosen earlier in the
// session is kept.
void CSyncEngine::ChooseNewItemFolder()
{
    CGWAccount* pAccount = m_pGWSession->m_pAccount;
    const DWORD dwType = SettingsStore::GetConduitType();
    if (dwType == eConduitTypeContactManager && pAccount->GetContactListFolder(FALSE))
        m_pNewItemFolder = pAccount->m_pContactListFolder;
    if (m_pNewItemFolder)
        return;
    // The first group of types gets no folder. The contact manager arrives here only if its
    // contact list folder could not be fetched, and then the pointer stays null as well. The
    // second group uses the calendar, and types not listed use the mailbox.
    switch (dwType)
    {
    case eConduitTypeAddressBook:
    case 6:
    case eConduitTypeKWGroupWiseClient:
    case eConduitTypeContactManager:
        break;
    case 2:
    case 3:
    case 4:
    case 11:
    case 12:
    case 13:
        if (pAccount->GetCalendar())
            m_pNewItemFolder = pAccount->m_pCalendar;
        break;
    default:
        if (pAccount->GetMailbox())
            m_pNewItemFolder = pAccount->m_pMailbox;
        break;
    }
}

// Creates just the lists that do not exist yet, so calling it again loses no rows. The 10 is the
// block size in which MFC allocates list nodes, not a limit. The handheld category list is not
// made here; EnsurePDAAddressBookList does that.
void CSyncEngine::CreateMappingLists()
{
    if (!m_pAddressBookMap)
        m_pAddressBookMap = new AddressBookMapList(10);
    if (!m_pAddressMapBooks)
        m_pAddressMapBooks = new AddressBookMapList(10);
    if (!m_pGWAddressBooks)
        m_pGWAddressBooks = new GWAddressBookList(10);
    if (!m_pAddressMap)
        m_pAddressMap = new AddressMapList(10);
    if (!m_pFieldMap)
        m_pFieldMap = new FieldMapList(10);
    if (!m_pGWFieldNames)
        m_pGWFieldNames = new CStringList(10);
    if (!m_pPDAFieldNames)
        m_pPDAFieldNames = new CStringList(10);
    if (!m_pNewAddressCategories)
        m_pNewAddressCategories = new CStringList(10);
}

// ----- Record fields by handheld field index ----------------------------------------------

namespace
{
// Not a row of the field map but a marker above the handheld's range of 0 to 18. IsGWFieldMapped
// accepts it without a row, and the field readers and writers go straight to the work-phone field
// for it.
const int kOfficePhoneIndex = 39;
const int kIndexWorkPhone = 3;
const int kIndexEmailAddress = 7;
const char kEmptyPhoneText[] = "<EMPTY>";
const char kPDAFieldUpdated[] = "PDA Field Updated: Index: %d   \"%s\"";
const char kLinkNotNumber[] = "Warning: %s is not a number: \"%s\"";

// The label of the phone that a handheld field index reads and writes, or -1.
int PhoneLabelOfIndex(int nIndex)
{
    // Index 3 is the first entry of the table, so index 5 reads kLabels[2], the mobile phone. The
    // labels must not be negative, because the callers take a negative result for "not a phone
    // field".
    static const int kLabels[] = {elblWork, elblHome, elblMobile, elblFax, elblEmail};
    return nIndex >= 3 && nIndex <= 7 ? kLabels[nIndex - 3] : -1;
}

// Reads a contact by handheld field index: 0 to 2 are members of their own, 3 to 7 are phone
// entries found by label, and the rest go through Field. An index outside these ranges or a null
// contact gives an empty text.
CString ContactText(const CContactRecord* pContact, int nIndex)
{
    if (!pContact)
        return CString();
    int nLabel = PhoneLabelOfIndex(nIndex);
    if (nLabel >= 0)
        return pContact->GetPhoneByLabel(nLabel);
    switch (nIndex)
    {
    case 0:
        return pContact->m_strLastName;
    case 1:
        return pContact->m_strFirstName;
    case 2:
        return pContact->m_strCompany;
    }
    // 8 to 18: the record's own field numbers.
    const CString* pText = nIndex >= efldAddress && nIndex <= efldNote ? pContact->Field(nIndex) : NULL;
    return pText ? *pText : CString();
}
} // namespace

int CSyncEngine::WorkPhoneIndex(long nEntryKind)
{
    // Resources and groups keep their work phone in the office-phone field.
    return nEntryKind == 2 || nEntryKind == 3 ? kOfficePhoneIndex : kIndexWorkPhone;
}

BOOL CSyncEngine::IsGWFieldMapped(int nIndex) const
{
    if (nIndex == kOfficePhoneIndex)
        return TRUE;
    // The range is tested before FindIndex, since a position past the end would be null and must
    // not reach GetAt.
    if (!m_pFieldMap || nIndex < 0 || nIndex >= m_pFieldMap->GetCount())
        return FALSE;
    const FieldMapEntry* pRow = m_pFieldMap->GetAt(m_pFieldMap->FindIndex(nIndex));
    return pRow->m_bMapped && !pRow->m_strGWField.IsEmpty();
}

// Reads an id or revision stored as text. Blanks around it are ignored and an empty text is 0
// without a warning. "4711" gives 4711, while "12a", "-5" and "4294967296" are logged and give 0,
// which the callers take as no link or no revision.
DWORD CSyncEngine::ParseLinkNumber(const CString& strText, LPCSTR pszField)
{
    CString str = strText;
    str.TrimLeft();
    str.TrimRight();
    if (str.IsEmpty())
        return 0;
    unsigned long long n = 0;
    for (int i = 0; i < str.GetLength(); ++i)
    {
        char c = str[i];
        // The range is tested after each digit, so n is at most 0xFFFFFFFF before the next
        // multiplication and the 64-bit value cannot overflow. The assignment inside the condition
        // runs only for a character that is a digit.
        if (c < '0' || c > '9' || (n = n * 10 + (unsigned)(c - '0')) > 0xFFFFFFFFULL)
        {
            CString strLine;
            strLine.Format(kLinkNotNumber, pszField, (LPCSTR)strText);
            Log(strLine, kIndentDetail);
            return 0;
        }
    }
    return (DWORD)n;
}

CString CSyncEngine::GetPDAFieldValue(const SyncRecordEntry* pEntry, int nIndex)
{
    PacedYield();
    // An unmapped row reads as empty even if the contact has text there. An index beyond the map
    // is not stopped here and goes on to ContactText.
    if (m_pFieldMap && nIndex >= 0 && nIndex < m_pFieldMap->GetCount() &&
        !m_pFieldMap->GetAt(m_pFieldMap->FindIndex(nIndex))->m_bMapped)
        return CString();
    CString str = ContactText(pEntry ? pEntry->m_pContact : NULL, nIndex);
    // The marker text stands for a phone without content. Turned into an empty text, it compares
    // equal to an empty GroupWise field.
    if (str == kEmptyPhoneText)
        str.Empty();
    return str;
}

CString CSyncEngine::GetGWFieldValue(const SyncRecordEntry* pEntry, int nIndex)
{
    return pEntry ? GetGWEntryFieldValue(pEntry->m_pGWBookEntry, nIndex) : CString();
}

CString CSyncEngine::GetGWEntryFieldValue(CGWAddressBookEntry* pEntry, int nIndex)
{
    PacedYield();
    if (!pEntry)
        return CString();
    // The swap comes before the test for a mapping, because for kinds 2 and 3 the work phone does
    // not depend on the field map at all.
    if (nIndex == kIndexWorkPhone)
        nIndex = WorkPhoneIndex(pEntry->m_nObjectKind);
    if (nIndex == kOfficePhoneIndex)
        return pEntry->GetFieldValue(LoadResString(IDS_ENGINE_GW_WORK_PHONE_FIELD));
    if (!IsGWFieldMapped(nIndex))
        return CString();
    return pEntry->GetFieldValue(m_pFieldMap->GetAt(m_pFieldMap->FindIndex(nIndex))->m_strGWField);
}

// Changes the contact record in memory. The log line is written before the contact is tested, so
// it appears also when there is none to change. The result is 0 in each case, and an index without
// a field is ignored.
int CSyncEngine::SetPDAFieldValue(SyncRecordEntry* pEntry, int nIndex, const CString& strText)
{
    CString strLine;
    strLine.Format(kPDAFieldUpdated, nIndex, (LPCSTR)strText);
    Log(strLine, kIndentRecordError);
    CContactRecord* pContact = pEntry ? pEntry->m_pContact : NULL;
    if (!pContact)
        return 0;
    int nLabel = PhoneLabelOfIndex(nIndex);
    if (nLabel >= 0)
        pContact->SetPhoneByLabel(nLabel, strText);
    else if (nIndex == 0)
        pContact->m_strLastName = strText;
    else if (nIndex == 1)
        pContact->m_strFirstName = strText;
    else if (nIndex == 2)
        pContact->m_strCompany = strText;
    else if (nIndex >= efldAddress && nIndex <= efldNote)
        // Index 14 writes the custom field that it reads.
        *pContact->Field(nIndex) = strText;
    return 0;
}

int CSyncEngine::SetGWFieldValue(SyncRecordEntry* pEntry, int nIndex, const CString& strText)
{
    return pEntry ? SetGWEntryFieldValue(pEntry->m_pGWBookEntry, nIndex, strText) : 0;
}

// Writes one handheld field to the GroupWise entry. The e-mail address goes to the entry's own
// address property and the office phone to a fixed field; the others follow the field map, and a
// row without a GroupWise field is left out. The result is 0 in each case.
int CSyncEngine::SetGWEntryFieldValue(CGWAddressBookEntry* pEntry, int nIndex, const CString& strText)
{
    if (!pEntry)
        return 0;
    if (nIndex == kIndexEmailAddress)
    {
        WriteGWEMailAddress(pEntry, strText);
        return 0;
    }
    if (nIndex == kIndexWorkPhone)
        nIndex = WorkPhoneIndex(pEntry->m_nObjectKind);
    if (nIndex == kOfficePhoneIndex)
    {
        WriteGWField(pEntry, LoadResString(IDS_ENGINE_GW_WORK_PHONE_FIELD), strText);
        return 0;
    }
    if (!m_pFieldMap || nIndex < 0 || nIndex >= m_pFieldMap->GetCount())
        return 0;
    const FieldMapEntry* pRow = m_pFieldMap->GetAt(m_pFieldMap->FindIndex(nIndex));
    if (!pRow->m_strGWField.IsEmpty())
        WriteGWField(pEntry, pRow->m_strGWField, strText);
    return 0;
}

// An empty text is always written: a field that reads as empty may be missing, or may
// not have been readable.
void CSyncEngine::WriteGWField(CGWAddressBookEntry* pEntry, LPCSTR pszField, const CString& strText)
{
    if (!strText.IsEmpty() && pEntry->GetFieldValue(pszField) == strText)
        return;
    pEntry->SetFieldValue(pszField, strText);
}

void CSyncEngine::WriteGWDisplayName(CGWAddressBookEntry* pEntry, const CString& strText)
{
    // The comparison counts only if the name could be read; after a failed read the new name is
    // written regardless. WriteGWEMailAddress works the same way for the address.
    if (pEntry->GetStringSlot3() && pEntry->m_strName == strText)
        return;
    pEntry->PutStringSlot4(strText);
}

void CSyncEngine::WriteGWEMailAddress(CGWAddressBookEntry* pEntry, const CString& strText)
{
    if (pEntry->GetStringSlot5() && pEntry->m_strSecondText == strText)
        return;
    pEntry->PutStringSlot6(strText);
}

// ----- GroupWise unlink and read passes ---------------------------------------------------

#include <HSLog.h>

namespace
{
const char kSectionGetBookRecords[] = "Get GroupWise Address Book Records";
const char kSectionGetAddressRecords[] = "Get GroupWise Address Records";
const char kSectionUnlinkBookRecords[] = "Unlink GroupWise Address Book Records";
const char kSectionUnlinkAddressRecords[] = "Unlink GroupWise Address Records";
const char kNothingMapped[] = "Nothing to do - No GroupWise Address Books are mapped to PDA Address categories";
const char kListEmptyOf[] = "Nothing to do - List empty: ";
const char kListEmpty[] = "Nothing to do - List empty";
const char kBookAborted[] = "*** Get GroupWise Address Book Records Aborted ***";
const char kAddressAborted[] = "*** Get GroupWise Address Records Aborted ***";
const char kUnlinkBookAborted[] = "*** Unlink GroupWise Address Book Records Aborted ***";
const char kUnlinkAddressAborted[] = "*** Unlink GroupWise Address Records Aborted ***";
const char kBookSizeExceeded[] = "*** Get GroupWise Address Book Data Aborted: Size Limit Exceeded: %lu  ***";
const char kAddressSizeExceeded[] = "*** Get GroupWise Address Records Aborted: Size Limit Exceeded: %lu  ***";
const char kSizeQuestion[] = "%s\n\n%s: \"%s\"\n%s: %lu\n%s: %lu";
const char kTotalRecords[] = "Total Records: %lu";
const char kNamedTotal[] = "%s - Total Records: %lu";
const char kNamedTotalFound[] = "%s - Total Records Found: %lu";
const char kProgressOf[] = "%s:  %ld of %ld";
const char kEntryAllocation[] = "ERROR: AddressBookEntry memory allocation";
const char kUnableToProcess[] = "Error: Unable to process data from GroupWise";
const char kBookRecordLine[] = "#%05d   ID: %08lu   0x%02X   \"%s\"";
const char kAddressRecordLine[] = "%lu - Record ID: %08lu   0x%02X  \"%s\"";
const char kResetRecordIdFailed[] = "Error: Unable to reset field: PDA Record ID";
const char kResetRevisionFailed[] = "Error: Unable to reset field: PDA Rev Number";
const char kPDAFieldsMissing[] = "Warning: PDA Field definitions do not exist in GroupWise";
const char kMultiSelectName[] = "Multi-Select";
// Reads back through ParseLinkNumber as 0, which means unlinked. It is not an empty text, so
// IsUnlinkedNewEntry does not take an entry that was unlinked on purpose for the remains of an
// interrupted run.
const char kUnlinked[] = "0";
const int kIndentEntry = 2;
const int kIndentEntryDetail = 3;
const long kEntryKindNone = 0;
const long kEntryKindSkippedA = 4;
const long kEntryKindSkippedB = 6;
const long kAddressKindSkipped = 4;

BOOL SkippedEntryKind(long nKind)
{
    return nKind == kEntryKindNone || nKind == kEntryKindSkippedA || nKind == kEntryKindSkippedB;
}

CString Ellipsis(UINT nId)
{
    return LoadResString(nId) + "...";
}

CString ProgressText(const CString& strName, long n, long nCount)
{
    CString str;
    str.Format(kProgressOf, (LPCSTR)strName, n, nCount);
    return str;
}

// Accepts null and clears the pointer, so the passes can call it for all their wrappers at the
// end, whichever of them are still held.
template <typename T>
void DeleteWrapper(T*& p)
{
    if (!p)
        return;
    p->Release();
    delete p;
    p = NULL;
}
} // namespace

BOOL CSyncEngine::PaceDue()
{
    return m_PaceClock.Due();
}

void CSyncEngine::PacedYield()
{
    if (PaceDue())
        YieldToSync(0);
}

// Setting the status line also blanks the progress line, because the dialog gets NULL for it.
// Callers that want both therefore set the status first and the progress after it.
void CSyncEngine::SetStatus(UINT nControl, const CString& strText)
{
    if (!m_pCancelDlg || !m_pCancelDlg->GetSafeHwnd())
        return;
    if (nControl == IDC_SYNC_STATUS)
        m_pCancelDlg->SetStatus(strText, NULL);
    else
        m_pCancelDlg->SetProgress(strText);
}

void CSyncEngine::LogAborted(LPCSTR pszLine)
{
    Log(CString(), kIndentSetting);
    Log(pszLine, kIndentSetting);
}

// Without a window there is no way to cancel, and the answer is FALSE.
BOOL CSyncEngine::Cancelled() const
{
    return m_pCancelDlg && m_pCancelDlg->m_bCancelled;
}

// Loads the field names once per pass, so AddGWRecord does not fetch them from the resources for
// each entry. Both read passes call this before they file their first record.
void CSyncEngine::LoadEntryFieldNames()
{
    m_strGWLastNameField = LoadResString(IDS_ENGINE_GW_LAST_NAME_FIELD);
    m_strGWFirstNameField = LoadResString(IDS_ENGINE_GW_FIRST_NAME_FIELD);
    m_strGWCompanyField = LoadResString(IDS_ENGINE_GW_COMPANY_FIELD);
    m_strGWNameField = LoadResString(IDS_ENGINE_GW_NAME_FIELD);
}

BOOL CSyncEngine::SizeLimitRefused(const CString& strName, DWORD dwCount, UINT nFocus)
{
    const WORD wLimit = SettingsStore::GetLimitItemNumber();
    // A count equal to the limit passes: with a limit of 500, a book of 500 entries is read
    // without asking and one of 501 brings up the question.
    if (!SettingsStore::GetLimitItems() || dwCount <= wLimit)
        return FALSE;
    CString strText;
    strText.Format(kSizeQuestion, (LPCSTR)LoadResString(IDS_ENGINE_SIZE_LIMIT),
                   (LPCSTR)LoadResString(IDS_ENGINE_BOOK_LABEL), (LPCSTR)strName,
                   (LPCSTR)LoadResString(IDS_ENGINE_ENTRY_COUNT), (unsigned long)dwCount,
                   (LPCSTR)LoadResString(IDS_ENGINE_ITEM_LIMIT), (unsigned long)wLimit);
    // Only an explicit Yes goes on; whatever else the box returns counts as refusal.
    return ConduitMessageBox(strText, MB_YESNO | MB_ICONINFORMATION | nFocus, NULL, kMessageSeconds, 0, IDNO,
                             NULL, NULL) != IDYES;
}

const char kNewEntryDisplayName[] = "<TEMP DN>";

// Both signs are needed. An entry that still has the temporary name but already carries a record
// id is linked and is read like the others.
BOOL CSyncEngine::IsUnlinkedNewEntry(CGWAddressBookEntry* pEntry)
{
    pEntry->GetStringSlot3();
    return pEntry->m_strName == kNewEntryDisplayName && pEntry->GetFieldValue(kFieldPDARecordID).IsEmpty();
}

void CSyncEngine::RemoveUnlinkedNewEntries(CPtrArray& entries)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    {
        // The array holds wrappers whose m_strBookName the read pass has filled in for the log
        // line below. They are released here, and the array is emptied so that no deleted pointer
        // stays in it.
        CGWAddressBookEntry* pEntry = static_cast<CGWAddressBookEntry*>(entries[i]);
        // An entry that GroupWise no longer finds counts as removed, because the aim is reached
        // either way.
        const BOOL bGone = pEntry->InvokeSlot13() || GWLastCallNotFound();
        Log(CString(bGone ? kUnlinkedNewEntryRemoved : kUnlinkedNewEntryKept) + pEntry->m_strBookName, kIndentEntry);
        DeleteWrapper(pEntry);
    }
    entries.RemoveAll();
}

// Builds the GroupWise record of an entry, which it takes over, and files it. 1 when the
// record cannot be made (the entry is then deleted too).
int CSyncEngine::AddGWRecord(CGWAddressBook* pBook, CGWAddressBookEntry* pEntry, const CString& strCategory,
                             const CString& strBookName, CGWAddressBook* pMappedBook, long nNumber,
                             BOOL bAddressMode)
{
    SyncRecordEntry* pRecord = NULL;
    try
    {
        // Once this has succeeded, the entry belongs to the record. Before that it is still this
        // method's to delete, as the handler does.
        pRecord = new SyncRecordEntry(m_bActive, esrcGWAddressBookEntry, m_nDataType, pEntry, pMappedBook);
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        DeleteWrapper(pEntry);
        return 1;
    }
    pEntry->m_strBookName = pBook->m_strName;
    pEntry->GetStringSlot3();
    pRecord->m_strCategory = strCategory;
    pRecord->m_strBookName = strBookName;

    const CString strRevision = pEntry->GetFieldValue(kFieldPDARevisionNumber);
    if (!strRevision.IsEmpty())
        pRecord->m_dwRevision = ParseLinkNumber(strRevision, kFieldPDARevisionNumber);
    pEntry->m_nChangeCount = 0;
    pEntry->GetSlot18();
    const DWORD dwChanges = (DWORD)pEntry->m_nChangeCount;
    // A stored revision above the entry's present change count, say 12 against 5, is lowered to 5,
    // so the record does not claim to have seen changes that the entry has not had.
    if (pRecord->m_dwRevision > dwChanges)
        pRecord->m_dwRevision = dwChanges;
    const CString strRecordId = pEntry->GetFieldValue(kFieldPDARecordID);
    // A linked entry counts as modified when its change count has passed the stored revision:
    // revision 5 with count 7 is modified, 7 with 7 is not. An entry without a stored id is new
    // and counts as modified. After an unlink both fields hold "0", so a change count of 1 is
    // enough.
    if (!strRecordId.IsEmpty())
    {
        pRecord->m_dwRecordId = ParseLinkNumber(strRecordId, kFieldPDARecordID);
        if (dwChanges > pRecord->m_dwRevision)
            pRecord->m_dwRawAttributes |= eattrModified;
    }
    else
        pRecord->m_dwRawAttributes |= eattrModified;
    // When data goes from the handheld to the PC only, changes on the GroupWise side must not be
    // carried over, so the attributes are emptied. A full resync drops the id instead and marks
    // the entry as changed, which makes it be matched by its names again.
    if (m_nDirection == esyncPDAtoPC)
        pRecord->m_dwRawAttributes = 0;
    else if (SettingsStore::GetResyncAllGW())
    {
        pRecord->m_dwRecordId = 0;
        pRecord->m_dwRawAttributes |= eattrModified;
    }

    if (SettingsStore::GetEnableLogging())
    {
        CString strLine;
        strLine.Format(bAddressMode ? kAddressRecordLine : kBookRecordLine, nNumber,
                       (unsigned long)pRecord->m_dwRecordId, (unsigned)pRecord->m_dwRawAttributes,
                       (LPCSTR)pEntry->m_strName);
        Log(strLine, kIndentEntry);
    }

    // The names used for pairing depend on the entry's kind. Kind 1 has last name, first name and
    // company; kind 2 has just an organization and kind 3 just a last name, both taken from the
    // name field. Other kinds leave the three texts empty, and the name tests then go by the
    // display name.
    switch (pEntry->m_nObjectKind)
    {
    case 1:
        pRecord->m_strLastName = pEntry->GetFieldValue(m_strGWLastNameField);
        pRecord->m_strFirstName = pEntry->GetFieldValue(m_strGWFirstNameField);
        pRecord->m_strOrganization = pEntry->GetFieldValue(m_strGWCompanyField);
        break;
    case 2:
        pRecord->m_strOrganization = pEntry->GetFieldValue(m_strGWNameField);
        break;
    case 3:
        pRecord->m_strLastName = pEntry->GetFieldValue(m_strGWNameField);
        break;
    }
    const DWORD dwStoredId = pRecord->m_dwRecordId;
    // A record that cannot be filed is deleted, but this does not end the pass: the result is 0
    // and the caller goes on with the next entry.
    if (AddRecordId(pRecord))
    {
        delete pRecord;
        return 0;
    }
    // An entry unlinked because another one carries its id is read as new: changed.
    if (dwStoredId != 0 && pRecord->m_dwRecordId == 0 && m_nDirection != esyncPDAtoPC)
        pRecord->m_dwRawAttributes |= eattrModified;
    return 0;
}

// The book of a map row, opened on first use and kept in the row and in the engine's list
// of opened books. FALSE when GroupWise cannot give it.
int CSyncEngine::OpenMappedBook(AddressBookMapEntry* pRow, CGWAddressBook** ppBook)
{
    *ppBook = pRow->m_pOwner;
    // The pointer handed out here is borrowed. Callers must not release it, since the row and the
    // engine's list still refer to it.
    if (*ppBook)
        return TRUE;
    CGWAccount* pAccount = m_pGWSession ? m_pGWSession->m_pAccount : NULL;
    CGWAddressBook* pBook = NULL;
    if (!pAccount || !pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks || !MakeNew(pBook))
        return FALSE;
    if (!pAccount->m_pAddressBooks->ItemByName(pRow->m_strGWAddressBook, &pBook))
    {
        ReleaseBook(pBook);
        return FALSE;
    }
    if (!m_pGWAddressBooks)
        m_pGWAddressBooks = new GWAddressBookList(10);
    // The engine's list owns the wrapper and the row keeps a plain pointer. ReleaseOpenedBooks
    // relies on this when it frees the first and clears the second. Two rows that name the same
    // book get a wrapper each.
    m_pGWAddressBooks->AddTail(pBook);
    pRow->m_pOwner = pBook;
    *ppBook = pBook;
    return TRUE;
}

// Reads the entries of the mapped books into the GroupWise record map. Returns 0 when the books
// were gone through or nothing is mapped, and 1 when the pass ended early through cancelling, the
// size limit, a book that cannot be opened or lack of memory. Records filed before that stay in
// the map.
int CSyncEngine::GetGWAddressBookRecords()
{
    int nResult = 1;
    LogSection(kSectionGetBookRecords);
    ClearRecordMap(erecmapGWEntries);
    LoadEntryFieldNames();
    SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_READING));
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    if (m_nMappedBooks == 0 || !m_pAddressBookMap)
    {
        Log(kNothingMapped, kIndentDetail);
        Log(CString(), kIndentSetting);
        return 0;
    }
    CGWAddressBookEntry* pEntry = NULL;
    BOOL bEnded = FALSE;
    for (POSITION pos = m_pAddressBookMap->GetHeadPosition(); pos && !bEnded;)
    {
        AddressBookMapEntry* pRow = m_pAddressBookMap->GetNext(pos);
        YieldToSync(0);
        if (Cancelled())
        {
            LogAborted(kBookAborted);
            bEnded = TRUE;
            break;
        }
        SetStatus(IDC_SYNC_PROGRESS, CString());
        if (!pRow || pRow->m_strGWAddressBook.IsEmpty())
            continue;
        SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_READING));
        CGWAddressBook* pBook = NULL;
        if (!OpenMappedBook(pRow, &pBook))
        {
            bEnded = TRUE;
            break;
        }
        pBook->GetLongSlot6();
        // A row whose book has kind 0 or gives no entries is passed over; this does not count as
        // an early end.
        if (pBook->m_nBookKind == kBookKindNone)
            continue;
        if (pBook->m_nBookKind == kBookKindPersonal)
            EnsurePDAFields(pBook);
        if (!pBook->m_pEntries)
            pBook->GetEntries();
        if (!pBook->m_pEntries)
            continue;
        // The count is taken once. Leftover entries are removed after the loop, so the positions
        // from 1 to nCount keep their meaning while it runs.
        const long nCount = pBook->m_pEntries->m_nCount;
        if (nCount == 0)
        {
            Log(kListEmptyOf + pBook->m_strName, kIndentDetail);
            continue;
        }
        if (SizeLimitRefused(pBook->m_strName, (DWORD)nCount, MB_DEFBUTTON2))
        {
            Log(CString(), kIndentSetting);
            Log(Number(kBookSizeExceeded, (DWORD)nCount), kIndentDetail);
            bEnded = TRUE;
            break;
        }
        YieldToSync(0);
        Log(Number(kTotalRecords, (DWORD)nCount), kIndentDetail);
        Log(pBook->m_strName, kIndentDetail);
        ShowWaitCursor();
        CPtrArray unlinked;
        for (long n = 1; n <= nCount; ++n)
        {
            if (PaceDue())
                SetStatus(IDC_SYNC_PROGRESS, ProgressText(pBook->m_strName, n, nCount));
            if (!MakeNew(pEntry))
            {
                Log(kEntryAllocation, kIndentEntry);
                bEnded = TRUE;
                break;
            }
            // A position that cannot be read is skipped, and the remaining entries are still
            // taken.
            if (!pBook->m_pEntries->Item(n, &pEntry))
            {
                DeleteWrapper(pEntry);
                continue;
            }
            pEntry->GetLongSlot9();
            if (SkippedEntryKind(pEntry->m_nObjectKind))
            {
                DeleteWrapper(pEntry);
                continue;
            }
            if (IsUnlinkedNewEntry(pEntry))
            {
                // Removed after the walk, which goes by position.
                pEntry->m_strBookName = pBook->m_strName;
                // The array takes the wrapper over. Clearing pEntry keeps the cleanup at the end
                // of the pass from freeing it a second time.
                unlinked.Add(pEntry);
                pEntry = NULL;
                continue;
            }
            // The entry is given away before the call, because AddGWRecord disposes of it on
            // failure as well. If pEntry still pointed at it, the cleanup at the end would free it
            // again.
            CGWAddressBookEntry* pTaken = pEntry;
            pEntry = NULL;
            if (AddGWRecord(pBook, pTaken, pRow->m_strPDACategory, pRow->m_strGWAddressBook, pBook, n, FALSE))
            {
                bEnded = TRUE;
                break;
            }
        }
        // Reached also when the loop broke off, so the wrappers collected so far are freed.
        RemoveUnlinkedNewEntries(unlinked);
    }
    if (!bEnded)
        nResult = 0;
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    DeleteWrapper(pEntry);
    RestoreCursor();
    if (nResult)
        HsLogAddEntry(kUnableToProcess, HSLOG_ACT_TEXT, 0);
    Log(CString(), kIndentSetting);
    return nResult;
}

// The book of an "Address Map" entry: the wrapper of the previous entry's book is
// looked up again, or a new one made for another book; its entries are listed.
int CSyncEngine::OpenAddressMapBook(const AddressMapEntry* pMapEntry, CGWAddressBook*& pBook,
                                    CString& strPreviousBook)
{
    // A run of entries from one book shares a wrapper, though the book is looked up anew each
    // time. Lack of memory gives eopenFailed, which ends the caller's pass, while a book that is
    // not found just costs that entry.
    if (!pBook || pMapEntry->m_strGWAddressBook.CompareNoCase(strPreviousBook) != 0)
    {
        DeleteWrapper(pBook);
        if (!MakeNew(pBook))
            return eopenFailed;
    }
    CGWAccount* pAccount = m_pGWSession ? m_pGWSession->m_pAccount : NULL;
    if (!pAccount || !pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks ||
        !pAccount->m_pAddressBooks->ItemByName(pMapEntry->m_strGWAddressBook, &pBook))
    {
        // Clearing both the wrapper and the remembered name makes the next entry start with a new
        // wrapper, even if it names the same book.
        DeleteWrapper(pBook);
        strPreviousBook.Empty();
        return eopenNotFound;
    }
    strPreviousBook = pMapEntry->m_strGWAddressBook;
    if (!pBook->m_pEntries)
        pBook->GetEntries();
    return eopenOpened;
}

// Reads the individually chosen addresses instead of whole books. For each entry of the address
// map it opens the book, searches for the address and files the matching entries. The result is 0
// after a complete pass or with an empty map, and 1 when the pass was refused or ended early.
int CSyncEngine::GetGWAddressRecords()
{
    int nResult = 1;
    YieldToSync(0);
    LogSection(kSectionGetAddressRecords);
    ClearRecordMap(erecmapGWEntries);
    LoadEntryFieldNames();
    if (!m_pAddressMap || m_pAddressMap->IsEmpty())
    {
        Log(kListEmptyOf, kIndentDetail);
        return 0;
    }
    YieldToSync(0);
    const long nCount = (long)m_pAddressMap->GetCount();
    // The limit is applied to the number of chosen entries, not to the addresses found for them.
    if (SizeLimitRefused(kMultiSelectName, (DWORD)nCount, MB_DEFBUTTON1))
    {
        Log(CString(), kIndentSetting);
        Log(Number(kAddressSizeExceeded, (DWORD)nCount), kIndentDetail);
        return 1;
    }
    SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_READING));
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    CString strLine;
    strLine.Format(kNamedTotal, kMultiSelectName, (unsigned long)nCount);
    Log(strLine, kIndentDetail);

    CGWAddressBook* pBook = NULL;
    CGWAddresses* pFound = NULL;
    CGWAddress* pAddress = NULL;
    CGWAddressBookEntry* pEntry = NULL;
    CString strPreviousBook;
    BOOL bEnded = FALSE;
    long nNumber = 0;
    for (POSITION pos = m_pAddressMap->GetHeadPosition(); pos && !bEnded;)
    {
        const AddressMapEntry* pMapEntry = m_pAddressMap->GetNext(pos);
        ++nNumber;
        YieldToSync(0);
        if (Cancelled())
        {
            LogAborted(kAddressAborted);
            bEnded = TRUE;
            break;
        }
        SetStatus(IDC_SYNC_PROGRESS, CString());
        if (!pMapEntry || pMapEntry->m_strGWAddressBook.IsEmpty())
            continue;
        SetStatus(IDC_SYNC_PROGRESS, ProgressText(pMapEntry->m_strGWAddressBook, nNumber, nCount));
        const int nOpened = OpenAddressMapBook(pMapEntry, pBook, strPreviousBook);
        if (nOpened == eopenFailed)
        {
            bEnded = TRUE;
            break;
        }
        if (nOpened == eopenNotFound)
            continue;
        // A failed search ends the pass. An entry that was searched and gave nothing has a count
        // of 0 and simply passes the loop below.
        if (!pBook->m_pEntries || !FindAddressMapEntries(pBook->m_pEntries, pMapEntry, TRUE, &pFound))
        {
            bEnded = TRUE;
            break;
        }
        for (long k = 1; k <= pFound->m_nCount; ++k)
        {
            YieldToSync(0);
            if (!MakeNew(pAddress) || !pFound->Item(k, &pAddress))
            {
                bEnded = TRUE;
                break;
            }
            pAddress->GetLongSlot9();
            if (pAddress->m_nObjectKind == kAddressKindSkipped)
            {
                DeleteWrapper(pAddress);
                continue;
            }
            if (!MakeNew(pEntry))
            {
                Log(kEntryAllocation, kIndentDetail);
                bEnded = TRUE;
                break;
            }
            // The search gives addresses, while the link fields belong to book entries, so each
            // address is traced back to its entry. One without an entry is skipped.
            if (!pBook->m_pEntries->ItemByAddress(pAddress, &pEntry))
            {
                DeleteWrapper(pEntry);
                DeleteWrapper(pAddress);
                continue;
            }
            pEntry->GetLongSlot9();
            if (SkippedEntryKind(pEntry->m_nObjectKind))
            {
                DeleteWrapper(pEntry);
                DeleteWrapper(pAddress);
                continue;
            }
            pEntry->GetStringSlot3();
            pEntry->GetStringSlot5();
            CGWAddressBookEntry* pTaken = pEntry;
            pEntry = NULL;
            // The mapped book is passed as NULL because pBook is freed by this pass, and the
            // record would be left with a dead pointer. The number k - 1 is used for the log line
            // alone.
            if (AddGWRecord(pBook, pTaken, pMapEntry->m_strPDAAddressBook, pMapEntry->m_strGWAddressBook, NULL,
                            k - 1, TRUE))
            {
                bEnded = TRUE;
                break;
            }
            YieldToSync(0);
            DeleteWrapper(pAddress);
        }
        DeleteWrapper(pFound);
    }
    if (!bEnded)
        nResult = 0;
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    // A loop that broke off can leave any of these wrappers behind; the ones already handed over
    // or freed are null and are passed over.
    DeleteWrapper(pEntry);
    DeleteWrapper(pAddress);
    DeleteWrapper(pBook);
    DeleteWrapper(pFound);
    if (nResult)
        HsLogAddEntry(kUnableToProcess, HSLOG_ACT_TEXT, 0);
    Log(CString(), kIndentSetting);
    return nResult;
}

// Marks an entry as unlinked. The second field is reset even if the first one failed, and a
// failure is logged without stopping the pass.
void CSyncEngine::ResetLinkFields(CGWAddressBookEntry* pEntry)
{
    if (!pEntry->SetFieldValue(kFieldPDARecordID, kUnlinked))
        Log(kResetRecordIdFailed, kIndentEntryDetail);
    if (!pEntry->SetFieldValue(kFieldPDARevisionNumber, kUnlinked))
        Log(kResetRevisionFailed, kIndentEntryDetail);
}

// Unlinking resets link fields: only an explicit Yes goes on (a countdown answers No).
static BOOL UnlinkConfirmed()
{
    return ConduitMessageBox(LoadResString(IDS_ENGINE_UNLINK_QUESTION), MB_YESNO | MB_ICONQUESTION, NULL,
                             kMessageSeconds, 0, IDOK, NULL, NULL, TRUE) == IDYES;
}

int CSyncEngine::UnlinkGWAddressBookRecords(int)
{
    if (!UnlinkConfirmed())
        return 0;
    LogSection(kSectionUnlinkBookRecords);
    // Records read earlier still carry the old ids, so they are dropped before the fields on the
    // GroupWise side are reset.
    ClearRecordMap(erecmapGWEntries);
    if (SettingsStore::GetPDAFieldsMissing() == 1)
    {
        Log(kPDAFieldsMissing, kIndentDetail);
        Log(CString(), kIndentSetting);
        return 0;
    }
    SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_READING));
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    // Without a map the loop below does not start, and the pass ends through the common closing
    // lines.
    BOOL bEnded = !m_pAddressBookMap;
    for (POSITION pos = m_pAddressBookMap ? m_pAddressBookMap->GetHeadPosition() : NULL; pos && !bEnded;)
    {
        AddressBookMapEntry* pRow = m_pAddressBookMap->GetNext(pos);
        if (Cancelled())
        {
            LogAborted(kUnlinkBookAborted);
            break;
        }
        SetStatus(IDC_SYNC_PROGRESS, CString());
        if (!pRow || pRow->m_strGWAddressBook.IsEmpty())
            continue;
        SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_READING));
        CGWAddressBook* pBook = NULL;
        if (!OpenMappedBook(pRow, &pBook))
            break;
        pBook->GetLongSlot6();
        if (pBook->m_nBookKind == kBookKindNone)
            continue;
        if (pBook->m_nBookKind == kBookKindPersonal)
            EnsurePDAFields(pBook);
        if (!pBook->m_pEntries)
            pBook->GetEntries();
        if (!pBook->m_pEntries)
            continue;
        const long nCount = pBook->m_pEntries->m_nCount;
        if (nCount == 0)
        {
            Log(kListEmpty, kIndentEntry);
            break;
        }
        SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_COMPARING));
        SetStatus(IDC_SYNC_PROGRESS, CString());
        CString strLine;
        strLine.Format(kNamedTotal, (LPCSTR)pBook->m_strName, (unsigned long)nCount);
        Log(strLine, kIndentEntry);
        for (long n = 1; n <= nCount; ++n)
        {
            const CString strProgress = ProgressText(pBook->m_strName, n, nCount);
            Log(strProgress, kIndentEntryDetail);
            SetStatus(IDC_SYNC_PROGRESS, strProgress);
            ShowWaitCursor();
            CGWAddressBookEntry* pEntry = NULL;
            if (!MakeNew(pEntry))
            {
                Log(kEntryAllocation, kIndentEntry);
                bEnded = TRUE;
                break;
            }
            // An entry that cannot be read keeps its link fields, and the loop goes on with the
            // next position.
            if (pBook->m_pEntries->Item(n, &pEntry))
                ResetLinkFields(pEntry);
            DeleteWrapper(pEntry);
        }
    }
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    RestoreCursor();
    Log(CString(), kIndentSetting);
    return 0;
}

// Does for the chosen addresses what UnlinkGWAddressBookRecords does for whole mapped books. The
// result is 0 in each case, so the caller cannot tell a refused or cancelled run from a finished
// one.
int CSyncEngine::UnlinkGWAddressRecords(int)
{
    if (!UnlinkConfirmed())
        return 0;
    LogSection(kSectionUnlinkAddressRecords);
    ClearRecordMap(erecmapGWEntries);
    if (SettingsStore::GetPDAFieldsMissing() == 1)
    {
        Log(kPDAFieldsMissing, kIndentDetail);
        Log(CString(), kIndentSetting);
        return 0;
    }
    SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_READING));
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    const long nCount = m_pAddressMap ? (long)m_pAddressMap->GetCount() : 0;
    CString strLine;
    strLine.Format(kNamedTotal, kMultiSelectName, (unsigned long)nCount);
    Log(strLine, kIndentEntry);
    CGWAddressBook* pBook = NULL;
    CGWAddresses* pFound = NULL;
    CGWAddress* pAddress = NULL;
    CGWAddressBookEntry* pEntry = NULL;
    CString strPreviousBook;
    BOOL bEnded = FALSE;
    long nNumber = 0;
    for (POSITION pos = m_pAddressMap ? m_pAddressMap->GetHeadPosition() : NULL; pos && !bEnded;)
    {
        const AddressMapEntry* pMapEntry = m_pAddressMap->GetNext(pos);
        ++nNumber;
        YieldToSync(0);
        if (Cancelled())
        {
            LogAborted(kUnlinkAddressAborted);
            break;
        }
        SetStatus(IDC_SYNC_PROGRESS, CString());
        if (!pMapEntry || pMapEntry->m_strGWAddressBook.IsEmpty())
            continue;
        SetStatus(IDC_SYNC_PROGRESS, ProgressText(pMapEntry->m_strGWAddressBook, nNumber, nCount));
        const int nOpened = OpenAddressMapBook(pMapEntry, pBook, strPreviousBook);
        if (nOpened == eopenFailed)
            break;
        if (nOpened == eopenNotFound)
            continue;
        // Searches by display name and e-mail address alone; the FALSE leaves the stored record id
        // out of the search.
        if (!pBook->m_pEntries || !FindAddressMapEntries(pBook->m_pEntries, pMapEntry, FALSE, &pFound))
            break;
        strLine.Format(kNamedTotalFound, (LPCSTR)pBook->m_strName, (unsigned long)pFound->m_nCount);
        Log(strLine, kIndentEntry);
        for (long k = 1; k <= pFound->m_nCount && !bEnded; ++k)
        {
            SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_COMPARING));
            SetStatus(IDC_SYNC_PROGRESS, CString());
            if (!MakeNew(pAddress) || !pFound->Item(k, &pAddress))
            {
                bEnded = TRUE;
                break;
            }
            pAddress->GetLongSlot9();
            // An address of the skipped kind is left untouched; its wrapper is freed below
            // together with the others.
            if (pAddress->m_nObjectKind != kAddressKindSkipped)
            {
                if (!MakeNew(pEntry))
                {
                    Log(kEntryAllocation, kIndentEntry);
                    bEnded = TRUE;
                    break;
                }
                if (pBook->m_pEntries->ItemByAddress(pAddress, &pEntry))
                {
                    YieldToSync(0);
                    pEntry->GetStringSlot3();
                    Log(pEntry->m_strName, kIndentEntryDetail);
                    ResetLinkFields(pEntry);
                }
                DeleteWrapper(pEntry);
            }
            DeleteWrapper(pAddress);
        }
        DeleteWrapper(pFound);
    }
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    DeleteWrapper(pEntry);
    DeleteWrapper(pAddress);
    DeleteWrapper(pBook);
    DeleteWrapper(pFound);
    Log(CString(), kIndentSetting);
    return 0;
}

// Renames the first entry with the old display name, compared without case, and returns 1 if there
// is none. The change is made in memory; WriteAddressMap is what stores it. The list is ordered by
// book name, so its order stays right.
int CSyncEngine::RenameAddressMapEntry(const CString& strNewName, const CString& strOldName)
{
    if (strOldName.IsEmpty() || !m_pAddressMap)
        return 1;
    for (POSITION pos = m_pAddressMap->GetHeadPosition(); pos;)
    {
        YieldToSync(0);
        AddressMapEntry* pEntry = m_pAddressMap->GetNext(pos);
        if (pEntry->m_strDisplayName.CompareNoCase(strOldName) == 0)
        {
            pEntry->m_strDisplayName = strNewName;
            return 0;
        }
    }
    return 1;
}

// ----- Record comparison ------------------------------------------------------------------

namespace
{
const char kSectionComparePDA[] = "Compare PDA Records";
const char kSectionCompareGW[] = "Compare GroupWise Address Records";
const char kComparePDAAborted[] = "*** Compare PDA Address Book Records Aborted ***";
const char kCompareGWAborted[] = "*** Compare GroupWise Address Book Records Aborted ***";
const char kComparePDAStepAborted[] = "*** Compare GW Address Book Records Aborted ***";
const char kCompareGWStepAborted[] = "*** Compare GroupWise Address Records Aborted ***";
const char kPDARecordLine[] = "#%05d   ID: %08lu   0x%02X   \"%s\" - \"%s\" - \"%s\"";
const char kGWRecordLine[] = "#%05d   ID: %08lu   0x%02X   \"%s\" - \"%s\" - \"%s\" (\"%s\")";
const char kPDARelationship[] = "Relationship: #%05d   ID: %08lu   0x%02X   \"%s\"";
const char kGWRelationship[] =
    "Relationship: #%05d   ID: %08lu   0x%02X (0x%02X)   \"%s\" - \"%s\"   (\"%s\" - \"%s\")";
const char kFieldConflict[] = "Conflict:   ID: %08lu   Index: %d   GW: \"%s\"     PDA: \"%s\"";
const char kProgressCount[] = "%ld of %ld";
const int kIndentRelationship = 2;

// A record counts as deleted when it has the deleted bit, or when it is both modified and
// archived. Archived alone does not count. The second case also passes IsModifiedBits, so the
// compare passes ask about deletion first.
BOOL IsDeletedBits(DWORD dw)
{
    return (dw & eattrDeleted) != 0 || (dw & (eattrModified | eattrArchived)) == (eattrModified | eattrArchived);
}

BOOL IsModifiedBits(DWORD dw)
{
    return (dw & eattrModified) != 0;
}

BOOL SameText(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

CString DisplayNameOf(const SyncRecordEntry* pGW)
{
    return pGW->m_pGWBookEntry ? pGW->m_pGWBookEntry->m_strName : CString();
}

// Indexes that an entry of kind 2 or 3 compares.
BOOL ComparedIndex(long nKind, int nIndex)
{
    // The numbers are handheld field indexes as ContactText reads them, for example 2 for the
    // company and 3 for the work phone. A kind other than 2 gets the second table, so callers have
    // to make sure the kind is 2 or 3 beforehand.
    static const int kResourceIndexes[] = {2, 3, 6, 8, 9, 10, 11, 12, 18};
    static const int kGroupIndexes[] = {0, 3, 7, 18};
    const int* p = nKind == 2 ? kResourceIndexes : kGroupIndexes;
    size_t n = nKind == 2 ? _countof(kResourceIndexes) : _countof(kGroupIndexes);
    for (size_t i = 0; i < n; ++i)
        if (p[i] == nIndex)
            return TRUE;
    return FALSE;
}
} // namespace

// Gives 0 for a record without a book entry. CompareField then treats it like an ordinary person's
// entry, though its fields read as empty.
long CSyncEngine::EntryKind(const SyncRecordEntry* pGW) const
{
    return pGW && pGW->m_pGWBookEntry ? pGW->m_pGWBookEntry->m_nObjectKind : 0;
}

BOOL CSyncEngine::CarriesField(long nKind, int nIndex)
{
    return nKind == 2 || nKind == 3 ? ComparedIndex(nKind, nIndex) : TRUE;
}

// Pairs of a book that is not the user's own are not put to the rule when set so. In the
// address-record mode the records carry no book and count as the user's own.
BOOL CSyncEngine::IgnoredSystemBook(const SyncRecordEntry* pGW) const
{
    return SettingsStore::GetConflictIgnoreSystemAB() && pGW->m_pGWAddressBook &&
           pGW->m_pGWAddressBook->m_nBookKind != kBookKindPersonal;
}

// Decides whether two records without a common id are the same contact. Category and book must
// agree first, then the names, then the company. A company that is empty on one side does not
// stand in the way. This makes the test looser than PassesGWNameTest.
BOOL CSyncEngine::PassesPDANameTest(const SyncRecordEntry* pGW, const SyncRecordEntry* pPDA)
{
    const CContactRecord* pContact = pPDA->m_pContact;
    if (!pContact || !SameText(pGW->m_strCategory, pPDA->m_strCategory) ||
        !SameText(pGW->m_strBookName, pPDA->m_strBookName))
        return FALSE;
    const CString strDisplay = DisplayNameOf(pGW);
    // An entry without last and first name is judged by its display name, which may equal either
    // the contact's formatted name or its company. "Front Desk" thus matches a contact whose
    // company is "Front Desk".
    if (pGW->m_strLastName.IsEmpty() && pGW->m_strFirstName.IsEmpty())
    {
        if (!SameText(FormatDisplayName(pContact->m_strFirstName, pContact->m_strLastName), strDisplay) &&
            !SameText(pContact->m_strCompany, strDisplay))
            return FALSE;
    }
    else if (EntryKind(pGW) != 2 && (!SameText(pGW->m_strLastName, pContact->m_strLastName) ||
                                     !SameText(pGW->m_strFirstName, pContact->m_strFirstName)))
        return FALSE;
    return SameText(pGW->m_strOrganization, pContact->m_strCompany) || pGW->m_strOrganization.IsEmpty() ||
           pContact->m_strCompany.IsEmpty();
}

// The test used when the search starts from the GroupWise side. The company has to be equal, so an
// empty one matches only another empty one, and a display name is compared with the contact's
// formatted name but not with its company. For kind 2 the company alone decides.
BOOL CSyncEngine::PassesGWNameTest(const SyncRecordEntry* pGW, const SyncRecordEntry* pPDA)
{
    const CContactRecord* pContact = pPDA->m_pContact;
    if (!pContact || !SameText(pGW->m_strCategory, pPDA->m_strCategory) ||
        !SameText(pGW->m_strBookName, pPDA->m_strBookName))
        return FALSE;
    if (EntryKind(pGW) != 2)
    {
        if (pGW->m_strLastName.IsEmpty() && pGW->m_strFirstName.IsEmpty())
        {
            if (!SameText(FormatDisplayName(pContact->m_strFirstName, pContact->m_strLastName), DisplayNameOf(pGW)))
                return FALSE;
        }
        else if (!SameText(pGW->m_strLastName, pContact->m_strLastName) ||
                 !SameText(pGW->m_strFirstName, pContact->m_strFirstName))
            return FALSE;
    }
    return SameText(pGW->m_strOrganization, pContact->m_strCompany);
}

// Returns 1 if the field differs and logs both texts. Case is ignored, so "Main St" and "MAIN ST"
// are the same. Fields that the entry's kind does not compare count as equal.
int CSyncEngine::CompareField(SyncRecordEntry* pGW, SyncRecordEntry* pPDA, int nIndex)
{
    PacedYield();
    // An unmapped row reads as empty on the handheld side; it never differs, also where
    // the GroupWise side would take the display name.
    if (m_pFieldMap && nIndex >= 0 && nIndex < m_pFieldMap->GetCount() &&
        !m_pFieldMap->GetAt(m_pFieldMap->FindIndex(nIndex))->m_bMapped)
        return 0;
    const long nKind = EntryKind(pGW);
    CString strGW;
    if (nKind == 2 || nKind == 3)
    {
        if (!ComparedIndex(nKind, nIndex))
            return 0;
        // For kind 2 the handheld company, and for kind 3 the handheld last name, is set against
        // the display name rather than a mapped field.
        if ((nKind == 2 && nIndex == 2) || (nKind == 3 && nIndex == 0))
            strGW = DisplayNameOf(pGW);
        else
            strGW = GetGWFieldValue(pGW, nIndex == kIndexWorkPhone ? kOfficePhoneIndex : nIndex);
    }
    else if (nKind == 5 || nKind > 6)
        strGW.Empty();
    else
    {
        strGW = GetGWFieldValue(pGW, nIndex);
        // An entry with no last name is compared by its display name. The test for an unmapped row
        // above has to come before this, or an unmapped last name would be reported as a
        // difference.
        if (nIndex == 0 && strGW.IsEmpty())
            strGW = DisplayNameOf(pGW);
    }
    const CString strPDA = GetPDAFieldValue(pPDA, nIndex);
    if (SameText(strGW, strPDA))
        return 0;
    CString strLine;
    strLine.Format(kFieldConflict, (unsigned long)pPDA->m_dwRecordId, nIndex, (LPCSTR)strGW, (LPCSTR)strPDA);
    Log(strLine, kIndentRelationship);
    return 1;
}

// Stops at the first difference, so the log shows one differing field and not the full set. A null
// record or no field map gives 0, which the compare passes read as "the same".
int CSyncEngine::RecordsDiffer(SyncRecordEntry* pGW, SyncRecordEntry* pPDA)
{
    if (!pGW || !pPDA || !m_pFieldMap)
        return 0;
    const int nRows = (int)m_pFieldMap->GetCount();
    for (int i = 0; i < nRows; ++i)
        if (CompareField(pGW, pPDA, i))
            return 1;
    return 0;
}

// The common start of a compare pass: FALSE when the map has nothing to compare.
BOOL CSyncEngine::BeginComparePass(LPCSTR pszTitle, const SyncRecordMap* pMap)
{
    LogSection(pszTitle, TRUE);
    if (!pMap || pMap->IsEmpty())
    {
        Log(kListEmpty, kIndentDetail);
        Log(CString(), kIndentSetting);
        return FALSE;
    }
    SetStatus(IDC_SYNC_STATUS, Ellipsis(IDS_ENGINE_COMPARING));
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    return TRUE;
}

// Goes through the handheld records, finds each one's GroupWise counterpart and sets the
// attributes on both sides by the conflict rule. An attribute of 0 means that the record is not
// carried over. pnItems may be null; otherwise it is increased, not reset, by the number of items
// to transfer. The result is 1 after cancelling or on a null record.
int CSyncEngine::ComparePDARecords(int* pnItems)
{
    if (!BeginComparePass(kSectionComparePDA, m_pPDARecordMap))
        return 0;
    const int nConflictType = m_nConflictType;
    const BOOL bAddressMode = SettingsStore::GetAddressListType() == 1;
    const BOOL bLogging = SettingsStore::GetEnableLogging() != 0;
    const long nCount = (long)m_pPDARecordMap->GetCount();
    int nResult = 0;
    long nIndex = 0;
    for (POSITION pos = m_pPDARecordMap->GetStartPosition(); pos && nResult == 0;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pPDA = NULL;
        m_pPDARecordMap->GetNextAssoc(pos, dwKey, pPDA);
        ++nIndex;
        // The clock is asked once per record and the answer kept, so the yield and the progress
        // text go together.
        const BOOL bShow = PaceDue();
        if (bShow)
            YieldToSync(0);
        if (Cancelled())
        {
            LogAborted(kComparePDAAborted);
            nResult = 1;
            break;
        }
        if (!pPDA)
        {
            nResult = 1;
            break;
        }
        CString strLine;
        if (bShow)
        {
            strLine.Format(kProgressCount, nIndex, nCount);
            SetStatus(IDC_SYNC_PROGRESS, strLine);
        }
        const CContactRecord* pContact = pPDA->m_pContact;
        if (bLogging)
        {
            strLine.Format(kPDARecordLine, (int)nIndex, (unsigned long)pPDA->m_dwRecordId,
                           (unsigned)pPDA->m_dwRawAttributes, pContact ? (LPCSTR)pContact->m_strFirstName : "",
                           pContact ? (LPCSTR)pContact->m_strLastName : "",
                           pContact ? (LPCSTR)pContact->m_strCompany : "");
            Log(strLine, kIndentDetail);
        }
        const DWORD dwRaw = pPDA->m_dwRawAttributes;
        // Counts plain changes: a modified record that is also archived or deleted is left out.
        // The value is kept because the count may have to be taken back below.
        const BOOL bCounted = (dwRaw & eattrModified) && !(dwRaw & (eattrArchived | eattrDeleted));
        if (bCounted)
            ++m_nChangedCount;
        pPDA->m_dwAttributes = dwRaw;

        // The counterpart: by record id, else by the name test among the GroupWise records
        // that belong to no other handheld record.
        SyncRecordEntry* pGW = NULL;
        long nStep = 1;
        BOOL bScanned = FALSE;
        if (pPDA->m_dwRecordId != 0)
            m_pGWRecordMap->Lookup(pPDA->m_dwRecordId, pGW);
        // Not entered when the id has already found a counterpart. Otherwise each candidate is
        // looked at until one passes the name test, so for unlinked records the cost grows with
        // the size of both maps.
        for (POSITION posGW = pGW ? NULL : m_pGWRecordMap->GetStartPosition(); posGW && !pGW;)
        {
            DWORD dwGWKey = 0;
            SyncRecordEntry* pCandidate = NULL;
            m_pGWRecordMap->GetNextAssoc(posGW, dwGWKey, pCandidate);
            ++nStep;
            PacedYield();
            if (Cancelled())
            {
                LogAborted(kComparePDAStepAborted);
                nResult = 1;
                break;
            }
            // A GroupWise record that an earlier handheld record was paired with is no longer
            // available.
            if (!pCandidate || pCandidate->m_bMatched)
                continue;
            if (pCandidate->m_dwRecordId != 0 && pCandidate->m_dwRecordId == pPDA->m_dwRecordId)
            {
                pGW = pCandidate;
                break;
            }
            SyncRecordEntry* pOwner = NULL;
            // Two things tie a candidate to somebody else: a counterpart set to another record, or
            // an id under which a handheld record is filed. Without the second test, a name match
            // could take a partner away from a record that comes later in the walk.
            if ((pCandidate->m_pCounterpart && pCandidate->m_pCounterpart != pPDA) ||
                (pCandidate->m_dwRecordId != 0 && m_pPDARecordMap->Lookup(pCandidate->m_dwRecordId, pOwner)))
                continue;
            // Set once at least one free candidate was compared. If none was, the record is not
            // judged unmatched by the address-mode block below and keeps its attributes.
            bScanned = TRUE;
            if (PassesPDANameTest(pCandidate, pPDA))
                pGW = pCandidate;
        }
        if (nResult)
            break;
        if (!pGW)
        {
            // Only the chosen addresses take part: a handheld record that none of them
            // matches stays out of the exchange.
            if (bAddressMode && bScanned)
            {
                pPDA->m_pCounterpart = NULL;
                pPDA->m_bMatched = FALSE;
                pPDA->m_dwRawAttributes = 0;
                pPDA->m_dwAttributes = 0;
                // Takes back the count made above, since this record will not be transferred.
                if (bCounted)
                    --m_nChangedCount;
            }
        }
        else
        {
            pGW->m_bMatched = TRUE;
            const DWORD dwGWRaw = pGW->m_dwRawAttributes;
            // If neither side has changed, the pair needs no action. The handheld attributes are 0
            // already and no link is made.
            if (dwRaw != 0 || dwGWRaw != 0)
            {
                pPDA->m_pCounterpart = pGW;
                if (dwRaw & eattrDeleted)
                    m_bDeletePending = 1;
                // Decides whether the conflict rule applies. It does when the handheld record is
                // deleted, when the GroupWise side is unmodified, or when both were modified and
                // their fields differ. It does not when only the GroupWise side was modified. When
                // both were modified but read the same, or the book is to be ignored, both
                // attributes become 0 and nothing is carried over.
                BOOL bRule = FALSE;
                if (IsDeletedBits(dwRaw))
                    bRule = TRUE;
                else if (!IsModifiedBits(dwGWRaw))
                {
                    pPDA->m_bDone = TRUE;
                    bRule = TRUE;
                }
                else if (!IsModifiedBits(dwRaw))
                    pPDA->m_bDone = TRUE;
                else if (!RecordsDiffer(pGW, pPDA) || IgnoredSystemBook(pGW))
                {
                    pPDA->m_dwAttributes = 0;
                    pGW->m_dwAttributes = 0;
                }
                else
                {
                    pPDA->m_bDone = TRUE;
                    bRule = TRUE;
                }
                if (bRule)
                {
                    strLine.Format(kPDARelationship, (int)nStep, (unsigned long)pGW->m_dwRecordId, (unsigned)dwGWRaw,
                                   (LPCSTR)DisplayNameOf(pGW));
                    Log(strLine, kIndentRelationship);
                    pPDA->m_nResolution = nConflictType;
                    // The rule acts on the pair as follows: adding breaks the link so that both
                    // live on as separate records, ignoring stops both, and a winner leaves the
                    // other side with attribute 0.
                    switch (nConflictType)
                    {
                    case esyncAddAll:
                        pPDA->m_pCounterpart = NULL;
                        pGW->m_pCounterpart = NULL;
                        // Without its old id the GroupWise record is no longer tied to this
                        // handheld record.
                        pGW->m_dwRecordId = 0;
                        break;
                    case esyncIgnoreAll:
                        pPDA->m_dwAttributes = 0;
                        pGW->m_dwAttributes = 0;
                        break;
                    case esyncPDAWins:
                        pGW->m_dwAttributes = 0;
                        break;
                    case esyncGWWins:
                        pPDA->m_dwAttributes = 0;
                        pGW->m_dwAttributes = eattrModified;
                        if (!pGW->m_pCounterpart)
                            pGW->m_pCounterpart = pPDA;
                        pGW->m_nResolution = esyncGWWins;
                        // Counted here because the handheld attributes were just set to 0, so the
                        // general count at the end of the loop will not see this pair.
                        if (pnItems)
                            ++*pnItems;
                        break;
                    }
                }
            }
        }
        if (pPDA->m_dwAttributes != 0 && pnItems)
            ++*pnItems;
    }
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    Log(CString(), kIndentSetting);
    return nResult;
}

// The counterpart of ComparePDARecords, starting from the GroupWise records; it runs for the
// address-book conduit type alone and returns 0 for the others. Records without attributes are
// counted in the progress but not compared. pnItems and the result work as in the handheld pass.
int CSyncEngine::CompareGWRecords(int* pnItems)
{
    if (SettingsStore::GetConduitType() != eConduitTypeAddressBook)
        return 0;
    Log(CString(), kIndentSetting);
    if (!BeginComparePass(kSectionCompareGW, m_pGWRecordMap))
        return 0;
    const int nConflictType = m_nConflictType;
    const BOOL bLogging = SettingsStore::GetEnableLogging() != 0;
    const long nCount = (long)m_pGWRecordMap->GetCount();
    int nResult = 0;
    long nIndex = 0;
    for (POSITION pos = m_pGWRecordMap->GetStartPosition(); pos && nResult == 0;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pGW = NULL;
        m_pGWRecordMap->GetNextAssoc(pos, dwKey, pGW);
        ++nIndex;
        const BOOL bShow = PaceDue();
        if (bShow)
            YieldToSync(0);
        if (Cancelled())
        {
            LogAborted(kCompareGWAborted);
            nResult = 1;
            break;
        }
        if (!pGW)
        {
            nResult = 1;
            break;
        }
        if (bShow)
            SetStatus(IDC_SYNC_PROGRESS, ProgressText(pGW->m_strBookName, nIndex, nCount));
        CString strLine;
        if (bLogging)
        {
            strLine.Format(kGWRecordLine, (int)nIndex, (unsigned long)pGW->m_dwRecordId,
                           (unsigned)pGW->m_dwRawAttributes, (LPCSTR)pGW->m_strFirstName, (LPCSTR)pGW->m_strLastName,
                           (LPCSTR)pGW->m_strOrganization, (LPCSTR)DisplayNameOf(pGW));
            Log(strLine, kIndentDetail);
        }
        const DWORD dwGWRaw = pGW->m_dwRawAttributes;
        if ((dwGWRaw & eattrModified) && !(dwGWRaw & eattrDeleted))
            ++m_nChangedCount;
        if (dwGWRaw == 0)
            continue;
        // The walk starts again from the raw attributes, so what the handheld pass may have set
        // here is replaced before the rule is applied.
        pGW->m_dwAttributes = dwGWRaw;

        SyncRecordEntry* pPDA = NULL;
        // A linked record finds its partner directly. The scan below is for records with id 0 and
        // for ids that the handheld no longer has.
        if (pGW->m_dwRecordId != 0)
            m_pPDARecordMap->Lookup(pGW->m_dwRecordId, pPDA);
        for (POSITION posPDA = pPDA ? NULL : m_pPDARecordMap->GetStartPosition(); posPDA && !pPDA;)
        {
            DWORD dwPDAKey = 0;
            SyncRecordEntry* pCandidate = NULL;
            m_pPDARecordMap->GetNextAssoc(posPDA, dwPDAKey, pCandidate);
            PacedYield();
            if (Cancelled())
            {
                LogAborted(kCompareGWStepAborted);
                nResult = 1;
                break;
            }
            if (!pCandidate || pCandidate->m_bMatched)
                continue;
            if (pCandidate->m_dwRecordId != 0 && pCandidate->m_dwRecordId == pGW->m_dwRecordId)
            {
                pPDA = pCandidate;
                break;
            }
            SyncRecordEntry* pOwner = NULL;
            // The same protection as in the handheld pass, seen from the other side: a handheld
            // record linked to another GroupWise record, or whose id is filed in the GroupWise
            // map, is not open to a match by name.
            if ((pCandidate->m_pCounterpart && pCandidate->m_pCounterpart != pGW) ||
                (pCandidate->m_dwRecordId != 0 && m_pGWRecordMap->Lookup(pCandidate->m_dwRecordId, pOwner)))
                continue;
            if (PassesGWNameTest(pGW, pCandidate))
                pPDA = pCandidate;
        }
        if (nResult)
            break;
        if (pPDA)
        {
            CContactRecord* pContact = pPDA->m_pContact;
            // The name test demands equal book names, so a difference can only come from a pair
            // found by id. The handheld record is then moved to the category mapped to the
            // GroupWise book. If no category is mapped, it stays where it is.
            if (!SameText(pPDA->m_strBookName, pGW->m_strBookName))
            {
                CString strCategory = FindMappedName(pGW->m_strBookName, 0);
                if (!strCategory.IsEmpty())
                {
                    pPDA->m_strCategory = strCategory;
                    if (pContact)
                        pContact->m_strCategory = strCategory;
                    pPDA->m_bDone = TRUE;
                }
            }
            // An id of 0 shows that the pair was found by name, so this has to be tested before
            // the id is filled in below.
            if (pGW->m_dwRecordId == 0)
                pGW->m_bDone = TRUE;
            // The record takes over the handheld id, but its key in the map does not change. One
            // filed under a temporary key stays there, and a lookup by the new id will not find
            // it.
            pGW->m_dwRecordId = pPDA->m_dwRecordId;
            pPDA->m_bMatched = TRUE;
            pGW->m_pCounterpart = pPDA;
            if (dwGWRaw & eattrDeleted)
                m_bDeletePending = 1;
            const DWORD dwRaw = pPDA->m_dwRawAttributes;
            // The GroupWise record is known to have attributes here. The rule applies when the
            // handheld record is deleted or unmodified, or when both sides were changed and
            // differ. With equal fields or an ignored book, both attributes become 0.
            BOOL bRule = FALSE;
            if (IsDeletedBits(dwRaw))
                bRule = TRUE;
            else if (!IsModifiedBits(dwRaw))
            {
                pGW->m_bDone = TRUE;
                bRule = TRUE;
            }
            else if (!RecordsDiffer(pGW, pPDA) || IgnoredSystemBook(pGW))
            {
                pPDA->m_dwAttributes = 0;
                pGW->m_dwAttributes = 0;
            }
            else
            {
                pGW->m_bDone = TRUE;
                bRule = TRUE;
            }
            if (bRule)
            {
                strLine.Format(kGWRelationship, (int)nIndex, (unsigned long)pPDA->m_dwRecordId, (unsigned)dwRaw,
                               (unsigned)pPDA->m_dwAttributes, (LPCSTR)pGW->m_strFirstName, (LPCSTR)pGW->m_strLastName,
                               pContact ? (LPCSTR)pContact->m_strFirstName : "",
                               pContact ? (LPCSTR)pContact->m_strLastName : "");
                Log(strLine, kIndentRelationship);
                pGW->m_nResolution = nConflictType;
                switch (nConflictType)
                {
                case esyncAddAll:
                    pGW->m_pCounterpart = NULL;
                    pPDA->m_pCounterpart = NULL;
                    pGW->m_dwRecordId = 0;
                    break;
                case esyncIgnoreAll:
                    pGW->m_dwAttributes = 0;
                    pPDA->m_dwAttributes = 0;
                    break;
                case esyncPDAWins:
                    pGW->m_dwAttributes = 0;
                    // The link is made only if the handheld record had attributes of its own. That
                    // test needs the old value, so it has to stand before the assignment that
                    // follows.
                    if (!pPDA->m_pCounterpart && pPDA->m_dwAttributes != 0)
                        pPDA->m_pCounterpart = pGW;
                    pPDA->m_dwAttributes = eattrModified;
                    pPDA->m_nResolution = esyncPDAWins;
                    // The handheld record is the item to transfer, so it is counted here. The
                    // GroupWise attributes are 0 by now, which keeps the count after the switch
                    // from adding the pair again.
                    if (pnItems)
                        ++*pnItems;
                    break;
                case esyncGWWins:
                    pPDA->m_dwAttributes = 0;
                    break;
                }
                // Counts the GroupWise record when it is the one side left to transfer, as after a
                // win for GroupWise.
                if (pGW->m_dwAttributes != 0 && pPDA->m_dwAttributes == 0 && pnItems)
                    ++*pnItems;
            }
        }
        else
        {
            // With no handheld partner there is nothing to be in conflict with, so a new GroupWise
            // record is normally added. When the handheld wins, only a record that already has a
            // counterpart is held back; one without keeps its attributes. A rule to ignore
            // conflicts has no case here, so the raw attributes stay.
            switch (nConflictType)
            {
            case esyncAddAll:
                pGW->m_dwAttributes = eattrModified;
                pGW->m_nResolution = esyncAddAll;
                break;
            case esyncPDAWins:
                if (pGW->m_pCounterpart)
                {
                    pGW->m_dwAttributes = 0;
                    pGW->m_nResolution = esyncPDAWins;
                }
                break;
            case esyncGWWins:
                pGW->m_dwAttributes = eattrModified;
                pGW->m_nResolution = esyncGWWins;
                break;
            }
            if (pGW->m_dwAttributes != 0 && pnItems)
                ++*pnItems;
        }
    }
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    Log(CString(), kIndentSetting);
    return nResult;
}
