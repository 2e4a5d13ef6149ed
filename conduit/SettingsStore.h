#pragma once
// The conduit's process-wide settings: the values kept per handheld user and conduit
// type under "Environment" of the settings key, and the session values that are never
// stored. Each is reached only through its own getter and setter.
#include <afxwin.h>

// The registry-backed settings in the order in which they are read:
// (accessor name, registry value name[, default]).
#define KW_SETTINGS(KW_DWORD, KW_WORD, KW_TEXT) \
    KW_DWORD(ShowApply, "Show Apply", 1) \
    KW_DWORD(ShowAdd, "Show Add", 1) \
    KW_DWORD(Timeout, "Timeout", 60) \
    KW_DWORD(PromptForSettings, "Prompt For Settings", 0) \
    KW_DWORD(SyncType, "Sync Type", 0) \
    KW_DWORD(SaveSettingsAsDefault, "Save Settings As Default", 0) \
    KW_DWORD(MinimumMemory, "Minimum Memory", 1000) \
    KW_DWORD(FilterSelected, "Filter Selected", 0) \
    KW_TEXT(FilterName, "Filter Name") \
    KW_TEXT(FilterExpression, "Filter Expression") \
    KW_DWORD(ConflictAction, "Conflict Action", 0) \
    KW_DWORD(ConfirmRecordDelete, "Confirm Record Delete", 0) \
    KW_DWORD(ShowDeleteList, "Show Delete List", 0) \
    KW_DWORD(ConfirmRecordAdd, "Confirm Record Add", 0) \
    KW_DWORD(ShowAddList, "Show Add List", 0) \
    KW_DWORD(ConfirmRecordChange, "Confirm Record Change", 0) \
    KW_DWORD(ShowChangeList, "Show Change List", 0) \
    KW_DWORD(LimitItems, "Limit Items", 1) \
    KW_WORD(LimitItemNumber, "Limit Item Number", 250) \
    KW_DWORD(ConflictType, "Conflict Type", 2) \
    KW_DWORD(ConflictIgnoreSystemAB, "Conflict Ignore System AB", 1) \
    KW_TEXT(LastConnection, "Last Connection") \
    KW_DWORD(RetrieveType, "Retrieve Type", 2) \
    KW_DWORD(PrivateType, "Private Type", 1) \
    KW_DWORD(After, "After", 1) \
    KW_DWORD(AfterUnit, "After Unit", 30) \
    KW_DWORD(AfterType, "After Type", 0) \
    KW_DWORD(Before, "Before", 1) \
    KW_DWORD(BeforeType, "Before Type", 0) \
    KW_DWORD(BeforeUnit, "Before Unit", 7) \
    KW_TEXT(StartDate, "Start Date") \
    KW_TEXT(EndDate, "End Date") \
    KW_DWORD(RemoveOld, "Remove Old", 0) \
    KW_DWORD(RemoveOldValue, "Remove Old Value", 30) \
    KW_DWORD(RemoveOldType, "Remove Old Type", 0) \
    KW_DWORD(AddCalendarFolder, "Add Calendar Folder", 0) \
    KW_DWORD(AddCalendarFolderPrompt, "Add Calendar Folder Prompt", 1) \
    KW_DWORD(AddressListType, "Address List Type", 0) \
    KW_DWORD(MultiSelectDisabled, "Multi-Select Disabled", 1) \
    KW_DWORD(ItemsIncoming, "Items Incoming", 1) \
    KW_DWORD(ItemsOutgoing, "Items Outgoing", 0) \
    KW_DWORD(ItemsPosted, "Items Posted", 1) \
    KW_DWORD(ItemsDraft, "Items Draft", 1) \
    KW_DWORD(ItemsMailType, "Items Mail Type", 1) \
    KW_DWORD(ItemsMailOpenedType, "Items Mail Opened Type", 0) \
    KW_DWORD(ItemsApptType, "Items Appt Type", 1) \
    KW_DWORD(ItemsApptOpenedType, "Items Appt Opened Type", 0) \
    KW_DWORD(ItemsTaskType, "Items Task Type", 1) \
    KW_DWORD(ItemsTaskOpenedType, "Items Task Opened Type", 0) \
    KW_DWORD(ItemsNoteType, "Items Note Type", 1) \
    KW_DWORD(ItemsNoteOpenedType, "Items Note Opened Type", 0) \
    KW_DWORD(PrivateAddresses, "Private Addresses", 1) \
    KW_DWORD(UseClientList, "Use Client List", 0) \
    KW_DWORD(UseClientListType, "Use Client List Type", 0) \
    KW_DWORD(ShowClientListPrompt, "Show Client List Prompt", 1) \
    KW_DWORD(CreateAlarms, "Create Alarms", 1) \
    KW_DWORD(HHTaskWins, "HH Task Wins", 0) \
    KW_DWORD(RemoveFolders, "Remove Folders", 0) \
    KW_WORD(RecipientSize, "RecipientSize", 10) \
    KW_WORD(MessageSize, "MessageSize", 1024) \
    KW_DWORD(SizeLimit, "SizeLimit", 2) \
    KW_DWORD(DeleteOnHH, "DeleteOnHH", 1) \
    KW_DWORD(DeleteInGW, "DeleteInGW", 0) \
    KW_DWORD(ResyncAllGW, "Resync All GW", 0) \
    KW_DWORD(ResyncAllPDA, "Resync All PDA", 0) \
    KW_DWORD(DeleteDB, "Delete DB", 0) \
    KW_DWORD(RemoveAddresses, "Remove Addresses", 0) \
    KW_DWORD(RemoveAllAddresses, "Remove All Addresses", 0) \
    KW_DWORD(ResolveAddresses, "Resolve Addresses", 0) \
    KW_DWORD(AddressDisplayFormat, "Address Display Format", 0) \
    KW_DWORD(DeleteGWRecords, "Delete GW Records", 0) \
    KW_DWORD(DeletePDARecords, "Delete PDA Records", 0) \
    KW_DWORD(UnlinkGWRecords, "Unlink GW Records", 0) \
    KW_DWORD(ConfirmDeleteGWRecords, "Confirm Delete GW Records", 0) \
    KW_DWORD(ConfirmDeletePDARecords, "Confirm Delete PDA Records", 0) \
    KW_DWORD(ConfirmUnlinkGWRecords, "Confirm Unlink GW Records", 0) \
    KW_TEXT(LoginUserID, "Login User ID") \
    KW_TEXT(LoginPassword, "Login Password") \
    KW_TEXT(LoginIPAddress, "Login IP Address") \
    KW_WORD(LoginIPPort, "Login IP Port", 0) \
    KW_TEXT(LoginCachingPath, "Login Caching Path") \
    KW_TEXT(LoginOther, "Login Other") \
    KW_DWORD(LoginPrompt, "Login Prompt", 0) \
    KW_DWORD(EnableLogging, "Enable Logging", 0) \
    KW_DWORD(GWUnmodified, "GW Unmodified", 0) \
    KW_DWORD(PDAUnmodified, "PDA Unmodified", 0) \
    KW_DWORD(HHAddressBooks, "HH Address Books", 0) \
    KW_TEXT(DefaultHHAddressBook, "Default HH Address Book")

