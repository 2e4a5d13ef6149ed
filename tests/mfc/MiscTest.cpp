// Runtime classes, exceptions, CFile, synchronisation objects.
#include <gtest/gtest.h>

#include "afxmt.h"
#include "afxwin.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CCircle : public CShape {
    // DECLARE_DYNAMIC gives type information but no factory, unlike the DYNCREATE pair of CShape.
    // CreateObject on this class therefore returns NULL.
    DECLARE_DYNAMIC(CCircle)
};
IMPLEMENT_DYNAMIC(CCircle, CShape)

TEST(RuntimeClass, KindOfFollowsTheBaseChain)
{
    CCircle c;
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CObject)));
    CShape s;
    EXPECT_FALSE(s.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_STREQ("CCircle", c.GetRuntimeClass()->m_lpszClassName);
    CObject* p = RUNTIME_CLASS(CShape)->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CShape)));
    // p points to a plain CShape, so the checked cast yields NULL. The object made by CreateObject
    // belongs to the caller, hence the delete.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CCircle, p));
    delete p;
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CCircle)->CreateObject());
    CMemoryException e;
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
}

TEST(Exceptions, ThrownAsPointersAcrossTheDll)
{
    bool caught = false;
    try {
        // The exception arrives as a pointer, so it is caught by pointer and the handler has to
        // call Delete.
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        caught = true;
        char msg[64];
        EXPECT_TRUE(e->GetErrorMessage(msg, sizeof(msg)));
        EXPECT_STRNE("", msg);
        e->Delete();
    }
    EXPECT_TRUE(caught);

    caught = false;
    TRY {
        AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "x.txt");
    }
    CATCH(CFileException, e) {
        caught = true;
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_STREQ("x.txt", e->m_strFileName);
        e->Delete();
    }
    END_CATCH
    EXPECT_TRUE(caught);
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        // The process id keeps test runs that overlap apart. Deleting first removes any leftover,
        // which the missing-file test depends on.
        path.Format("%smfc_test_file_%lu.txt", dir, GetCurrentProcessId());
        DeleteFileA(path);
    }
    void TearDown() override { DeleteFileA(path); }
    CString path;
};

TEST_F(FileTest, CreateNoTruncateAppendsAndReads)
{
    // modeCreate alone would empty an existing file. With modeNoTruncate it creates the file only
    // if absent and keeps the contents otherwise.
    const UINT kAppendMode = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone;
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, kAppendMode));
        // A file opens at offset 0 even in this mode, so without the seek a second run of writes
        // would overwrite the first line.
        f.SeekToEnd();
        f.Write("first\n", 6);
        f.Close();
    }
    {
        CFile f(path, kAppendMode);   // kept, not truncated
        // SeekToEnd returns the new position, which is the length: 6 bytes from the first block,
        // then 6 + 7 = 13.
        EXPECT_EQ(6u, f.SeekToEnd());
        f.Write("second\n", 7);
        EXPECT_EQ(13u, f.GetLength());
    }
    CFile f(path, CFile::modeRead);
    char buf[32] = "";
    // Read returns the bytes it got, 13 of the 32 asked for. The zero-filled buffer supplies the
    // terminator. At the end of the file the next call returns 0 and does not throw.
    EXPECT_EQ(13u, f.Read(buf, sizeof(buf)));
    EXPECT_STREQ("first\nsecond\n", buf);
    EXPECT_EQ(0u, f.Read(buf, sizeof(buf)));
    EXPECT_STREQ(path.Mid(path.ReverseFind('\\') + 1), f.GetFileName());
    f.Close();
    EXPECT_EQ(CFile::hFileNull, f.m_hFile);
}

TEST_F(FileTest, OpeningAMissingFileReportsTheCause)
{
    CFile f;
    CFileException e;
    // Given an exception object, Open reports failure by its result and fills in the cause. The
    // constructor used below has no result to return and throws.
    EXPECT_FALSE(f.Open(path, CFile::modeRead, &e));
    EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
    bool thrown = false;
    try {
        CFile g(path, CFile::modeRead);
    } catch (CFileException* pe) {
        thrown = true;
        pe->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(FileTest, StdioFileWritesAndReadsLines)
{
    {
        CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("first line\n");
        // A long line that must come back whole, not split at some buffer size.
        f.WriteString(CString('x', 700) + "\n");
        f.WriteString("no end");
    }
    CFile raw(path, CFile::modeRead);
    // Each newline takes two bytes on disk: 10 + 2, 700 + 2, and 6 for the last line, which has
    // none.
    EXPECT_EQ(12u + 702 + 6, raw.GetLength());   // text mode writes CR-LF
    raw.Close();
    CStdioFile f(path, CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("first line", line);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(700, line.GetLength());
    // The last line lacks a newline but still counts as a line. Only the call after it returns
    // FALSE.
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("no end", line);
    EXPECT_FALSE(f.ReadString(line));
}

DWORD WINAPI Increment(LPVOID p)
{
    auto* args = (std::pair<CCriticalSection*, int*>*)p;
    for (int i = 0; i < 10000; i++) {
        // The lock lives for one pass of the loop and is released by its destructor, so the
        // threads can alternate. Without it, increments from several threads could be lost.
        CSingleLock lock(args->first, TRUE);
        ++*args->second;
    }
    return 0;
}

TEST(Sync, CriticalSectionWithSingleLockExcludesOtherThreads)
{
    CCriticalSection cs;
    int counter = 0;
    std::pair<CCriticalSection*, int*> args(&cs, &counter);
    HANDLE threads[4];
    for (HANDLE& h : threads)
        h = CreateThread(NULL, 0, Increment, &args, 0, NULL);
    // args, cs and counter are on this stack, so all threads must end before the test goes on. The
    // total is 4 * 10000.
    WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    for (HANDLE h : threads)
        CloseHandle(h);
    EXPECT_EQ(40000, counter);

    CSingleLock lock(&cs);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());

    // Starts unsignalled and resets manually. A timeout of 0 only polls, so Lock fails at once
    // until SetEvent is called.
    CEvent ev(FALSE, TRUE);
    EXPECT_FALSE(ev.Lock(0));
    ev.SetEvent();
    EXPECT_TRUE(ev.Lock(0));
    CMutex m;
    CSingleLock ml(&m, TRUE);
    EXPECT_TRUE(ml.IsLocked());
}

TEST(WaitCursor, NestsAndRestores)
{
    HCURSOR before = GetCursor();
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
        }
        // The inner object's end must not bring back the original cursor while outer is alive.
        // Restore shows the wait cursor again, and only outer's destructor returns to the cursor
        // saved in before.
        outer.Restore();
    }
    EXPECT_EQ(before, GetCursor());
}

}  // namespace
