#pragma once
// The address-book synchronization engine: the state of a synchronization, its record
// maps and mapping tables, and the session log writer. One per loaded conduit, owned by
// the application object; it lives across any number of sessions.
#include <afx.h>
#include <afxcoll.h>
#include <afxtempl.h>

#include "PaceClock.h"
#include "SyncSessionInfo.h"

class CSyncCancelDlg;
class CGWSession;
class CGWAddressBookEntry;
class CGWAddressBookEntries;
class CGWAddresses;
class CGWFieldDefinitions;
class CGWFolder;
class CGWAddressBook;
class SyncRecordEntry;
struct AddressBookMapEntry;
struct AddressMapEntry;
struct FieldMapEntry;
struct CategoryEntry;
class GWQuerySettings;

// Record id to entry; entries owned by the map's holder.
typedef CMap<DWORD, DWORD, SyncRecordEntry*, SyncRecordEntry*> SyncRecordMap;
typedef CTypedPtrList<CPtrList, AddressBookMapEntry*> AddressBookMapList;
typedef CTypedPtrList<CPtrList, AddressMapEntry*> AddressMapList;
typedef CTypedPtrList<CPtrList, FieldMapEntry*> FieldMapList;
typedef CTypedPtrList<CPtrList, CGWAddressBook*> GWAddressBookList;

// ClearRecordMap selectors.
enum
{
    erecmapGW = 1,
    erecmapGWEntries = 2,
    erecmapPDA = 3
};

// Inserts the entry before the first one whose GroupWise book sorts below it (without
// regard to case): the list stays in descending order of book name. Returns 0.
int InsertSortedByName(AddressMapList* pList, AddressMapEntry* pEntry);
// Gives the entry's category a row (with the entry's book, type 2) unless one exists.
// 0, or 1 when the row cannot be made.
int AddAddressBookMapEntry(AddressBookMapList* pList, const AddressMapEntry* pEntry);

// The display name a GroupWise entry made from a handheld record has until it is filled in.
extern const char kNewEntryDisplayName[];

class CSyncEngine : public SyncSessionInfo
{
public:
    CSyncEngine();
    ~CSyncEngine();

    // Session log.
    void Log(const CString& strText, int nIndent = 0);
    // 76 '-', the title, 76 '-' and, unless bNoEmptyLine, an empty line.
    void LogSection(const CString& strTitle, BOOL bNoEmptyLine = FALSE);

    // Set-up and table operations: 0 success, 1 failure.
    int CreateGWSession();
    int StartSync();
    int EndSync();
    void ResetSessionState();
    void ClearPDAAddressBookList();
    void ClearGWAddressBookKinds();
    int ClearRecordMap(int nWhich);
    int ContainsRecordId(DWORD dwRecordId);
    int AddRecordId(SyncRecordEntry* pEntry);

    // Address-book map, new categories and the custom link fields.
    int WriteAddressBookMap();
    int ReadAddressBookMap(int bSkipGWCheck);
    CString FindMappedName(const CString& strName, int nDirection);
    int OpenAddressBook(const CString& strBookName, CGWAddressBook** ppBook);
    int EnsurePDAFields(CGWAddressBook* pBook);
    int WriteNewAddressCategories();
    int ReadNewAddressCategories(int bKeep);

    // Field map and GroupWise field definitions.
    int LoadPDAFieldNames();
    int AddFieldDefinitionNames(CGWFieldDefinitions* pDefinitions);
    int ReadAddressBookFieldDefinitions();
    int WriteAddressBookFieldMap();
    int ReadAddressBookFieldMap(int bUseDefaults);

    // Address map.
    int WriteAddressMap();
    int ReadAddressMap(int bKeep);
    int LocateAddressMapEntry(AddressMapEntry* pEntry);

    // The GroupWise connection: 1 logged in and prepared, 0 failure.
    int ConnectToGroupWise(int nUnused);

