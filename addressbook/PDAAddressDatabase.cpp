/*
 * Opens the handheld address database, maintains its category block, writes single records and
 * reads the records into the engine. UpdatePDACategories first adds the pending new category
 * names, then rereads the block to rebuild the engine's map from label to category number.
 * GetCategoryIndex looks categories up through the engine when the record walk turns a record's
 * category number into a GroupWise book, so that list has to be current before GetPDARecords runs.
 * The engine, the properties pointer and the database kind are shared with the owner by pointer or
 * reference and must outlive this object.
 */
#include "PDAAddressDatabase.h"

#include <HSLog.h>
#include <string.h>

#include "AddressBookMapEntry.h"
#include "AppServices.h"
#include "CategoryEntry.h"
#include "EngineIds.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncTypes.h"
#include "ContactRecord.h"
#include "SyncCancelDlg.h"
#include "SyncRecordEntry.h"
#include "TextHelpers.h"

namespace
{
// The secret flag makes private records visible to the walk, which then decides by the user's
// setting whether to keep them.
const BYTE kOpenMode = SYNC_OPEN_READ | SYNC_OPEN_WRITE | SYNC_OPEN_SECRET; // 0xD0
const int kCardNo = 0;

// Creation request of the Address Book database.
const DWORD kAddressCreator = 0x61646472; // 'addr'
const DWORD kAddressType = 0x44415441;    // 'DATA'
const char kAddressDBName[] = "AddressDB";

const char kCreateFailed[] = "SyncCreateDB failed";
const char kCreateFailedType[] = "SyncCreateDB failed - Invalid Conduit Type";

// Application-information block: 16 labels of 16 bytes at offset 2, their unique ids at
// 258, the last unique id given at 274.
const WORD kBlockBufferSize = 800;
const int kCategoryCount = 16;
const int kLabelSize = 16;
const int kLabelOffset = 2;
const int kUniqueIdOffset = 258;
const int kLastUniqueIdOffset = 274;
// The labels end at 2 + 16 * 16 = 258, the ids at 258 + 16 = 274, and the last id takes one more
// byte: 275 bytes in all.
const WORD kCategoryBlockMinSize = kLastUniqueIdOffset + 1;
// One byte of each label is kept for its closing NUL, which leaves 15 for the name.
const int kMaxCategoryName = kLabelSize - 1;

const char kMalformedBlock[] = "Error: Malformed address book categories: %u bytes";
const char kCategoryCut[] = "Category name cut to %d characters: \"%s\"";
const char kNameSeparator[] = ": ";
const char kKeyNewAddressCategories[] = "New Address Categories";

// Database kinds by the name of the first database of the properties.
const char* const kDatabaseKindNames[] = {"AddressDB", "ToDoDB", "MemoDB", "DateBookDB", "MailDB",
                                          "expenseDB"};

const char kCategoryIndexError[] = "Error: Unable to find Category Index:     HH: \"%s\"   GW: \"%s\"";


// Writing a record.
const long kShortOfMemory = 0x100;
const char kUnableToWrite[] = "Error: Unable to write record.";
const char kInsufficientSpace[] = "Error: Insufficient space to write record.";
// Write failures that the caller reports itself.
const long kQuietWriteErrors[] = {SYNCERR_READ_ONLY,     SYNCERR_COMM_NOT_INIT, SYNCERR_NO_FILES_OPEN,
                                  SYNCERR_BAD_OPERATION, SYNCERR_REMOTE_BAD_ARG, SYNCERR_REMOTE_MEM,
                                  SYNCERR_REMOTE_SYS,    SYNCERR_LOST_CONNECTION};
const UINT kMessageSeconds = 60;

// A text of at most nMax bytes that need not end in a NUL.
CString BoundedText(const char* psz, size_t nMax)
{
    size_t n = 0;
    while (n < nMax && psz[n])
        ++n;
    return CString(psz, (int)n);
}

// Slot 3, for example, starts at 2 + 3 * 16 = 50. An empty result marks a free slot.
CString Label(const BYTE* pBlock, int nSlot)
{
    return BoundedText(reinterpret_cast<const char*>(pBlock + kLabelOffset + nSlot * kLabelSize),
                       kLabelSize);
}

// The id of a new category: two past the last one given, moved on past 0 and past every
// id that a category of the block already has.
BYTE NewCategoryId(const BYTE* pBlock)
{
    // Marks at most 17 of the 256 values, 0 and one for each slot, so the search below always
    // finds a free one.
    BOOL used[256] = {FALSE};
    used[0] = TRUE;
    for (int nSlot = 0; nSlot < kCategoryCount; ++nSlot)
        if (!Label(pBlock, nSlot).IsEmpty())
            used[pBlock[kUniqueIdOffset + nSlot]] = TRUE;
    // The sum is cut to a byte and may wrap: a last id of 17 proposes 19, while 254 gives 0, which
    // is marked as used, and so moves on to 1.
    BYTE nId = (BYTE)(pBlock[kLastUniqueIdOffset] + 2);
    while (used[nId])
        ++nId;
    return nId;
}

// Shown during a synchronization: the box closes itself.
void ShowCategoryBox(UINT nId, const CString& strName)
{
    CString strText = LoadResString(nId);
    if (!strName.IsEmpty())
        strText += kNameSeparator + strName;
    ConduitMessageBox(strText, MB_ICONINFORMATION, NULL, kMessageSeconds, 0, IDOK, NULL, NULL);
}
} // namespace

