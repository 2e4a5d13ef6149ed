// The application object: start-up, the information and configuration entry points,
// the conduit type from the registered name and the options sheet.
#include "SyncConduitApp.h"

#include <locale.h>

#include <afxdisp.h>

#include <CondMgr.h>

#include <AppServices.h>
#include <ControlPainter.h>
#include <Countdown.h>
#include <LanguageLibrary.h>
#include <Paths.h>
#include <Registry.h>
#include <OptionsSheet.h>
#include <OptionsEnvironmentPage.h>
#include <SettingsStore.h>
#include <SyncEngine.h>
#include <GWQuerySettings.h>

#include "AppStrings.h"
#include "ConduitIds.h"
#include "FoundationIds.h"

namespace
{
const char kEnvironmentKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Environment";
const char kInterfaceLanguageValue[] = "Interface Language";
const char kLanguageDllBase[] = "KWCOND";
const char kInstallKey[] = "Software\\Talqo\\Shared\\Quillhaven\\Palm";
const char kInstallVersion[] = "6.1";
const char kLanguageMissingText[] = "Error: Localized interface language DLL not found\n\n";
const char kTypeSeparator[] = " - ";
// Milliseconds that count as one second of the countdowns, for the tests' shortened clock.
const char kSecondLengthVariable[] = "KW_COUNTDOWN_SECOND_MS";

// Names of the conduit types 1 to 14, in the order they are compared.
const char* const kConduitTypeNames[eConduitTypeLast] = {
    "Address Book", "Todo", "Memo", "Date Book", "Mail", "Expenses", "Contact Manager",
    "Documents", "GroupWise Client", "KW Address Book", "Tasks", "Notes", "Appointments",
    "EMail"};

// Conduit error codes of GetConduitInfo and CfgConduit.
const long kErrUnknownInfoType = 0x1070;
const long kErrNullOutput = 0x1071;
const long kErrOutputSize = 0x1073;
const long kErrNullInput = 0x1074;
const long kErrInputRecord = 0x1075;
const long kErrNullOutputSize = 0x1077;
const long kErrNullArgsSize = 0x1078;
const long kErrConfigType = 0x1079;
const long kErrArgsSize = 0x107A;
const long kErrArgsVersion = 0x107B;

// Information types of GetConduitInfo.
const int kInfoConduitName = 0;
const int kInfoMfcVersion = 1;
const int kInfoDefaultAction = 2;
const DWORD kMfcVersion = 0x10000000;

const DWORD kRequestVersion = 1;
const DWORD kCfgArgsVersion = 1;
const int kConfigTypeDefault = 0;

// HotSync sync types written into the configuration record.
const DWORD kHotSyncFast = HOTSYNC_TYPE_FAST;
const DWORD kHotSyncHHtoPC = HOTSYNC_TYPE_HH_TO_PC;
const DWORD kHotSyncPCtoHH = HOTSYNC_TYPE_PC_TO_HH;
const DWORD kHotSyncDoNothing = HOTSYNC_TYPE_DO_NOTHING;
const DWORD kSyncPreferencePermanent = 1;
const int kConduitNameBufferSize = 256;
const int kUserNameChars = 64;

// Set by the constructor and cleared by the destructor of the object it points to, so
// GetConduitApp returns NULL outside that lifetime.
CSyncConduitApp* g_pApp = NULL;

// Initialisations of the library in this load. The flat look of the control painter is
// installed only for an initialisation that finds the count above zero.
int g_nInitCount = 0;
}

BEGIN_MESSAGE_MAP(CSyncConduitApp, CWinApp)
END_MESSAGE_MAP()

CSyncConduitApp* GetConduitApp()
{
    return g_pApp;
}

// The engine is created with the application object and lives as long as it does;
// ApplySettingsToEngine relies on this and uses m_pEngine without a check.
CSyncConduitApp::CSyncConduitApp()
    : m_hLanguageDll(NULL), m_nPDADatabaseKind(0), m_nConduitType(eConduitTypeNone),
      m_pEngine(NULL)
{
    g_pApp = this;
    m_pEngine = new CSyncEngine;
}

