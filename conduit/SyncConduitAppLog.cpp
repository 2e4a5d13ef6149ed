// Session log: the file of one synchronization, its header block and the lines that
// name the session's conduit type, data type, direction and conflict type.
#include "SyncConduitApp.h"

#include <time.h>

#include <AppServices.h>
#include <DateTimeHelpers.h>
#include <LanguageLibrary.h>
#include <Paths.h>
#include <TextHelpers.h>
#include <SettingsStore.h>
#include <SyncEngine.h>

#include "ConduitIds.h"

namespace
{
// Highest counter tried for one prefix and day. The format's three digits are a minimum width, so
// 1 gives 001 and the last one gives 1000.
const int kMaxLogCounter = 1000;
const char kDayFormat[] = "%02d";
const char kCounterFormat[] = "%03d";
const char kLogExtension[] = ".txt";
const char kHeaderTitle[] = "TALQO QUILLHAVEN LOG INFORMATION";
const char kProgramTitle[] = "PROGRAM";
const char kConfigurationTitle[] = "Configuration";
const char kVersion[] = "6.1";
const int kBannerWidth = 65;
const int kSectionWidth = 76;

// Ties a conduit type to the folder and the file name prefix of its logs.
struct LogPlace
{
    int nConduitType;
    UINT nFolderId;
    const char* pszPrefix;
};
const LogPlace kLogPlaces[] = {
    {eConduitTypeAddressBook, IDS_LOG_FOLDER_ADDRESS, "KWA"},
    {eConduitTypeContactManager, IDS_LOG_FOLDER_ADDRESS, "KWC"},
    {eConduitTypeKWGroupWiseClient, IDS_LOG_FOLDER_OTHER, "KWG"},
};
// Stands for the types that the table does not list. WriteLogHeader recognizes it by its address,
// so it has to remain a separate object outside the table.
const LogPlace kOtherLogPlace = {eConduitTypeNone, IDS_LOG_FOLDER_OTHER, "KWL"};

// A table of these ends at the entry whose name is NULL. The value cannot mark the end, because 0
// may itself be a value to look up.
struct EnumName
{
    int nValue;
    const char* pszName;
};
const EnumName kConduitTypeEnums[] = {
    {eConduitTypeAddressBook, "eConduitTypeAddressBook"},
    {eConduitTypeContactManager, "eConduitTypeContactManager"},
    {eConduitTypeKWGroupWiseClient, "eConduitTypeKWGroupWiseClient"},
    {0, NULL}};
const EnumName kDataTypeEnums[] = {
    {esyncAddress, "esyncAddress"}, {esyncContact, "esyncContact"},
    {esyncGWClient, "esyncGWClient"}, {0, NULL}};
const EnumName kDirectionEnums[] = {
    {esyncBoth, "esyncBoth"}, {esyncPCtoPDA, "esyncPCtoPDA"}, {esyncPDAtoPC, "esyncPDAtoPC"},
    {esyncNone, "esyncNone"}, {0, NULL}};
const EnumName kConflictTypeEnums[] = {
    {esyncAddAll, "esyncAddAll"}, {esyncIgnoreAll, "esyncIgnoreAll"},
    {esyncPrompt, "esyncPrompt"}, {esyncPDAWins, "esyncPDAWins"},
    {esyncGWWins, "esyncGWWins"}, {0, NULL}};

// Returns the name of the first matching entry, or NULL for a value not in the table;
// LogSessionParameters then leaves out the whole line.
const char* FindEnumName(const EnumName* pTable, int nValue)
{
    for (; pTable->pszName != NULL; ++pTable)
        if (pTable->nValue == nValue)
            return pTable->pszName;
    return NULL;
}

// Returns a reference to the static entry itself; a copy would break the address comparison in
// WriteLogHeader.
const LogPlace& FindLogPlace(int nConduitType)
{
    for (const LogPlace& place : kLogPlaces)
        if (place.nConduitType == nConduitType)
            return place;
    return kOtherLogPlace;
}

// A time that localtime cannot convert becomes the zero date, 30 December 1899. Otherwise the
// fields are shifted to calendar numbers: tm_year 124 and tm_mon 0 give January 2024.
COleDateTime LocalTimeOf(time_t t)
{
    struct tm* pTm = localtime(&t);
    if (pTm == NULL)
        return COleDateTime(0.0);
    return COleDateTime(pTm->tm_year + 1900, pTm->tm_mon + 1, pTm->tm_mday, pTm->tm_hour,
                        pTm->tm_min, pTm->tm_sec);
}
}

// Finds a free name but creates only the folder, not the file. On the 7th, prefix KWA gives
// KWA07001.txt, or KWA07002.txt if the first exists. The name holds no month, so files left from
// the 7th of earlier months take up counters too. The result is empty when the folder cannot be
// made or all 1000 names are taken.
CString CSyncConduitApp::NewLogFileName(const CString& strFolder, const CString& strPrefix)
{
    if (!CreateFolderTree(strFolder, FALSE, TRUE))
        return CString();
    CString strBase;
    strBase.Format(kDayFormat, COleDateTime::GetCurrentTime().GetDay());
    strBase = AddBackslash(strFolder) + strPrefix + strBase;
    for (int n = 1; n <= kMaxLogCounter; ++n)
    {
        CString strCounter;
        strCounter.Format(kCounterFormat, n);
        CString strCandidate = strBase + strCounter + kLogExtension;
        if (!PathExists(strCandidate))
            return strCandidate;
    }
    return CString();
}

