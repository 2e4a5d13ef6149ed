// Text helpers, path texts and the folder helpers against Wine's file system.
#include <gtest/gtest.h>
#include <math.h>

#include "AppServices.h"
#include "PathCheck.h"
#include "Paths.h"
#include "TextHelpers.h"
#include "WindowWatcher.h"

#include <shellapi.h>

// Holds the text and path helpers to fixed inputs and results, and the folder helpers to real
// files below a temporary folder. Where a backslash byte can be the second half of a character,
// the expected result depends on the code page, which is probed with IsDBCSLeadByte at run time.
// FolderTest builds a root folder with one file before each test and removes it afterwards. A
// helper that asks a question would block on its box, so that test first sets up a watcher to
// press a button.
TEST(TextHelpers, Backslashes)
{
    EXPECT_STREQ("", AddBackslash(""));
    EXPECT_STREQ("C:\\dir\\", AddBackslash("C:\\dir"));
    EXPECT_STREQ("C:\\dir\\", AddBackslash("C:\\dir\\"));
    EXPECT_STREQ("C:\\", RemoveBackslash("C:\\", FALSE));
    EXPECT_STREQ("C:", RemoveBackslash("C:\\", TRUE));
    EXPECT_STREQ("C:\\dir", RemoveBackslash("C:\\dir\\", FALSE));
    EXPECT_STREQ("C:\\dir", RemoveBackslash("C:\\dir", FALSE));
    // Shift-JIS: the trail byte of 0x95 0x5C is not a backslash (the DBCS run of the suite).
    if (IsDBCSLeadByte(0x95))
    {
        EXPECT_STREQ("C:\\\x95\x5C\\", AddBackslash("C:\\\x95\x5C"));
        EXPECT_STREQ("C:\\\x95\x5C", RemoveBackslash("C:\\\x95\x5C", FALSE));
        EXPECT_STREQ("C:\\\x95\x5C", RemoveBackslash("C:\\\x95\x5C\\", FALSE));
    }
    else
        EXPECT_STREQ("C:\\\x95\x5C", AddBackslash("C:\\\x95\x5C"));
}