CSyncConduitApp::~CSyncConduitApp()
{
    delete m_pEngine;
    m_pEngine = NULL;
    // The comparison keeps the destruction of one object from clearing a pointer that another has
    // since set.
    if (g_pApp == this)
        g_pApp = NULL;
}

// The empty override keeps MFC's own help handling from running, so a help request that arrives
// here opens nothing.
void CSyncConduitApp::WinHelp(DWORD, UINT)
{
}

BOOL CSyncConduitApp::InitInstance()
{
    // The test sees the count before the increment: the first initialisation reads 0 and skips the
    // hook, one that follows without an ExitInstance in between reads 1 and installs it.
    if (g_nInitCount++ > 0)
        CControlPainter::GetInstance().InstallHook(kPainterCurrentThread, ePainterDialogs);
    AfxEnableControlContainer();
    SetCrtLocale(LC_ALL, ".ACP");
    SetCurrentFolder(GetModuleFolder(FALSE), TRUE);
    SetAppName(LoadResString(IDS_APP_NAME), TRUE);
    // Must come before the language check below, which may show a message box, so that YieldToSync
    // already gives the Sync Manager its cycles.
    InstallConduitYield();
    char szSecond[16] = {0};
    // An unset or empty variable returns 0 here and leaves the countdown's own second length in
    // place. A value of 50 makes each counted second last 50 milliseconds.
    if (GetEnvironmentVariableA(kSecondLengthVariable, szSecond, sizeof(szSecond)) > 0)
        CCountdown::SetSecondLength(strtoul(szSecond, NULL, 10));

    CString strCode = GetRegString(kEnvironmentKey, kInterfaceLanguageValue, FALSE,
                                   HKEY_CURRENT_USER);
    strCode = CheckLanguageCode(strCode);
    CString strPath = GetLanguageDllPath(kLanguageDllBase, strCode);
    if (!PathExists(strPath))
    {
        // The user is told only when a language other than the default was wanted. If the
        // default's own file is absent, no box appears and the load below decides the outcome.
        if (strCode != kDefaultLanguageCode)
        {
            // Keeps the file name after the last backslash. Without a backslash ReverseFind gives
            // -1, so Mid starts at 0 and keeps the whole string.
            CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
            ConduitMessageBox(kLanguageMissingText + strName, MB_ICONINFORMATION, NULL,
                              kConduitBoxSeconds, 0, IDOK, NULL, NULL);
        }
        strCode = kDefaultLanguageCode;
        strPath = GetLanguageDllPath(kLanguageDllBase, strCode);
    }
    // Stores the code actually chosen, also after a fallback, so the next start begins with the
    // default language and does not repeat the message.
    SetRegString(kEnvironmentKey, kInterfaceLanguageValue, strCode, HKEY_CURRENT_USER);

    m_hLanguageDll = LoadLanguageDll(strPath);
    // Returning FALSE makes MFC treat the initialisation as failed; the install record and the
    // categories are therefore handled only once the language DLL is loaded.
    if (m_hLanguageDll == NULL)
        return FALSE;

    WriteInstallRecord(kInstallKey, kInstallVersion);
    ReadGWCategories();
    return TRUE;
}

int CSyncConduitApp::ExitInstance()
{
    --g_nInitCount;
    // The handle serves as the mark that InitInstance got as far as loading the DLL. It is cleared
    // so that the library is not freed twice.
    if (m_hLanguageDll != NULL)
    {
        FreeLanguageDll();
        m_hLanguageDll = NULL;
    }
    return CWinApp::ExitInstance();
}