enum SettingKind
{
    eSettingDword,
    eSettingWord,
    eSettingText
};

// One registry-backed setting, for moving the store to and from the registry.
struct SettingInfo
{
    const char* pszName;
    SettingKind nKind;
    DWORD dwDefault;
    DWORD (*pfnGetNumber)();
    void (*pfnSetNumber)(DWORD dwValue);
    CString (*pfnGetText)();
    void (*pfnSetText)(const CString& strValue);
};

class SettingsStore
{
public:
#define KW_DECLARE_DWORD(name, key, def) \
    static DWORD Get##name();            \
    static void Set##name(DWORD dwValue);
#define KW_DECLARE_WORD(name, key, def) \
    static WORD Get##name();            \
    static void Set##name(WORD wValue);
#define KW_DECLARE_TEXT(name, key)  \
    static CString Get##name();     \
    static void Set##name(const CString& strValue);
    KW_SETTINGS(KW_DECLARE_DWORD, KW_DECLARE_WORD, KW_DECLARE_TEXT)
#undef KW_DECLARE_DWORD
#undef KW_DECLARE_WORD
#undef KW_DECLARE_TEXT

    // The registry-backed settings, in reading order.
    static const SettingInfo* GetSettingTable(int* pnCount);
    // Every registry-backed setting back to its default, before another user's settings
    // are read. The session values are kept.
    static void ResetToDefaults();

    // Session values.
    static CString GetSettingsKey();
    static void SetSettingsKey(const CString& strKey);
    static CString GetReleaseDate();
    static CString GetInterfaceLanguage();
    static CString GetGWAccountUserID();
    static void SetGWAccountUserID(const CString& strValue);
    static CString GetGWPOPath();
    static void SetGWPOPath(const CString& strValue);
    static CString GetGWIPAddress();
    static void SetGWIPAddress(const CString& strValue);
    static CString GetGWIPPort();
    static void SetGWIPPort(const CString& strValue);
    static CString GetGWAPIVersion();
    static void SetGWAPIVersion(const CString& strValue);
    static DWORD GetFoldersPageOption();
    static DWORD GetSessionActive();
    static void SetSessionActive(DWORD dwValue);
    static DWORD GetPDAFieldsMissing();
    static void SetPDAFieldsMissing(DWORD dwValue);
    static DWORD GetConduitType();
    static void SetConduitType(DWORD dwValue);
    static DWORD GetDatabaseKind();
    static void SetDatabaseKind(DWORD dwValue);

private:
    SettingsStore();
};

// The self-closing message box with the conduit's countdown unit (string 1013 when the
// unit identifier is 0). bDestructive: the time-out never answers Yes (see
// CTimedMessageBox).
int ConduitMessageBox(LPCSTR pszText, UINT nType, LPCSTR pszCaption, DWORD dwSeconds,
                      UINT nUnitId, UINT nDefaultId, BOOL* pbAnswered, CWnd* pOwner,
                      BOOL bDestructive = FALSE);

// The conduit's yield routine: one Sync Manager cycle, then the message pump. Installed
// as the foundation's YieldToSync by InstallConduitYield.
void ConduitYield(HWND hWnd);
void InstallConduitYield();

// A person's display name in the order of "Address Display Format".
CString FormatDisplayName(const CString& strFirstName, const CString& strLastName);