    // Record fields by handheld field index.
    CString GetPDAFieldValue(const SyncRecordEntry* pEntry, int nIndex);
    CString GetGWFieldValue(const SyncRecordEntry* pEntry, int nIndex);
    CString GetGWEntryFieldValue(CGWAddressBookEntry* pEntry, int nIndex);
    int SetPDAFieldValue(SyncRecordEntry* pEntry, int nIndex, const CString& strText);
    int SetGWFieldValue(SyncRecordEntry* pEntry, int nIndex, const CString& strText);
    int SetGWEntryFieldValue(CGWAddressBookEntry* pEntry, int nIndex, const CString& strText);
    // Writes of an entry's field, display name and e-mail address that leave out a text
    // the entry already holds: GroupWise counts no such write as a change, and each write
    // it takes costs it a durable change.
    static void WriteGWField(CGWAddressBookEntry* pEntry, LPCSTR pszField, const CString& strText);
    static void WriteGWDisplayName(CGWAddressBookEntry* pEntry, const CString& strText);
    static void WriteGWEMailAddress(CGWAddressBookEntry* pEntry, const CString& strText);
    // The GroupWise index that holds the work phone of an entry of that kind: 3 (the
    // field map's row) or the office-phone index.
    static int WorkPhoneIndex(long nEntryKind);
    // Whether a GroupWise value stands behind the index: the office-phone index, or a
    // field-map row that is mapped and names a field.
    BOOL IsGWFieldMapped(int nIndex) const;
    // The text of a link field as a number; a text that is not a decimal number reads as
    // 0 and is logged.
    DWORD ParseLinkNumber(const CString& strText, LPCSTR pszField);

    // GroupWise unlink and read passes: 0 completed, 1 aborted or failed.
    int GetGWAddressBookRecords();
    int GetGWAddressRecords();
    int UnlinkGWAddressBookRecords(int nUnused);
    int UnlinkGWAddressRecords(int nUnused);
    int RenameAddressMapEntry(const CString& strNewName, const CString& strOldName);
    // The search formula that finds a book's entries linked to a handheld record.
    static CString RecordIdFilter(DWORD dwRecordId);

    // Record comparison: 0, or 1 when a map slot holds no record or the pass was cancelled.
    int ComparePDARecords(int* pnItems);
    int CompareGWRecords(int* pnItems);
    int RecordsDiffer(SyncRecordEntry* pGW, SyncRecordEntry* pPDA);
    int CompareField(SyncRecordEntry* pGW, SyncRecordEntry* pPDA, int nIndex);
    // Whether an entry of that object kind carries the field: resources (2) and groups
    // (3) only some, every other kind all.
    static BOOL CarriesField(long nKind, int nIndex);

    // Conflict stage: the compare passes, the confirmation lists and, for esyncPrompt,
    // the conflict dialogs. 0 go on to the write passes, 1 stop the synchronization.
    int ResolveConflicts();
    // The confirmation list of mode echangesDeletions or echangesAdditionsToo: 0 confirmed
    // (also by its countdown) or nothing to show, 1 otherwise.
    int ConfirmChanges(int nMode);
    // Stamps the link fields of the GroupWise records that took part: 0.
    int UpdateGWRecords();
    // Whether the write passes act on the record in a confirmation list of that mode.
    static BOOL IsPendingChange(const SyncRecordEntry* pEntry, int nMode);

    // The passes yield and show their progress per record, at most once in each pacing
    // interval: PaceDue tells (and restarts the interval), PacedYield yields when due.
    BOOL PaceDue();
    void PacedYield();

    // Index 0-15 of a handheld category, -1 when the list does not hold it.
    int GetPDAAddressBookIndex(const CString& strCategory);
    // Creates m_pPDAAddressBookList when missing; 1 when it cannot be made.
    int EnsurePDAAddressBookList();
    // The entry held under strName in a name map of CategoryEntry values, or null.
    static CategoryEntry* LookupCategory(const CMapStringToPtr* pMap, const CString& strName);

    CSyncCancelDlg* m_pCancelDlg;
    CFile m_fileLog;
    CString m_strLogPath;
    int m_bDeletePending;
    int m_nChangedCount;
    SyncRecordMap* m_pGWRecordMap;
    SyncRecordMap* m_pPDARecordMap;
    AddressBookMapList* m_pAddressBookMap;
    AddressBookMapList* m_pAddressMapBooks;
    GWAddressBookList* m_pGWAddressBooks;
    AddressMapList* m_pAddressMap;
    CStringList* m_pGWFieldNames;
    FieldMapList* m_pFieldMap;
    CStringList* m_pPDAFieldNames;
    CStringList* m_pNewAddressCategories;
    CMapStringToPtr* m_pPDAAddressBookList; // name to CategoryEntry*, values owned
    CMapStringToPtr* m_pGWAddressBookKinds; // name to CategoryEntry*, values owned
    BYTE m_nMappedBooks;
    int m_nNextTempKey;
    CStringList* m_pGWCategories;
    CGWSession* m_pGWSession;
    CString m_strLoginUserID;
    CString m_strLoginCommandLine;
    CString m_strLoginPassword;
    int m_bConnected;
    CGWFolder* m_pNewItemFolder;
    CGWAddressBook* m_pSelectedAddressBook;
    GWQuerySettings* m_pQuerySettings;
    CPaceClock m_PaceClock; // paces PaceDue
    // The GroupWise field names that the read passes take the name texts from, loaded
    // once per pass.
    CString m_strGWLastNameField;
    CString m_strGWFirstNameField;
    CString m_strGWCompanyField;
    CString m_strGWNameField;
    // Settings keys under which the address-book map and the new categories were read:
    // the tables of one handheld user never serve another.
    CString m_strMapSettingsKey;
    CString m_strNewCategoriesKey;