// Answers one question per call, chosen by nInfoType. Both output pointers are checked before the
// type, so a null output is reported even for an unknown type. *pdwOutSize is the buffer's
// capacity for the name but must be exactly 4 for the two numbers; it is read and not written
// back.
long CSyncConduitApp::GetConduitInfo(int nInfoType, void* pIn, void* pOut, DWORD* pdwOutSize)
{
    if (pOut == NULL)
        return kErrNullOutput;
    if (pdwOutSize == NULL)
        return kErrNullOutputSize;

    switch (nInfoType)
    {
    case kInfoConduitName:
    {
        if (pIn == NULL)
            return kErrNullInput;
        const ConduitInfoRequest* pRequest = static_cast<const ConduitInfoRequest*>(pIn);
        // Version and size must both match before m_dwCreator is used, which turns away a record
        // built with another layout.
        if (pRequest->m_dwVersion != kRequestVersion ||
            pRequest->m_dwSize != sizeof(ConduitInfoRequest))
            return kErrInputRecord;

        char szCreator[kConduitNameBufferSize] = {0};
        int nCreatorSize = sizeof(szCreator);
        CmCreatorToText(pRequest->m_dwCreator, szCreator, &nCreatorSize);
        char szName[kConduitNameBufferSize] = {0};
        int nNameSize = sizeof(szName);
        CmGetConduitName(szCreator, szName, &nNameSize);

        memset(pOut, 0, *pdwOutSize);
        // Takes the shorter of the text found in the buffer and the size reported for it. For
        // "Memo", a reported 5 copies 4 characters, a reported 3 copies 3.
        size_t nCopy = strnlen(szName, sizeof(szName) - 1);
        if (nNameSize >= 0 && static_cast<size_t>(nNameSize) < nCopy)
            nCopy = nNameSize;
        // Has to precede the subtraction below: with a size of 0 the unsigned result would wrap to
        // 0xFFFFFFFF and the limit would no longer hold.
        if (*pdwOutSize == 0)
            return 0;
        // With a size of 8 and a name of 12 characters, 7 are copied, and the eighth byte keeps
        // the zero from the memset.
        if (nCopy > *pdwOutSize - 1)
            nCopy = *pdwOutSize - 1; // room for the terminator
        memcpy(pOut, szName, nCopy);
        return 0;
    }
    case kInfoMfcVersion:
        if (*pdwOutSize != sizeof(DWORD))
            return kErrOutputSize;
        *static_cast<DWORD*>(pOut) = kMfcVersion;
        return 0;
    case kInfoDefaultAction:
        if (*pdwOutSize != sizeof(DWORD))
            return kErrOutputSize;
        *static_cast<DWORD*>(pOut) = 0;
        return 0;
    default:
        return kErrUnknownInfoType;
    }
}

// Runs one configuration: checks the caller's record, finds the conduit's name and type, loads the
// user's settings and shows the sheet. The checks come before the record is kept in m_context, so
// their early returns have nothing to undo.
long CSyncConduitApp::CfgConduit(int nConfigType, CfgConduitArgs* pArgs, DWORD* pdwArgsSize)
{
    if (pArgs == NULL)
        return kErrNullInput;
    if (pdwArgsSize == NULL)
        return kErrNullArgsSize;
    if (*pdwArgsSize != sizeof(CfgConduitArgs))
        return kErrArgsSize;
    if (nConfigType != kConfigTypeDefault)
        return kErrConfigType;
    if (pArgs->m_dwVersion != kCfgArgsVersion)
        return kErrArgsVersion;
    m_context.m_pCfgArgs = pArgs;

    ConduitInfoRequest& request = m_context.m_request;
    memset(&request, 0, sizeof(request));
    request.m_dwVersion = kRequestVersion;
    request.m_dwSize = sizeof(ConduitInfoRequest);
    request.m_dwCreator = pArgs->m_dwCreator;
    request.m_dwUserId = pArgs->m_dwUserId;
    // lstrcpynA counts the terminator in its 64, so it copies at most 63 characters. The strnlen
    // limit below is 63 as well, so the request and the CString hold the same name.
    lstrcpynA(request.m_szUserName, pArgs->m_szUserName, kUserNameChars);
    CString strUser(pArgs->m_szUserName,
                    static_cast<int>(strnlen(pArgs->m_szUserName, kUserNameChars - 1)));
    m_context.m_strPalmUserName = strUser;

    char szName[kConduitNameBufferSize] = {0};
    DWORD dwSize = sizeof(szName);
    // Goes through the same entry point as an outside caller, which is why the request needs its
    // version and size filled in first.
    long nResult = GetConduitInfo(kInfoConduitName, &request, szName, &dwSize);
    if (nResult != 0)
    {
        m_context.m_pCfgArgs = NULL;
        return nResult;
    }
    m_context.m_strConduitName = szName;
    // The type must be known before ReadSettings, because the settings are kept per user and
    // conduit type.
    SetConduitTypeFromName(m_context.m_strConduitName);

    ReadSettings(m_context.m_strPalmUserName);
    // ShowSettings gives 0 for OK and 2 otherwise. After a cancel nothing is written to the
    // registry here, yet the call still returns 0, as cancelling is no error to the caller.
    if (ShowSettings(pArgs) == 0)
        WriteSettings(m_context.m_strPalmUserName, TRUE);
    m_context.m_pCfgArgs = NULL; // the caller's record is not ours after the call
    return 0;
}