// Keeps references to the caller's properties pointer and kind, so an assignment to either member
// here is seen by the caller as well.
CPDAAddressDatabase::CPDAAddressDatabase(CSyncEngine* pEngine, HotSyncProperties*& rpSyncProps,
                                         int& rnDatabaseKind)
    : m_pEngine(pEngine), m_rpSyncProps(rpSyncProps), m_rnDatabaseKind(rnDatabaseKind)
{
}

// Creates the database only when the open reports that it does not exist; other results go back
// unchanged. Creation is limited to the two conduit types that work with addresses. On 0 the
// handle is open, and the caller has to close it.
int CPDAAddressDatabase::OpenPDADatabase(HotSyncProperties& props, BYTE* pHandle)
{
    long nResult = SyncOpenDB(props.m_pszRemoteName[0], kCardNo, pHandle, kOpenMode);
    if (nResult != SYNCERR_NOT_FOUND)
        return (int)nResult;
    DWORD dwType = SettingsStore::GetConduitType();
    if (dwType != eConduitTypeAddressBook && dwType != eConduitTypeContactManager)
    {
        HsLogAddEntry(kCreateFailedType, HSLOG_ACT_CREATE_FAILED, 0);
        return SYNCERR_NOT_FOUND;
    }
    SyncCreateDbInfo info;
    memset(&info, 0, sizeof(info));
    info.m_bCardNo = kCardNo;
    info.m_dwCreator = kAddressCreator;
    info.m_dwType = kAddressType;
    // The new database gets this fixed name, whatever name the properties gave for the failed
    // open.
    strcpy(info.m_szName, kAddressDBName);
    nResult = SyncCreateDB(&info);
    if (nResult != SYNCERR_NONE)
    {
        HsLogAddEntry(kCreateFailed, HSLOG_ACT_CREATE_FAILED, 0);
        return (int)nResult;
    }
    *pHandle = info.m_bFileHandle;
    return 0;
}

int CPDAAddressDatabase::ClosePDADatabase(BYTE* pHandle)
{
    return (int)SyncCloseDB(*pHandle);
}