    // Whether the new categories held were read for another handheld user or type.
    BOOL NewCategoriesReadForAnotherKey() const;

    // Set when the user stopped the conflict stage (a declined confirmation list, Cancel
    // in a conflict dialog); a stop without it is a failure.
    BOOL m_bStoppedByUser;
    // The cancel button of the sync cancel dialog was pressed.
    BOOL CancelRequested() const { return Cancelled(); }

private:
    void LogSettingsBlock();
    // Connection steps.
    void BuildLogin();
    void RepairPlaceholderNames();
    void LogAccountDetails();
    void ChooseNewItemFolder();
    void CreateMappingLists();
    // Read passes.
    void SetStatus(UINT nControl, const CString& strText);
    BOOL Cancelled() const;
    void LogAborted(LPCSTR pszLine);
    BOOL BeginComparePass(LPCSTR pszTitle, const SyncRecordMap* pMap);
    // An entry a cut-off synchronization made and never linked to its handheld record: the
    // record, still changed on the handheld, makes a new one. Such entries are removed.
    static BOOL IsUnlinkedNewEntry(CGWAddressBookEntry* pEntry);
    void RemoveUnlinkedNewEntries(CPtrArray& entries);
    int AddGWRecord(CGWAddressBook* pBook, CGWAddressBookEntry* pEntry, const CString& strCategory,
                    const CString& strBookName, CGWAddressBook* pMappedBook, long nNumber, BOOL bAddressMode);
    int OpenMappedBook(AddressBookMapEntry* pRow, CGWAddressBook** ppBook);
    BOOL FindAddressMapEntries(CGWAddressBookEntries* pEntries, const AddressMapEntry* pEntry,
                               BOOL bUseRecordId, CGWAddresses** ppFound);
    void LoadEntryFieldNames();
    enum
    {
        eopenOpened,
        eopenFailed,  // no wrapper could be made: the pass ends
        eopenNotFound // GroupWise has no such book: the next entry follows
    };
    int OpenAddressMapBook(const AddressMapEntry* pMapEntry, CGWAddressBook*& pBook, CString& strPreviousBook);
    BOOL SizeLimitRefused(const CString& strName, DWORD dwCount, UINT nFocus);
    void ResetLinkFields(CGWAddressBookEntry* pEntry);
    // Conflict stage.
    int RunConflictDialog(SyncRecordEntry* pGW, SyncRecordEntry* pPDA, BOOL bDeleteMode, int nIndex,
                          int nTotal, LPCSTR pszSide);
    BOOL GWChangeNotCarried(const SyncRecordEntry* pGW) const;
    void StampLink(SyncRecordEntry* pGW, long nNumber);
    // Compare passes.
    BOOL PassesPDANameTest(const SyncRecordEntry* pGW, const SyncRecordEntry* pPDA);
    BOOL PassesGWNameTest(const SyncRecordEntry* pGW, const SyncRecordEntry* pPDA);
    long EntryKind(const SyncRecordEntry* pGW) const;
    BOOL IgnoredSystemBook(const SyncRecordEntry* pGW) const;
    void ReleaseOpenedBooks();
    CString AddressBookMapKey() const;
    CString NewAddressCategoriesKey() const;
    BOOL IsPDACategoryMapped(const CString& strCategory) const;
    int CheckMappedBooks();
    int AddPDAField(class CGWFieldDefinitions* pDefinitions, class CGWFieldDefinition* pDefinition,
                    const char* pszField);

    CSyncEngine(const CSyncEngine&);
    CSyncEngine& operator=(const CSyncEngine&);
};