long CSyncConduitApp::OpenConduit(HotSyncProgressFn pfnProgress, HotSyncProperties& props)
{
    long nResult = RunSession(pfnProgress, props);
    m_context.m_pSyncProps = NULL; // the caller's record is not ours after the call
    return nResult;
}

// Finds the type by building each full name, prefix, " - " and type name, and comparing it whole
// without regard to case. Prefix plus " - Memo" gives type 3, and "Address Book" cannot be taken
// for "KW Address Book". An unmatched name leaves the earlier type in place, and that one goes to
// the store.
int CSyncConduitApp::SetConduitTypeFromName(const CString& strName)
{
    CString strPrefix = LoadResString(IDS_PRODUCT_NAME);
    // An empty prefix ends the search before the member or the store is touched.
    if (strPrefix.IsEmpty())
        return 1;
    for (int nType = 1; nType <= eConduitTypeLast; ++nType)
    {
        CString strCandidate = strPrefix + kTypeSeparator + kConduitTypeNames[nType - 1];
        if (strCandidate.CompareNoCase(strName) == 0)
        {
            m_nConduitType = nType;
            break;
        }
    }
    SettingsStore::SetConduitType(m_nConduitType);
    return 0;
}

const char* GetConduitTypeName(int nConduitType)
{
    // Types count from 1 and the array from 0, so 1 reads entry 0 and 14 reads entry 13. Type 0
    // and other values outside the range give an empty string, not NULL.
    if (nConduitType < 1 || nConduitType > eConduitTypeLast)
        return "";
    return kConduitTypeNames[nConduitType - 1];
}

DWORD CSyncConduitApp::MapSyncType(DWORD dwDirection)
{
    switch (dwDirection)
    {
    case esyncBoth:
        return kHotSyncFast;
    case esyncPCtoPDA:
        return kHotSyncPCtoHH;
    case esyncPDAtoPC:
        return kHotSyncHHtoPC;
    // Covers the "none" direction and unknown values alike, so an unexpected setting moves no
    // data.
    default:
        return kHotSyncDoNothing;
    }
}

// Shows the sheet and, on OK, passes the result to the engine and to pArgs. pArgs may be NULL, in
// which case only the record is left out.
int CSyncConduitApp::ShowSettings(CfgConduitArgs* pArgs)
{
    COptionsSheet* pSheet = new COptionsSheet(NULL);
    pSheet->m_pEnvironmentPage->m_nDirection = static_cast<int>(SettingsStore::GetSyncType());
    int nAnswer = pSheet->DoModalTimed(IDS_COUNTDOWN_UNIT, CountdownSeconds(), NULL);
    YieldToSync(NULL);
    // Another answer than OK leaves both the engine and the caller's record as they were.
    if (nAnswer != IDOK)
    {
        delete pSheet;
        return 2;
    }
    ApplySettingsToEngine();
    if (pArgs != NULL)
    {
        // The direction is read from the page, so the sheet may be deleted only after this block.
        DWORD dwSyncType = MapSyncType(pSheet->m_pEnvironmentPage->m_nDirection);
        pArgs->m_dwPermanentSyncType = dwSyncType;
        pArgs->m_dwTemporarySyncType = dwSyncType;
        pArgs->m_dwNewHandheldSyncType = dwSyncType;
        pArgs->m_dwSyncPreference = kSyncPreferencePermanent;
    }
    delete pSheet;
    YieldToSync(NULL);
    return 0;
}

