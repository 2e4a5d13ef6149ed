// Session log file names and the lines naming the session's parameters.
#include <gtest/gtest.h>

#include <cstdio>

#include <SettingsStore.h>
#include <SyncConduitApp.h>
#include <SyncEngine.h>

namespace
{
// Builds a folder path without creating it. GetTempPathA ends its result with a backslash, so the
// name follows directly, and the process id keeps parallel runs apart.
CString TempFolder(const char* tag)
{
    char temp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, temp);
    CString dir;
    dir.Format("%skw-log-%s-%lu", temp, tag, GetCurrentProcessId());
    return dir;
}

void Touch(const CString& path)
{
    FILE* f = fopen(path, "w");
    if (f)
        fclose(f);
}

// Deletes the files and then the folder. The "." and ".." entries simply fail to delete, and a
// subfolder would make RemoveDirectoryA fail, since it needs an empty directory. The search handle
// is closed first because an open one can keep the directory alive.
void RemoveFolder(const CString& dir)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(dir + "\\*", &data);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
            DeleteFileA(dir + "\\" + data.cFileName);
        while (FindNextFileA(h, &data));
        FindClose(h);
    }
    RemoveDirectoryA(dir);
}

// Binary mode keeps each "\r\n" as written, so callers can compare exact line ends. A file that
// can't be opened gives empty text.
CString ReadAll(const CString& path)
{
    CString text;
    FILE* f = fopen(path, "rb");
    if (!f)
        return text;
    char buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        text += CString(buf, static_cast<int>(n));
    fclose(f);
    return text;
}

class SessionLog : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_pApp = new CSyncConduitApp; }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = NULL;
    }
    static CSyncConduitApp* s_pApp;
};
CSyncConduitApp* SessionLog::s_pApp = NULL;

TEST_F(SessionLog, NamesRunFromOneToAThousandAndThenStop)
{
    const CString dir = TempFolder("names");
    CString day;
    day.Format("%02d", COleDateTime::GetCurrentTime().GetDay());
    EXPECT_STREQ((LPCSTR)(dir + "\\KWG" + day + "001.txt"),
                 (LPCSTR)s_pApp->NewLogFileName(dir, "KWG"));
    // %03d is a minimum width: 7 gives "007", while 1000, expected next, takes four digits.
    for (int n = 1; n <= 999; ++n)
    {
        CString name;
        name.Format("\\KWG%s%03d.txt", (LPCSTR)day, n);
        Touch(dir + name);
    }
    // A folder passed with its trailing backslash must give the same path as one without.
    EXPECT_STREQ((LPCSTR)(dir + "\\KWG" + day + "1000.txt"),
                 (LPCSTR)s_pApp->NewLogFileName(dir + "\\", "KWG"));
    Touch(dir + "\\KWG" + day + "1000.txt");
    // With 1 to 1000 all taken, the result is empty rather than a reused name.
    EXPECT_STREQ("", (LPCSTR)s_pApp->NewLogFileName(dir, "KWG"));
    // Another prefix has its own run.
    EXPECT_STREQ((LPCSTR)(dir + "\\KWA" + day + "001.txt"),
                 (LPCSTR)s_pApp->NewLogFileName(dir, "KWA"));
    RemoveFolder(dir);
}

TEST_F(SessionLog, ParameterLinesOnlyForKnownValues)
{
    const CString dir = TempFolder("params");
    CreateDirectoryA(dir, NULL);
    const CString path = dir + "\\log.txt";
    SettingsStore::SetEnableLogging(1);
    CSyncEngine* pEngine = s_pApp->m_pEngine;
    pEngine->m_strLogPath = path;
    // Conduit type 3, data type 0 and, in the second round, direction 7 must yield no line. The
    // file therefore holds two lines from the first call and three appended by the second.
    s_pApp->m_nConduitType = 3;
    pEngine->m_nDataType = 0;
    pEngine->m_nDirection = esyncPDAtoPC;
    pEngine->m_nConflictType = esyncGWWins;
    s_pApp->LogSessionParameters();
    s_pApp->m_nConduitType = eConduitTypeKWGroupWiseClient;
    pEngine->m_nDataType = esyncGWClient;
    pEngine->m_nDirection = 7;
    pEngine->m_nConflictType = esyncAddAll;
    s_pApp->LogSessionParameters();
    EXPECT_STREQ("Direction: esyncPDAtoPC\r\n"
                 "Conflict Type: esyncGWWins\r\n"
                 "Conduit Type: eConduitTypeKWGroupWiseClient\r\n"
                 "Conduit DataType: esyncGWClient\r\n"
                 "Conflict Type: esyncAddAll\r\n",
                 (LPCSTR)ReadAll(path));
    // The engine and store outlive this test, so logging is switched off and the path cleared
    // before the folder goes.
    SettingsStore::SetEnableLogging(0);
    pEngine->m_strLogPath.Empty();
    RemoveFolder(dir);
}
}