// The kind is the position in the name table counted from 1, compared without regard to case:
// "MemoDB" gives 3. A name not in the table keeps the current kind, which is still stored. Only a
// null entry or an empty name returns 1.
int CPDAAddressDatabase::SetPDADatabaseKind(const HotSyncDbEntry* pEntry)
{
    if (!pEntry)
        return 1;
    CString strName = BoundedText(pEntry->m_szName, sizeof(pEntry->m_szName));
    if (strName.IsEmpty())
        return 1;
    for (int i = 0; i < (int)_countof(kDatabaseKindNames); ++i)
        if (strName.CompareNoCase(kDatabaseKindNames[i]) == 0)
        {
            m_rnDatabaseKind = i + 1;
            break;
        }
    SettingsStore::SetDatabaseKind(m_rnDatabaseKind);
    return 0;
}

// A database list whose first entry has no name: the category block is not touched.
BOOL CPDAAddressDatabase::BlockSkipped(const HotSyncProperties& props) const
{
    return props.m_pRemoteDbList && props.m_dwRemoteCount > 0 && props.m_pRemoteDbList[0].m_szName[0] == 0;
}

// Reads the block into info's 800-byte buffer; a block too short for the categories is
// refused like a failed read.
int CPDAAddressDatabase::ReadCategoryBlock(BYTE bHandle, SyncBlockInfo& info)
{
    const char* pszRemote = m_rpSyncProps ? m_rpSyncProps->m_pszRemoteName[0] : NULL;
    // One byte less than the field is copied; the zeroed info supplies the closing NUL.
    if (pszRemote)
        strncpy(info.m_szName, pszRemote, sizeof(info.m_szName) - 1);
    info.m_wBufferSize = kBlockBufferSize;
    long nResult = SyncReadDBAppInfoBlock(bHandle, &info);
    if (nResult != SYNCERR_NONE)
        return (int)nResult;
    if (info.m_wBytes < kCategoryBlockMinSize || info.m_wBytes > kBlockBufferSize)
    {
        CString strLine;
        strLine.Format(kMalformedBlock, (UINT)info.m_wBytes);
        m_pEngine->Log(strLine, 1);
        return SYNCERR_BAD_OPERATION;
    }
    return 0;
}

// Replaces the whole map by the labels of the block. Each entry keeps its slot number, which is
// the category number that records carry. When the engine cannot provide the list, nothing
// changes.
void CPDAAddressDatabase::RebuildCategoryList(const BYTE* pBlock)
{
    if (m_pEngine->EnsurePDAAddressBookList())
        return;
    m_pEngine->ClearPDAAddressBookList();
    for (int nSlot = 0; nSlot < kCategoryCount; ++nSlot)
    {
        CString strLabel = Label(pBlock, nSlot);
        if (strLabel.IsEmpty())
            continue;
        // The map holds plain pointers, so an entry under the same label must be deleted before
        // SetAt replaces it. With equal labels in slots 2 and 5, the entry for 5 remains.
        void* pOld = NULL;
        if (m_pEngine->m_pPDAAddressBookList->Lookup(strLabel, pOld))
            delete static_cast<CategoryEntry*>(pOld);
        m_pEngine->m_pPDAAddressBookList->SetAt(strLabel, new CategoryEntry(strLabel, (BYTE)nSlot));
    }
}