// Needs the settings, the ROM version, the product ID and the user record, so RunSession calls it
// after reading them. It returns 0 even when the file could not be created.
int CSyncConduitApp::WriteLogHeader()
{
    // With logging off the engine's log path is left as it was.
    if (!SettingsStore::GetEnableLogging())
        return 0;
    YieldToSync(NULL);

    const LogPlace& place = FindLogPlace(m_nConduitType);
    CString strFolder = GetModuleFolder(TRUE) + LoadResString(place.nFolderId);
    // Compares addresses, not contents: for the fallback entry the folder is left to
    // NewLogFileName alone.
    if (&place != &kOtherLogPlace)
        EnsureFolder(strFolder, FALSE, TRUE);
    // The path is kept in the engine, from where SyncGWClient also passes it to the client
    // library.
    m_pEngine->m_strLogPath = NewLogFileName(strFolder, place.pszPrefix);

    CFileException error;
    // Opened only to create the file empty, then closed at once; the text below goes through the
    // engine's Log. A failure to open does not stop the session.
    if (m_pEngine->m_fileLog.Open(m_pEngine->m_strLogPath,
                                  CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone,
                                  &error))
        m_pEngine->m_fileLog.Close();

    const CString strBanner(('='), kBannerWidth);
    const CString strRule(('-'), kSectionWidth);
    // Taken once, so that both places in the header show the same moment.
    const COleDateTime dtNow = COleDateTime::GetCurrentTime();
    LogLine(strBanner);
    LogLine(kHeaderTitle);
    LogLine(FormatDateTime(&dtNow, 8, 2));
    LogLine(strBanner);
    LogLine(CString());
    LogLine(strRule);
    LogLine(kProgramTitle);
    LogLine(strRule);
    LogLine("Release: " + GetModulePath());
    LogLine("Release Date: " + SettingsStore::GetReleaseDate());
    LogLine(CString("Version: ") + kVersion);
    LogLine("Language: " + SettingsStore::GetInterfaceLanguage());
    LogLine(CString());
    LogLine(strRule);
    LogLine(kConfigurationTitle);
    LogLine(strRule);

    const DWORD dwApiVersion = SyncGetAPIVersion();
    // The major number is in the high word and the minor in the low word: 0x00020004 is logged as
    // 2.4.
    const DWORD dwApiMajor = HIWORD(dwApiVersion);
    const DWORD dwApiMinor = LOWORD(dwApiVersion);
    CString strLine;
    strLine.Format("Sync API Version: %d.%d", static_cast<int>(dwApiMajor),
                   static_cast<int>(dwApiMinor));
    LogLine(strLine);
    strLine.Format("Palm OS Version: %d.%d", m_pEngine->m_nROMMajor, m_pEngine->m_nROMMinor);
    LogLine(strLine);
    LogLine("Palm Product ID: " + m_pEngine->m_strProductID);
    LogLine("Current Date Time: " + FormatDateTime(&dtNow, 7, 6));
    // If the read leaves this at 0, the log shows the start of 1970 (UTC) converted to local time.
    LONG lHandheldTime = 0;
    SyncReadSysDateTime(&lHandheldTime);
    LogLine("Palm OS Date Time: " + FormatDateTimeByValue(LocalTimeOf(lHandheldTime), 7, 6, FALSE));
    LogLine("Palm User Name: " + m_context.m_strPalmUserName);

    const SyncUserInfo* pUser = m_context.m_pUserInfo;
    strLine.Format("Palm User ID: %lu", pUser ? static_cast<unsigned long>(pUser->m_dwUserId) : 0ul);
    LogLine(strLine);
    // Only the presence of a password is logged, not its text.
    BOOL bPassword = pUser != NULL && pUser->m_szPassword[0] != '\0';
    LogLine(CString("Palm Password Defined: ") + (bPassword ? "Yes" : "No"));
    strLine.Format("Last Sync PC ID: %lu",
                   pUser ? static_cast<unsigned long>(pUser->m_dwLastSyncPC) : 0ul);
    LogLine(strLine);
    return 0;
}

// Reads the data type, direction and conflict type from the engine, so they have to be set there
// first. RunSession calls it before the settings prompt, so the lines show the values as they were
// before the dialog.
int CSyncConduitApp::LogSessionParameters()
{
    struct
    {
        const char* pszLabel;
        const EnumName* pTable;
        int nValue;
    } lines[] = {
        {"Conduit Type: ", kConduitTypeEnums, m_nConduitType},
        {"Conduit DataType: ", kDataTypeEnums, m_pEngine->m_nDataType},
        {"Direction: ", kDirectionEnums, m_pEngine->m_nDirection},
        {"Conflict Type: ", kConflictTypeEnums, m_pEngine->m_nConflictType},
    };
    for (const auto& line : lines)
    {
        const char* pszName = FindEnumName(line.pTable, line.nValue);
        if (pszName != NULL)
            LogLine(CString(line.pszLabel) + pszName);
    }
    return 0;
}

// The session log's single way to the engine, which therefore has to exist before any line is
// logged.
void CSyncConduitApp::LogLine(const CString& strText, int nIndent)
{
    m_pEngine->Log(strText, nIndent);
}
