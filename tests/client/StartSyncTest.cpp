// KWCLNT as the conduit uses it: loaded by full path, started once through its export,
// freed again.
#include <gtest/gtest.h>

#include "../engine/EngineTestSupport.h"
#include "ClientTestSupport.h"
#include "GWClientSyncParams.h"
#include "GWQuerySettings.h"
#include "LanguageLibrary.h"
#include "Paths.h"
#include "Registry.h"
#include "SyncCancelDlg.h"
#include "SyncEngine.h"

using namespace enginetest;

namespace
{
// Loads KWCLNT.dll as a host would, calls its start export with a filled parameter record and
// checks the return code, the status number, the session log and the stored interface language.
// The fixture fills the record with pointers to its own engine and query settings, so a test sees
// the client's changes to them directly. A test then sets only what differs, such as the cancel
// dialog, the user or the logging flag. Registry and environment are shared with the rest of the
// process, so the destructor puts them back.
const char kLanguageKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Environment";
const std::string kRule(76, '-');

// Holds one load of the DLL. The export pointer is valid only while the object lives, because the
// destructor unloads the code it points into.
class ClientLibrary
{
public:
    ClientLibrary()
    {
        std::string path = std::string((LPCSTR)GetModuleFolder(TRUE)) + "KWCLNT.dll";
        m_hModule = LoadLibraryA(path.c_str());
        // A failed load leaves the pointer null as well, so a test checks it before the call.
        m_pfnStart = m_hModule ? (PFN_StartSyncGWClient)GetProcAddress(m_hModule, KW_START_SYNC_GW_CLIENT)
                               : nullptr;
    }
    ~ClientLibrary()
    {
        if (m_hModule)
            FreeLibrary(m_hModule);
    }
    HMODULE m_hModule;
    PFN_StartSyncGWClient m_pfnStart;
};

class StartSyncTest : public ::testing::Test
{
protected:
    StartSyncTest() : m_folder("client")
    {
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        // Kept because the fallback test overwrites this value; the destructor writes it back, or
        // "US" if it was empty.
        m_strSavedLanguage = GetRegString(kLanguageKey, "Interface Language", FALSE, HKEY_CURRENT_USER);
        m_params.m_strLogFilePath = m_folder.File("session.log").c_str();
        m_params.m_bEnableLogging = TRUE;
        m_params.m_strLoginUserID = "jdoe";
        // The key ends in a backslash because subkey names are appended directly. It lies under
        // KwClientTest, the tree that the destructor deletes whole.
        m_params.m_strSettingsKey = "Software\\KwClientTest\\StartSync\\";
        SetRegNumber("Software\\KwClientTest\\StartSync\\Environment", "Large Folder List", 1, HKEY_CURRENT_USER);
        // Set before a test loads the library, so that it is already in the process environment at
        // the load.
        SetEnvironmentVariableA("KW_COUNTDOWN_SECOND_MS", "5");
        m_params.m_strLoginPassword = "s3cret-pw";
        m_params.m_nLoginIPPort = 1677;
        m_params.m_pQuerySettings = m_engine.m_pQuerySettings;
        m_params.m_pSyncEngine = &m_engine;
        m_params.m_dwSyncType = 0;
    }
    ~StartSyncTest() override
    {
        SetEnvironmentVariableA("KW_COUNTDOWN_SECOND_MS", NULL);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KwClientTest");
        SetRegString(kLanguageKey, "Interface Language",
                     m_strSavedLanguage.IsEmpty() ? CString("US") : m_strSavedLanguage, HKEY_CURRENT_USER);
    }
    std::vector<std::string> Lines() { return ReadLines(m_folder.File("session.log")); }

    // Members are destroyed in reverse order, so the record goes before the engine it points to.
    ScratchFolder m_folder;
    clienttest::ClientWorld m_world;
    CSyncEngine m_engine;
    GWClientSyncParams m_params;
    CString m_strSavedLanguage;
};
} // namespace

TEST_F(StartSyncTest, ExportIsFoundByName)
{
    ClientLibrary library;
    ASSERT_NE(nullptr, library.m_hModule);
    EXPECT_NE(nullptr, library.m_pfnStart);
}

TEST_F(StartSyncTest, MissingCancelDialogFailsWithStatusUntouched)
{
    ClientLibrary library;
    ASSERT_NE(nullptr, library.m_pfnStart);
    // 77 is a marker: if it is still there after the call, the client wrote no status.
    int nStatus = 77;
    EXPECT_EQ(1, library.m_pfnStart(&m_params, &nStatus));
    EXPECT_EQ(77, nStatus);
    EXPECT_EQ(1, library.m_pfnStart(nullptr, &nStatus));
    EXPECT_EQ(77, nStatus);
    // The header is written before the record's objects are looked at.
    std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("Start Sync GroupWise Client", lines[2]);
}