// Opens the database for itself, puts the name into the first free slot and closes again. The
// result reports the missing properties, the open or the close, not whether the category was
// added: an existing name or a full block is shown to the user and still returns the result of the
// close.
int CPDAAddressDatabase::AddPDACategory(const CString& strName)
{
    if (!m_rpSyncProps)
        return 1;
    BYTE bHandle = 0;
    int nResult = OpenPDADatabase(*m_rpSyncProps, &bHandle);
    if (nResult != 0)
        return nResult;

    BYTE buffer[kBlockBufferSize];
    memset(buffer, 0, sizeof(buffer));
    SyncBlockInfo info;
    memset(&info, 0, sizeof(info));
    info.m_pBuffer = buffer;
    if (!BlockSkipped(*m_rpSyncProps) && ReadCategoryBlock(bHandle, info) == 0)
    {
        // The name is shortened before the search, so that it is compared in the form in which it
        // would be stored. A 20-character name is thus matched by at most its first 15 bytes.
        CString strLabel = strName;
        if (strLabel.GetLength() > kMaxCategoryName)
        {
            strLabel = LeftOnCharBoundary(strLabel, kMaxCategoryName);
            CString strLine;
            strLine.Format(kCategoryCut, kMaxCategoryName, (LPCSTR)strName);
            m_pEngine->Log(strLine, 1);
        }
        // The first free slot is remembered while the search goes on, because the same name may
        // still stand in a later slot.
        int nFree = -1;
        BOOL bExists = FALSE;
        for (int nSlot = 0; nSlot < kCategoryCount && !bExists; ++nSlot)
        {
            CString strOld = Label(buffer, nSlot);
            if (strOld.IsEmpty())
            {
                if (nFree < 0)
                    nFree = nSlot;
            }
            else if (strOld.CompareNoCase(strLabel) == 0)
                bExists = TRUE;
        }
        if (bExists)
            ShowCategoryBox(IDS_ENGINE_CATEGORY_EXISTS, strLabel);
        else if (nFree < 0)
            ShowCategoryBox(IDS_ENGINE_CATEGORY_NO_SLOT, strLabel);
        else
        {
            // The slot is cleared in full first, so no remains of an old label follow a shorter
            // new one and the NUL is in place.
            BYTE* pLabel = buffer + kLabelOffset + nFree * kLabelSize;
            memset(pLabel, 0, kLabelSize);
            memcpy(pLabel, (LPCSTR)strLabel, strLabel.GetLength());
            // The label is already stored, so the old id in this slot counts as used and is not
            // given again.
            BYTE nId = NewCategoryId(buffer);
            buffer[kLastUniqueIdOffset] = nId;
            buffer[kUniqueIdOffset + nFree] = nId;
            // The engine's list follows only after the write has succeeded; until then it must not
            // offer a category that the handheld lacks.
            if (SyncWriteDBAppInfoBlock(bHandle, &info) != SYNCERR_NONE)
                ShowCategoryBox(IDS_ENGINE_CATEGORY_NO_SLOT, CString());
            else
                RebuildCategoryList(buffer);
        }
    }
    YieldToSync(0);
    return ClosePDADatabase(&bHandle);
}

// Tries each pending name once and keeps the failed ones for a later run. The return value is 0
// even when some names are left.
int CPDAAddressDatabase::AddNewAddressCategories()
{
    CStringList* pNames = m_pEngine->m_pNewAddressCategories;
    if (!pNames)
        return 0;
    // A category that the handheld could not be reached for stays pending.
    CStringList pending;
    // Failed names go into a separate list, because the loop still walks the original and holds
    // references to its strings.
    for (POSITION pos = pNames->GetHeadPosition(); pos;)
    {
        const CString& strName = pNames->GetNext(pos);
        if (!strName.IsEmpty() && AddPDACategory(strName) != 0)
            pending.AddTail(strName);
    }
    // Emptied and refilled rather than replaced, so the engine's pointer to the list stays valid.
    // AddTail copies the strings, and the local list may go.
    pNames->RemoveAll();
    pNames->AddTail(&pending);
    if (pNames->IsEmpty())
    {
        // Without a settings key the path would be the bare subkey name directly under the current
        // user's root, so nothing is deleted then.
        if (!SettingsStore::GetSettingsKey().IsEmpty())
            DeleteRegKey(SettingsStore::GetSettingsKey() + kKeyNewAddressCategories, HKEY_CURRENT_USER);
    }
    else
        m_pEngine->WriteNewAddressCategories();
    return 0;
}