TEST(TextHelpers, ExtractBetween)
{
    struct Case { const char* text; const char* start; const char* end; const char* expected; };
    // A missing or empty end text gives everything after the start text, a missing start text
    // gives nothing, and an empty one begins at the first character.
    const Case cases[] = {
        {"a[b]c", "[", "]", "b"},
        {"a[bc", "[", "]", "bc"},
        {"a[b]c", "[", "", "b]c"},
        {"abc", "[", "]", ""},
        {"", "", "]", ""},
        {"x]y", "", "]", "x"},
        {"\\\\server\\share", "\\\\", "\\", "server"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, ExtractBetween(c.text, c.start, c.end)) << c.text;
}

TEST(TextHelpers, TextBetweenReportsTheEndIndex)
{
    // 77 is a marker that shows whether the call wrote the index at all.
    int nOut = 77;
    // The search starts at index 6, the "s" of "share", and finds the next backslash at index 11.
    EXPECT_STREQ("share", TextBetween("\\\\srv\\share\\dir", "", "\\", 6, &nOut));
    EXPECT_EQ(11, nOut);
    EXPECT_STREQ("share", TextBetween("\\\\srv\\share", "", "\\", 6, &nOut));
    EXPECT_EQ(11, nOut); // not found: the whole text's length
    nOut = 77;
    // Starting at the text's length leaves nothing to search, which is reported as -1.
    EXPECT_STREQ("", TextBetween("abc", "", "\\", 3, &nOut));
    EXPECT_EQ(-1, nOut);
    nOut = 77;
    // With an empty end text nothing is searched for, so the index stays unwritten; the same holds
    // below, where the start text is missing.
    EXPECT_STREQ("bc", TextBetween("abc", "", "", 1, &nOut));
    EXPECT_EQ(77, nOut);
    EXPECT_STREQ("", TextBetween("abc", "[", "]", 0, &nOut));
    EXPECT_EQ(77, nOut);
}

TEST(TextHelpers, ReplaceInsertAndGroupedNumbers)
{
    EXPECT_STREQ("a--b--c", ReplaceText(",", "--", "a,b,c"));
    EXPECT_STREQ("abc", ReplaceText("", "x", "abc"));
    EXPECT_STREQ("aXbc", InsertText("X", "abc", 1));
    // A position past the end appends.
    EXPECT_STREQ("abcX", InsertText("X", "abc", 10));
    EXPECT_STREQ("1,234,567", FormatGroupedNumber(1234567, 0));
    // The second argument pads on the left to 10 characters. The 13 characters of the largest
    // number below are not cut.
    EXPECT_STREQ("       123", FormatGroupedNumber(123, 1));
    EXPECT_STREQ("0", FormatGroupedNumber(0, 0));
    EXPECT_STREQ("4,294,967,295", FormatGroupedNumber(0xFFFFFFFFu, 1));
}

TEST(TextHelpers, ShortenPathText)
{
    EXPECT_STREQ("C:\\a\\b.txt", ShortenPathText("C:\\a\\b.txt", 40));
    // The result is exactly 20 characters long, so the limit itself is still allowed.
    EXPECT_STREQ("C:\\ ...\\Sub\\file.dll",
                 ShortenPathText("C:\\Program Files\\Vendor\\Product\\Sub\\file.dll", 20));
    // This takes 28 characters; keeping "\Vendor" as well would make 35 and pass the limit of 32.
    EXPECT_STREQ("C:\\ ...\\Product\\Sub\\file.dll",
                 ShortenPathText("C:\\Program Files\\Vendor\\Product\\Sub\\file.dll", 32));
    // The limit is a goal, not a guarantee: the server, the last folder and the file name stay,
    // although they need 26 characters.
    EXPECT_STREQ("\\\\server\\ ...\\dir\\file.txt",
                 ShortenPathText("\\\\server\\share\\dir\\file.txt", 10));
}

TEST(TextHelpers, LeftOnCharBoundaryNeverSplitsACharacter)
{
    const bool bDBCS = IsDBCSLeadByte(0x95) != 0;
    struct Case
    {
        const char* pszText;
        int nMax;
        const char* pszSingleByte; // the head under a single-byte code page
        const char* pszDoubleByte; // under Shift-JIS
    };
    // The literals are split before "def" because those letters are hex digits and would be read
    // as part of the \x5C escape. With a limit of 4 the cut falls inside the two-byte character,
    // so Shift-JIS drops it whole and keeps "abc"; a limit of 5 has room for it.
    const Case kCases[] = {
        {"Short", 15, "Short", "Short"},
        {"abc\x95\x5C" "def", 4, "abc\x95", "abc"},
        {"abc\x95\x5C" "def", 5, "abc\x95\x5C", "abc\x95\x5C"},
        {"\x95\x5C\x95\x5C", 3, "\x95\x5C\x95", "\x95\x5C"},
        {"abc", 0, "", ""},
    };
    for (const Case& c : kCases)
        EXPECT_STREQ(bDBCS ? c.pszDoubleByte : c.pszSingleByte, LeftOnCharBoundary(c.pszText, c.nMax)) << c.pszText;
}

TEST(Paths, SplittingAndRoots)
{
    EXPECT_STREQ("C:\\dir", GetFolderOfPath("C:\\dir\\file.txt", FALSE));
    EXPECT_STREQ("C:\\dir\\", GetFolderOfPath("C:\\dir\\file.txt", TRUE));
    // A root keeps its backslash even when none is asked for, since "C:" alone means the current
    // folder of that drive.
    EXPECT_STREQ("C:\\", GetFolderOfPath("C:\\file.txt", FALSE));
    EXPECT_STREQ("C:\\", GetFolderOfPath("C:\\file.txt", TRUE));
    EXPECT_STREQ("", GetFolderOfPath(nullptr, TRUE));

    CString strDrive, strFolder, strName, strExt;
    // Only the last dot starts the extension, and the dot in the folder name is ignored. The
    // folder keeps both backslashes, and the extension keeps its dot.
    EXPECT_STREQ("d:\\a.b\\n.x.ext",
                 SplitPath("d:\\a.b\\n.x.ext", &strDrive, &strFolder, &strName, &strExt, FALSE));
    EXPECT_STREQ("d:", strDrive);
    EXPECT_STREQ("\\a.b\\", strFolder);
    EXPECT_STREQ("n.x", strName);
    EXPECT_STREQ(".ext", strExt);

    // The drive letter comes back in upper case.
    EXPECT_STREQ("C:", GetPathRoot("c:\\dir\\file", FALSE));
    EXPECT_STREQ("\\\\server\\share", GetPathRoot("\\\\server\\share\\dir\\file", FALSE));
    EXPECT_STREQ("share", GetUncShareName("\\\\server\\share\\dir"));
    EXPECT_STREQ("", GetUncShareName("C:\\x"));
    EXPECT_STREQ("", GetPathRoot("", TRUE));

    EXPECT_STREQ("", MakeFullPath(""));
    EXPECT_STREQ("D:\\x", MakeFullPath("D:\\x"));
    EXPECT_STREQ("\\\\srv\\s\\x", MakeFullPath("\\\\srv\\s\\x"));
    // AddBackslash also covers a current folder that is a drive root and already ends in a
    // backslash.
    EXPECT_STREQ(AddBackslash(GetCurrentFolder()) + "rel\\f", MakeFullPath("rel\\f"));
}

TEST(Paths, ModulePathIsTheTestProgram)
{
    CString strPath = GetModulePath();
    CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    strName.MakeLower();
    EXPECT_STREQ("foundation_test.exe", strName);
    EXPECT_STREQ(strPath.Left(strPath.ReverseFind('\\')), GetModuleFolder(FALSE));
    EXPECT_STREQ(strPath.Left(strPath.ReverseFind('\\') + 1), GetModuleFolder(TRUE));
}

class FolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        // The temporary path already ends in a backslash. The process id keeps runs at the same
        // time out of each other's folder.
        m_strRoot.Format("%skw_folder_%lu", szTemp, GetCurrentProcessId());
        // Clears what a stopped run with the same process id may have left.
        Wipe();
        ASSERT_TRUE(CreateFolder(m_strRoot, FALSE));
        m_strFile = m_strRoot + "\\file.txt";
        HANDLE h = CreateFileA(m_strFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        CloseHandle(h);
    }
    void TearDown() override { Wipe(); }
    void Wipe()
    {
        // SHFileOperation takes a list of names closed by an extra null. With only one, it would
        // read on past the path.
        std::string from = std::string((LPCSTR)m_strRoot) + '\0' + '\0';
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        // No prompts and no error boxes, so an unattended run cannot hang here. A folder that does
        // not exist is simply ignored.
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationA(&op);
    }
    CString m_strRoot, m_strFile;
};