// Copies the store into the engine's query settings. These are copies, so a later change in the
// store reaches the engine only when this runs again.
int CSyncConduitApp::ApplySettingsToEngine()
{
    GWQuerySettings* q = m_pEngine->m_pQuerySettings;
    q->m_bItemsIncoming = SettingsStore::GetItemsIncoming();
    q->m_bItemsOutgoing = SettingsStore::GetItemsOutgoing();
    q->m_bItemsPosted = SettingsStore::GetItemsPosted();
    q->m_bItemsDraft = SettingsStore::GetItemsDraft();
    q->m_nMailType = SettingsStore::GetItemsMailType();
    q->m_nMailOpenedType = SettingsStore::GetItemsMailOpenedType();
    q->m_nApptType = SettingsStore::GetItemsApptType();
    q->m_nApptOpenedType = SettingsStore::GetItemsApptOpenedType();
    q->m_nTaskType = SettingsStore::GetItemsTaskType();
    q->m_nTaskOpenedType = SettingsStore::GetItemsTaskOpenedType();
    q->m_nNoteType = SettingsStore::GetItemsNoteType();
    q->m_nNoteOpenedType = SettingsStore::GetItemsNoteOpenedType();
    q->m_bUseClientList = SettingsStore::GetUseClientList();
    q->m_nUseClientListType = SettingsStore::GetUseClientListType();
    q->m_nRetrieveType = SettingsStore::GetRetrieveType();
    q->m_strStartDate = SettingsStore::GetStartDate();
    q->m_strEndDate = SettingsStore::GetEndDate();
    q->m_bAfter = SettingsStore::GetAfter();
    // A range that is switched off goes to the engine as zeros, though the store keeps its
    // numbers: with After 1 and After Unit 30 the engine gets 30, with After 0 it gets 0.
    q->m_nAfterUnit = q->m_bAfter ? SettingsStore::GetAfterUnit() : 0;
    q->m_nAfterType = q->m_bAfter ? SettingsStore::GetAfterType() : 0;
    q->m_bBefore = SettingsStore::GetBefore();
    q->m_nBeforeUnit = q->m_bBefore ? SettingsStore::GetBeforeUnit() : 0;
    q->m_nBeforeType = q->m_bBefore ? SettingsStore::GetBeforeType() : 0;
    q->m_nPrivateType = SettingsStore::GetPrivateType();
    q->m_nDeleteInGW = SettingsStore::GetDeleteInGW();
    // The filter's name decides whether it is in use. With an empty name, a stored expression and
    // the selected flag are held back from the engine.
    BOOL bFilter = !SettingsStore::GetFilterName().IsEmpty();
    q->m_bUseFilter = bFilter;
    q->m_strFilterExpression = bFilter ? SettingsStore::GetFilterExpression() : CString();
    q->m_bFilterSelected = bFilter ? SettingsStore::GetFilterSelected() : 0;
    q->m_nRemoveFolders = SettingsStore::GetRemoveFolders();
    q->m_wRecipientSize = SettingsStore::GetRecipientSize();
    q->m_wMessageSize = SettingsStore::GetMessageSize();
    q->m_nSizeLimit = SettingsStore::GetSizeLimit();
    q->m_nDeleteOnHH = SettingsStore::GetDeleteOnHH();
    q->m_bLimitItems = SettingsStore::GetLimitItems();
    // Copied whether or not the limit is on; unlike the After and Before values, it is not zeroed,
    // and m_bLimitItems tells whether it counts.
    q->m_wLimitItemNumber = SettingsStore::GetLimitItemNumber();
    return 0;
}