// New names are added first, so that the block read afterwards already contains them.
// AddPDACategory opens and closes the database itself, which is why this method opens it only
// after that step. The address of props is kept, so props must remain valid for later calls.
int CPDAAddressDatabase::UpdatePDACategories(HotSyncProperties& props)
{
    // The categories to add are taken to the handheld named by these properties.
    m_rpSyncProps = &props;
    // Pending names are read again when they were loaded for another settings key, so that they
    // are not added to the wrong handheld.
    if (!m_pEngine->m_pNewAddressCategories || m_pEngine->NewCategoriesReadForAnotherKey())
        m_pEngine->ReadNewAddressCategories(0);
    if (m_pEngine->m_pNewAddressCategories && !m_pEngine->m_pNewAddressCategories->IsEmpty())
        AddNewAddressCategories();

    BYTE bHandle = 0;
    int nResult = OpenPDADatabase(props, &bHandle);
    if (nResult != 0)
        return nResult;
    m_rpSyncProps = &props;
    if (!BlockSkipped(props))
    {
        BYTE buffer[kBlockBufferSize];
        memset(buffer, 0, sizeof(buffer));
        SyncBlockInfo info;
        memset(&info, 0, sizeof(info));
        info.m_pBuffer = buffer;
        // The list keeps its content when the block cannot be read.
        if (ReadCategoryBlock(bHandle, info) == 0)
            RebuildCategoryList(buffer);
    }
    YieldToSync(0);
    return ClosePDADatabase(&bHandle);
}

// Searches the rows in order and stops at the first whose category has the wanted number. It
// returns 1 with a new entry in *ppEntry, which the caller must delete, and the book in strBook.
// On 0 both are left as they were.
int CPDAAddressDatabase::GetCategoryIndex(int nWanted, AddressBookMapList* pRows,
                                          CategoryEntry** ppEntry, CString& strBook,
                                          BOOL bSkipUnmapped)
{
    if (!pRows || !ppEntry)
        return 0;
    for (POSITION pos = pRows->GetHeadPosition(); pos;)
    {
        const AddressBookMapEntry* pRow = pRows->GetNext(pos);
        if (bSkipUnmapped && pRow->m_strGWAddressBook.IsEmpty())
            continue;
        int nIndex = m_pEngine->GetPDAAddressBookIndex(pRow->m_strPDACategory);
        if (nIndex < 0 || nIndex >= kCategoryCount)
        {
            // A row whose category is gone from the handheld maps nothing; the rows after
            // it still count.
            CString strLine;
            strLine.Format(kCategoryIndexError, (LPCSTR)pRow->m_strPDACategory,
                           (LPCSTR)pRow->m_strGWAddressBook);
            m_pEngine->Log(strLine, 1);
            continue;
        }
        if (nIndex == nWanted)
        {
            // Deletes what the caller's pointer held before, so it must be null or point to an
            // entry made with new.
            delete *ppEntry;
            strBook = pRow->m_strGWAddressBook;
            *ppEntry = new CategoryEntry(pRow->m_strPDACategory, (BYTE)nIndex);
            return 1;
        }
    }
    return 0;
}

// Checks the card before writing, and returns 0 on success, the Sync Manager's code on failure, or
// kShortOfMemory when too little storage is free. The record must already be packed, with its
// header complete.
int CPDAAddressDatabase::WriteRecord(SyncRawRecord& record)
{
    SyncCardInfo card;
    memset(&card, 0, sizeof(card));
    card.m_bCardNo = kCardNo;
    long nResult = SyncReadSingleCardInfo(&card);
    if (nResult != SYNCERR_NONE)
    {
        m_pEngine->Log(kUnableToWrite, 0);
        return (int)nResult;
    }
    // Free memory equal to the configured minimum is still enough; only less stops the write.
    if (card.m_dwFreeRam < SettingsStore::GetMinimumMemory())
    {
        m_pEngine->Log(kInsufficientSpace, 0);
        ConduitMessageBox(kInsufficientSpace, MB_ICONINFORMATION, NULL, kMessageSeconds, 0, IDOK,
                          NULL, NULL);
        return kShortOfMemory;
    }
    nResult = SyncWriteRec(&record);
    if (nResult == SYNCERR_NONE)
        return 0;
    // The code is returned in either case; the table decides only whether a log line is written
    // here too.
    BOOL bQuiet = FALSE;
    for (size_t i = 0; i < _countof(kQuietWriteErrors); ++i)
        bQuiet = bQuiet || nResult == kQuietWriteErrors[i];
    if (!bQuiet)
        m_pEngine->Log(kUnableToWrite, 0);
    return (int)nResult;
}