TEST_F(StartSyncTest, RunsWithTheLentObjectsAndLogsTheQuerySettings)
{
    CSyncCancelDlg dlg(NULL);
    ASSERT_TRUE(IsWindow(dlg.GetSafeHwnd()));
    // Shown here so that the visibility check after the call proves that the client hid it.
    dlg.ShowWindow(SW_SHOW);
    m_params.m_pCancelDlg = &dlg;
    // Set to 1 and expected as 0 afterwards, in the lent object itself and in the log.
    m_engine.m_pQuerySettings->m_bItemsDraft = 1;
    m_engine.m_pQuerySettings->m_strFilterExpression = "(SUBJECT CONTAINS \"x\")";
    m_engine.m_pQuerySettings->m_wLimitItemNumber = 300;

    ClientLibrary library;
    ASSERT_NE(nullptr, library.m_pfnStart);
    int nStatus = 77;
    EXPECT_EQ(0, library.m_pfnStart(&m_params, &nStatus));
    EXPECT_EQ(77, nStatus);
    EXPECT_EQ(0, m_engine.m_pQuerySettings->m_bItemsDraft);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // The record is not changed.
    EXPECT_EQ(&dlg, m_params.m_pCancelDlg);
    EXPECT_EQ(CString("s3cret-pw"), m_params.m_strLoginPassword);

    std::vector<std::string> lines = Lines();
    const char* expected[] = {"Start Sync GroupWise Client", "Query Settings", "Use Filter: FALSE",
                              "Filter Formula: (SUBJECT CONTAINS \"x\")", "Source Draft: FALSE",
                              "Limit Item Number: 300", "Delete in GroupWise: 0", "Authenticated",
                              "Process Records"};
    // Looks for whole lines in any order, so the sequence of the log is not tested.
    for (const char* psz : expected)
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), psz)) << psz;
    // Searches the raw file, so the password would also be found inside a longer line.
    EXPECT_EQ(std::string::npos, ReadWholeFile(m_folder.File("session.log")).find("s3cret-pw"));
}

// Nothing waits for a click while the synchronization runs: the object layer's box of
// the refused login closes itself, and the call ends as a failed connection.
TEST_F(StartSyncTest, RefusedLoginEndsWithItsBoxClosedByItself)
{
    CSyncCancelDlg dlg(NULL);
    m_params.m_pCancelDlg = &dlg;
    m_params.m_strLoginUserID = "nobody";
    ClientLibrary library;
    ASSERT_NE(nullptr, library.m_pfnStart);
    int nStatus = 0;
    EXPECT_EQ(1, library.m_pfnStart(&m_params, &nStatus));
    // A missing dialog also returns 1 but leaves the status alone; here the status tells the
    // cause.
    EXPECT_EQ(eClientStatusNoConnection, nStatus);
}

TEST_F(StartSyncTest, LoggingOffWritesNothing)
{
    CSyncCancelDlg dlg(NULL);
    m_params.m_pCancelDlg = &dlg;
    m_params.m_bEnableLogging = FALSE;
    ClientLibrary library;
    ASSERT_NE(nullptr, library.m_pfnStart);
    int nStatus = 0;
    EXPECT_EQ(0, library.m_pfnStart(&m_params, &nStatus));
    EXPECT_FALSE(FileExists(m_folder.File("session.log")));
}

TEST_F(StartSyncTest, MissingLanguageLibraryFallsBackToUS)
{
    struct Case
    {
        const char* pszStored;
        const char* pszBox; // null: no box
    };
    const Case cases[] = {{"de", "Error: Localized interface language DLL not found\n\nKWCLNTDE.DLL"},
                          {"us", nullptr},
                          {"..\\x", nullptr}};
    for (const Case& c : cases)
    {
        SetRegString(kLanguageKey, "Interface Language", c.pszStored, HKEY_CURRENT_USER);
        std::vector<std::string> texts;
        {
            // Made before the library, because the box appears during the load, and destroyed
            // after the library is freed.
            BoxAnswerer answerer;
            ClientLibrary library;
            EXPECT_NE(nullptr, library.m_hModule) << c.pszStored;
            texts = answerer.Texts();
        }
        if (c.pszBox)
        {
            EXPECT_EQ((std::vector<std::string>{c.pszBox}), texts) << c.pszStored;
        }
        else
        {
            EXPECT_TRUE(texts.empty()) << c.pszStored;
        }
        // The comparison is case-sensitive, so even "us" has to be rewritten as "US".
        EXPECT_EQ(CString("US"), GetRegString(kLanguageKey, "Interface Language", FALSE, HKEY_CURRENT_USER));
    }
}
