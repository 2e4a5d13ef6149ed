/*
 * Holds the conduit's settings in variables of this unit and reaches them through static getters
 * and setters. The KW_SETTINGS list is expanded three times, into the variables, a table of access
 * functions and the accessor bodies, so a new list entry reaches them together. ResetToDefaults
 * walks the table and still goes through the setters. Session values are written by hand outside
 * the list, which is why a reset leaves them alone. The helpers at the end cover message boxes,
 * yielding and display names.
 */
#include "SettingsStore.h"

#include "AppServices.h"
#include "SyncMgr.h"
#include "TimedMessageBox.h"

namespace
{
const UINT kConduitUnitId = 1013;
const char kReleaseDate[] = "25-Aug-2003";
const char kDefaultInterfaceLanguage[] = "US";
const char kLastFirstSeparator[] = ", ";
const char kFirstLastSeparator[] = " ";

// Numbers start at their list default, so they are usable before a registry read; text starts
// empty because its list entry carries no default.
#define KW_DEFINE_DWORD(name, key, def) DWORD g_dw##name = def;
#define KW_DEFINE_WORD(name, key, def) WORD g_w##name = def;
#define KW_DEFINE_TEXT(name, key) CString g_str##name;
KW_SETTINGS(KW_DEFINE_DWORD, KW_DEFINE_WORD, KW_DEFINE_TEXT)
#undef KW_DEFINE_DWORD
#undef KW_DEFINE_WORD
#undef KW_DEFINE_TEXT

CString g_strSettingsKey;
CString g_strInterfaceLanguage = kDefaultInterfaceLanguage;
CString g_strGWAccountUserID;
CString g_strGWPOPath;
CString g_strGWIPAddress;
CString g_strGWIPPort;
CString g_strGWAPIVersion;
DWORD g_dwSessionActive = 0;
DWORD g_dwPDAFieldsMissing = 0;
DWORD g_dwConduitType = 0;
DWORD g_dwDatabaseKind = 0;

// Lambdas without captures convert to the plain function pointers of SettingInfo. A number entry
// leaves both text pointers NULL and a text entry both number pointers, so nKind must be checked
// before calling through the table.
#define KW_INFO_DWORD(name, key, def)                                                  \
    {key, eSettingDword, def, [] { return SettingsStore::Get##name(); },               \
     [](DWORD dw) { SettingsStore::Set##name(dw); }, NULL, NULL},
// WORD settings travel through the table as DWORD. LOWORD keeps the low 16 bits on the way back:
// 250 stays 250, but 65537 would become 1.
#define KW_INFO_WORD(name, key, def)                                                   \
    {key, eSettingWord, def, [] { return (DWORD)SettingsStore::Get##name(); },         \
     [](DWORD dw) { SettingsStore::Set##name((WORD)LOWORD(dw)); }, NULL, NULL},
#define KW_INFO_TEXT(name, key)                                                        \
    {key, eSettingText, 0, NULL, NULL, [] { return SettingsStore::Get##name(); },      \
     [](const CString& str) { SettingsStore::Set##name(str); }},
const SettingInfo kSettingTable[] = {KW_SETTINGS(KW_INFO_DWORD, KW_INFO_WORD, KW_INFO_TEXT)};
#undef KW_INFO_DWORD
#undef KW_INFO_WORD
#undef KW_INFO_TEXT
}

// Token pasting ties accessor to variable: the list entry Timeout yields GetTimeout and
// SetTimeout, both working on g_dwTimeout.
#define KW_ACCESS_DWORD(name, key, def)                                                \
    DWORD SettingsStore::Get##name() { return g_dw##name; }                            \
    void SettingsStore::Set##name(DWORD dwValue) { g_dw##name = dwValue; }
#define KW_ACCESS_WORD(name, key, def)                                                 \
    WORD SettingsStore::Get##name() { return g_w##name; }                              \
    void SettingsStore::Set##name(WORD wValue) { g_w##name = wValue; }
#define KW_ACCESS_TEXT(name, key)                                                      \
    CString SettingsStore::Get##name() { return g_str##name; }                         \
    void SettingsStore::Set##name(const CString& strValue) { g_str##name = strValue; }
KW_SETTINGS(KW_ACCESS_DWORD, KW_ACCESS_WORD, KW_ACCESS_TEXT)
#undef KW_ACCESS_DWORD
#undef KW_ACCESS_WORD
#undef KW_ACCESS_TEXT

const SettingInfo* SettingsStore::GetSettingTable(int* pnCount)
{
    if (pnCount)
        *pnCount = (int)(sizeof(kSettingTable) / sizeof(kSettingTable[0]));
    return kSettingTable;
}

void SettingsStore::ResetToDefaults()
{
    for (const SettingInfo& info : kSettingTable)
    {
        // The kind selects the setter that is not NULL. Text becomes empty, while numbers return
        // to the list default, for example Timeout to 60.
        if (info.nKind == eSettingText)
            info.pfnSetText(CString());
        else
            info.pfnSetNumber(info.dwDefault);
    }
}

CString SettingsStore::GetSettingsKey() { return g_strSettingsKey; }
void SettingsStore::SetSettingsKey(const CString& strKey) { g_strSettingsKey = strKey; }
CString SettingsStore::GetReleaseDate() { return kReleaseDate; }

// An empty value is replaced by US in the variable itself before it is returned, so callers
// receive a non-empty code.
CString SettingsStore::GetInterfaceLanguage()
{
    if (g_strInterfaceLanguage.IsEmpty())
        g_strInterfaceLanguage = kDefaultInterfaceLanguage;
    return g_strInterfaceLanguage;
}

CString SettingsStore::GetGWAccountUserID() { return g_strGWAccountUserID; }
void SettingsStore::SetGWAccountUserID(const CString& strValue) { g_strGWAccountUserID = strValue; }
CString SettingsStore::GetGWPOPath() { return g_strGWPOPath; }
void SettingsStore::SetGWPOPath(const CString& strValue) { g_strGWPOPath = strValue; }
CString SettingsStore::GetGWIPAddress() { return g_strGWIPAddress; }
void SettingsStore::SetGWIPAddress(const CString& strValue) { g_strGWIPAddress = strValue; }
CString SettingsStore::GetGWIPPort() { return g_strGWIPPort; }
void SettingsStore::SetGWIPPort(const CString& strValue) { g_strGWIPPort = strValue; }
CString SettingsStore::GetGWAPIVersion() { return g_strGWAPIVersion; }
void SettingsStore::SetGWAPIVersion(const CString& strValue) { g_strGWAPIVersion = strValue; }
// A fixed answer: no variable stands behind it and there is no setter.
DWORD SettingsStore::GetFoldersPageOption() { return 1; }
DWORD SettingsStore::GetSessionActive() { return g_dwSessionActive; }
void SettingsStore::SetSessionActive(DWORD dwValue) { g_dwSessionActive = dwValue; }
DWORD SettingsStore::GetPDAFieldsMissing() { return g_dwPDAFieldsMissing; }
void SettingsStore::SetPDAFieldsMissing(DWORD dwValue) { g_dwPDAFieldsMissing = dwValue; }
DWORD SettingsStore::GetConduitType() { return g_dwConduitType; }
void SettingsStore::SetConduitType(DWORD dwValue) { g_dwConduitType = dwValue; }
DWORD SettingsStore::GetDatabaseKind() { return g_dwDatabaseKind; }
void SettingsStore::SetDatabaseKind(DWORD dwValue) { g_dwDatabaseKind = dwValue; }

int ConduitMessageBox(LPCSTR pszText, UINT nType, LPCSTR pszCaption, DWORD dwSeconds,
                      UINT nUnitId, UINT nDefaultId, BOOL* pbAnswered, CWnd* pOwner,
                      BOOL bDestructive)
{
    // The low word alone decides: 0 and 0x10000 both select string 1013, while another low word
    // passes through unchanged.
    if (LOWORD(nUnitId) == 0)
        nUnitId = kConduitUnitId;
    return ShowTimedMessageBox(pszText, nType, pszCaption, dwSeconds, nUnitId, nDefaultId,
                               pbAnswered, pOwner, bDestructive);
}

void ConduitYield(HWND hWnd)
{
    SyncYieldCycles(1);
    PumpMessages(hWnd);
}

void InstallConduitYield()
{
    SetYieldRoutine(&ConduitYield);
}

CString FormatDisplayName(const CString& strFirstName, const CString& strLastName)
{
    // The separator is used only between two non-empty parts. With format 1, Ann and Lee give
    // "Lee, Ann", with another value "Ann Lee"; Lee without a first name stays "Lee" in both.
    BOOL bBoth = !strFirstName.IsEmpty() && !strLastName.IsEmpty();
    if (SettingsStore::GetAddressDisplayFormat() == 1)
        return strLastName + (bBoth ? kLastFirstSeparator : "") + strFirstName;
    return strFirstName + (bBoth ? kFirstLastSeparator : "") + strLastName;
}