// ----- Reading the handheld address records -------------------------------------------------

namespace
{
const char kSectionGetPDARecords[] = "Get PDA Records";
const char kNothingToDo[] = "Nothing to do - List empty";
const char kTotalRecords[] = "Total Records: %d";
const char kReadAborted[] = "*** Get PDA Address Book Data Aborted ***";
const char kProgress[] = "%ld of %ld";
const char kSkipPrivate[] = "Skip private";
const char kRecordLine[] = "#%05d   ID: %08lu   0x%02X   \"%s\" - \"%s\" - \"%s\" - \"%s\"";
const char kMalformedRecord[] = "Error: Malformed address record #%05d   ID: %08lu: %s";
const char kReadDone[] = "Get Records done: %ld    \"%s\"";
const char kReadFailed[] = "Error: Unable to read PDA record: %ld";
const struct
{
    long nCode;
    const char* pszName;
} kReadEndCodes[] = {{SYNCERR_RECORD_BUSY, "SYNCERR_RECORD_BUSY"},
                     {SYNCERR_COMM_NOT_INIT, "SYNCERR_COMM_NOT_INIT"},
                     {SYNCERR_NO_FILES_OPEN, "SYNCERR_NO_FILES_OPEN"},
                     {SYNCERR_REMOTE_BAD_ARG, "SYNCERR_REMOTE_BAD_ARG"},
                     {SYNCERR_REMOTE_MEM, "SYNCERR_REMOTE_MEM"},
                     {SYNCERR_REMOTE_SYS, "SYNCERR_REMOTE_SYS"},
                     {SYNCERR_LOST_CONNECTION, "SYNCERR_LOST_CONNECTION"}};
const int kIndentSection = 0;
const int kIndentDetail = 1;
const int kIndentRecord = 2;
} // namespace

// Reduces any failure of the walk to 1. When the conduit type and the engine's data type do not
// belong together, nothing is read and the result is 0.
int CPDAAddressDatabase::GetPDARecords(BYTE* pHandle)
{
    m_pEngine->LogSection(kSectionGetPDARecords, TRUE);
    const DWORD dwType = SettingsStore::GetConduitType();
    int nResult = 0;
    // Only the "Address Book" type maps categories to books; the "Contact Manager" type
    // carries the records of every category into its one folder.
    if (dwType == eConduitTypeAddressBook && m_pEngine->m_nDataType == esyncAddress)
        nResult = ReadPDARecords(pHandle, TRUE) != 0 ? 1 : 0;
    else if (dwType == eConduitTypeContactManager && m_pEngine->m_nDataType == esyncContact)
        nResult = ReadPDARecords(pHandle, FALSE) != 0 ? 1 : 0;
    m_pEngine->Log(CString(), kIndentSection);
    return nResult;
}