TEST_F(FolderTest, PathExists)
{
    EXPECT_TRUE(PathExists(m_strFile));
    // Quotes around the path are stripped; a pair with nothing inside counts as an empty path.
    EXPECT_TRUE(PathExists("\"" + m_strFile + "\""));
    // The second argument demands a folder, so the file no longer counts.
    EXPECT_FALSE(PathExists(m_strFile, TRUE));
    EXPECT_TRUE(PathExists(m_strRoot, TRUE));
    EXPECT_TRUE(PathExists(m_strRoot + "\\", TRUE));
    // A wildcard counts as existing when something matches, here file.txt.
    EXPECT_TRUE(PathExists(m_strRoot + "\\*.txt"));
    EXPECT_FALSE(PathExists(m_strRoot + "\\none"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_FALSE(PathExists("\"\""));
    EXPECT_TRUE(PathExists("C:\\"));
    EXPECT_TRUE(DriveReady("C:\\windows"));
    EXPECT_TRUE(CPathCheck(m_strRoot + "\\").Exists());
    EXPECT_FALSE(CPathCheck(m_strRoot + "\\none").Exists());
}

TEST_F(FolderTest, EnsureAndCreateFolders)
{
    EXPECT_FALSE(EnsureFolder(m_strFile, TRUE, TRUE)); // a file of that name: no question
    EXPECT_TRUE(EnsureFolder(m_strRoot + "\\", FALSE, FALSE));
    EXPECT_FALSE(EnsureFolder(m_strRoot + "\\new", FALSE, FALSE));
    EXPECT_TRUE(CreateFolderTree(m_strRoot + "\\a\\b\\c", FALSE, TRUE));
    EXPECT_TRUE(PathExists(m_strRoot + "\\a\\b\\c", TRUE));
    // 261 characters is one more than MAX_PATH.
    EXPECT_FALSE(CreateFolder(CString('x', 261), FALSE));
    EXPECT_FALSE(CreateFolder(nullptr, FALSE));
}

TEST_F(FolderTest, TreeAsksOnlyForTheLastFolder)
{
    CWindowWatcher watcher(GetCurrentThreadId(), CWindowWatcher::Press(IDNO));
    // "p" and "q" are created without a question. Answering No stops only "r" and makes the call
    // return FALSE.
    EXPECT_FALSE(CreateFolderTree(m_strRoot + "\\p\\q\\r", TRUE, TRUE));
    EXPECT_TRUE(PathExists(m_strRoot + "\\p\\q", TRUE));
    EXPECT_FALSE(PathExists(m_strRoot + "\\p\\q\\r"));
    ASSERT_FALSE(watcher.Texts().empty());
    bool bAsked = false;
    for (const std::string& text : watcher.Texts())
        bAsked = bAsked || text == "Directory " + std::string((LPCSTR)m_strRoot) +
                                       "\\p\\q\\r does not exist.  Do you want to create the directory?";
    EXPECT_TRUE(bAsked);
}

TEST_F(FolderTest, CurrentFolderAndModifiedTime)
{
    // The current folder belongs to the whole process. It is put back below because later tests
    // rely on it and because a folder in use as the current one cannot be deleted by Wipe.
    CString strOld = GetCurrentFolder();
    EXPECT_TRUE(SetCurrentFolder(m_strRoot + "\\", TRUE));
    EXPECT_EQ(0, GetCurrentFolder().CompareNoCase(m_strRoot));
    EXPECT_FALSE(SetCurrentFolder(m_strRoot + "\\none", FALSE));
    SetCurrentFolder(strOld, FALSE);

    COleDateTime dtModified, dtNow = COleDateTime::GetCurrentTime();
    ASSERT_TRUE(GetFileModifiedTime(m_strFile, dtModified));
    // The file was written in SetUp moments ago. The difference is taken without its sign, and two
    // minutes leave room for a slow run, while a time left in UTC would be off by the whole zone
    // offset.
    double dSeconds = fabs((dtNow - dtModified).GetTotalSeconds());
    EXPECT_LT(dSeconds, 120.0);
    EXPECT_FALSE(GetFileModifiedTime(m_strRoot + "\\none", dtModified));
    EXPECT_FALSE(GetFileModifiedTime(nullptr, dtModified));
}