// Walks the database by index until the Sync Manager reports no further record, and hands each
// accepted one to the engine as a SyncRecordEntry. With bMappedOnly, live records whose category
// has no book are left out. The result is 0 at the normal end and after a cancel, otherwise the
// code that stopped the walk.
int CPDAAddressDatabase::ReadPDARecords(BYTE* pHandle, BOOL bMappedOnly)
{
    CSyncEngine* pEngine = m_pEngine;
    // The dialog is used only while its window exists; the rest of the method treats a null pDlg
    // as running without one.
    CSyncCancelDlg* pDlg = pEngine->m_pCancelDlg && pEngine->m_pCancelDlg->GetSafeHwnd() ? pEngine->m_pCancelDlg : NULL;
    WORD wCount = 0;
    long nCode = SyncGetDBRecordCount(*pHandle, &wCount);
    if (nCode != SYNCERR_NONE)
        return (int)nCode;
    if (wCount == 0)
    {
        pEngine->Log(kNothingToDo, kIndentDetail);
        return 0;
    }
    CString strLine;
    strLine.Format(kTotalRecords, (int)wCount);
    pEngine->Log(strLine, kIndentDetail);
    const CString strReading = LoadResString(IDS_ENGINE_READING) + "...";
    if (pDlg)
        pDlg->SetStatus(strReading, "");
    YieldToSync(0);
    AddressBookMapList* pRows =
        SettingsStore::GetAddressListType() == 1 ? pEngine->m_pAddressMapBooks : pEngine->m_pAddressBookMap;
    BOOL bAborted = pDlg && pDlg->m_bCancelled;
    if (!bAborted)
        SyncResetRecordIndex(*pHandle);

    BYTE* pBuffer = new BYTE[kRecordBufferSize];
    const DWORD dwDirection = (DWORD)pEngine->m_nDirection;
    const BOOL bResyncAll = SettingsStore::GetResyncAllPDA() != 0;
    const BOOL bPrivateAllowed = SettingsStore::GetPrivateAddresses() != 0;
    int nResult = 0;
    // Record indexes are 16-bit: the walk ends with the last one a database can hold.
    for (DWORD dwIndex = 0; !bAborted && dwIndex <= 0xFFFF; ++dwIndex)
    {
        // The loop counter is wider than the index on purpose: a WORD would wrap from 0xFFFF to 0
        // and the loop condition would never fail.
        const WORD wIndex = (WORD)dwIndex;
        if (pDlg && pDlg->m_bCancelled)
        {
            bAborted = TRUE;
            break;
        }
        if (pEngine->PaceDue())
        {
            strLine.Format(kProgress, (long)wIndex, (long)wCount);
            if (pDlg)
                pDlg->SetProgress(strLine);
            else
                YieldToSync(0);
        }
        // One buffer serves all records. Clearing it keeps the bytes of a longer earlier record
        // from standing behind a shorter one, and Unpack copies the texts out before the next
        // read.
        memset(pBuffer, 0, kRecordBufferSize);
        CContactRecord* pContact = new CContactRecord(pHandle, NULL);
        // Refers into the contact itself, so it must not be used once the contact has been
        // deleted.
        SyncRawRecord& header = pContact->RawRecordHeader;
        header.m_wRecordIndex = wIndex;
        header.m_pBuffer = pBuffer;
        header.m_wBufferSize = kRecordBufferSize;
        nCode = SyncReadRecordByIndex(&header);
        if (nCode != SYNCERR_NONE)
        {
            delete pContact;
            const char* pszName = NULL;
            for (size_t i = 0; i < _countof(kReadEndCodes); ++i)
                if (kReadEndCodes[i].nCode == nCode)
                    pszName = kReadEndCodes[i].pszName;
            // Not found is the expected end of the walk and leaves nResult at 0. Other codes are
            // logged, by name when the table has one.
            if (nCode == SYNCERR_NOT_FOUND)
                pEngine->Log(CString(), kIndentDetail);
            else
            {
                if (pszName)
                    strLine.Format(kReadDone, nCode, pszName);
                else
                    strLine.Format(kReadFailed, nCode);
                pEngine->Log(strLine, kIndentDetail);
                // A walk that ends on a failure leaves a partial map: the road stops.
                nResult = (int)nCode;
            }
            break;
        }
        // The category of this record alone names its book.
        CategoryEntry* pCategory = NULL;
        CString strBook;
        int bFound = GetCategoryIndex(header.m_sCategory, pRows, &pCategory, strBook, bMappedOnly);
        // A deleted record keeps no category, and perhaps no data: it is filed all the same,
        // so that its identifier pairs it with its GroupWise entry.
        const BOOL bDeleted = (header.m_bAttributes & SYNC_REC_DELETED) != 0;
        if (bMappedOnly && !bFound && !bDeleted)
        {
            delete pCategory;
            delete pContact;
            continue;
        }
        // Set from the header because Unpack does not see the attributes.
        pContact->m_bPrivate = (header.m_bAttributes & SYNC_REC_PRIVATE) ? TRUE : FALSE;
        if (pContact->m_bPrivate && !bPrivateAllowed)
        {
            pEngine->Log(kSkipPrivate, kIndentRecord);
            delete pCategory;
            delete pContact;
            continue;
        }
        // The reported size may exceed the buffer, so it is limited to the bytes that are really
        // there before Unpack relies on it.
        const DWORD dwSize = header.m_dwRecordSize < kRecordBufferSize ? header.m_dwRecordSize : kRecordBufferSize;
        CString strError;
        // A deleted record without data skips Unpack and keeps empty texts. A live record of size
        // 0 goes through it and is refused, since it is shorter than the 9-byte head.
        if ((dwSize > 0 || !bDeleted) && !pContact->Unpack(pBuffer, dwSize, strError))
        {
            strLine.Format(kMalformedRecord, (int)wIndex, (unsigned long)header.m_dwRecordId, (LPCSTR)strError);
            pEngine->Log(strLine, kIndentRecord);
            delete pCategory;
            delete pContact;
            continue;
        }
        SyncRecordEntry* pEntry =
            new SyncRecordEntry(pEngine->m_bActive, esrcPDARecord, pEngine->m_nDataType, pContact, NULL);
        if (!pEntry->m_pContact)
        {
            // Only address and contact records are carried.
            delete pEntry;
            delete pContact;
            delete pCategory;
            continue;
        }
        // When the PC overwrites the handheld, the handheld's own change marks are cleared to 0.
        // Otherwise a full resync adds the modified mark to each record, so that unchanged ones
        // are treated as changed.
        DWORD dwRaw = header.m_bAttributes;
        if (dwDirection == esyncPCtoPDA)
            dwRaw = 0;
        else if (bResyncAll)
            dwRaw |= eattrModified;
        pEntry->m_dwRawAttributes = dwRaw;
        pEntry->m_dwRecordId = header.m_dwRecordId;
        // Without a matching row the names stay empty, which happens for deleted records and for
        // the type that does not require a mapping.
        if (bFound && pCategory)
        {
            pContact->m_strCategory = pCategory->m_strName;
            pEntry->m_strCategory = pCategory->m_strName;
            pContact->m_strGWAddressBook = strBook;
            pEntry->m_strBookName = strBook;
        }
        // Its name has been copied by now, so the entry made by GetCategoryIndex is no longer
        // needed.
        delete pCategory;
        if (SettingsStore::GetEnableLogging())
        {
            strLine.Format(kRecordLine, (int)wIndex, (unsigned long)pEntry->m_dwRecordId, (unsigned)dwRaw,
                           (LPCSTR)pEntry->m_strCategory, (LPCSTR)pContact->m_strFirstName,
                           (LPCSTR)pContact->m_strLastName, (LPCSTR)pContact->m_strCompany);
            pEngine->Log(strLine, kIndentRecord);
        }
        // A nonzero result means that the engine did not keep the entry, so it is deleted here;
        // otherwise it must stay alive for the engine.
        if (pEngine->AddRecordId(pEntry))
            delete pEntry;
    }
    // Records filed before the cancel remain with the engine, and nResult is not changed by it.
    if (bAborted)
    {
        pEngine->Log(CString(), kIndentSection);
        pEngine->Log(kReadAborted, kIndentDetail);
    }
    if (pDlg)
        pDlg->SetProgress("");
    YieldToSync(0);
    delete[] pBuffer;
    return nResult;
}
