// The folder-browse dialog on Wine's shell namespace: it opens on a given folder, makes
// and renames folders on disk, refuses labels that are no folder name, drops items
// without touching the disk and leaves the shared system image list alive.
#include <afxwin.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FolderBrowseDlg.h"
#include "FolderBrowseIds.h"
#include "LanguageLibrary.h"

namespace
{
// Text beyond 1023 characters is cut. When called from another thread of this process, it waits
// until the window's own thread answers WM_GETTEXT.
std::string WindowText(HWND hWnd)
{
    char szText[1024] = "";
    GetWindowTextA(hWnd, szText, sizeof(szText));
    return szText;
}

bool DirExists(const std::string& strPath)
{
    DWORD dw = GetFileAttributesA(strPath.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a directory.
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

// Works depth first, because RemoveDirectoryA takes empty folders only. It deletes no files, so it
// suits the folder-only trees made by these tests. On a missing path both calls fail without
// effect, which lets SetUp call it unconditionally.
void RemoveTree(const std::string& strPath)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((strPath + "\\*").c_str(), &fd);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::string name = fd.cFileName;
            // Following "." would recurse without end, and ".." would climb out of the tree.
            if (name != "." && name != "..")
                RemoveTree(strPath + "\\" + name);
        } while (FindNextFileA(hFind, &fd));
        // The search handle is closed before the folder is removed, since an open one can keep the
        // folder in use.
        FindClose(hFind);
    }
    RemoveDirectoryA(strPath.c_str());
}

// Answers, from a thread of its own, every message box of one thread with OK and keeps
// the texts they showed.
class CBoxAnswerer
{
public:
    explicit CBoxAnswerer(DWORD dwThread, HWND hExcept)
        : m_dwThread(dwThread), m_hExcept(hExcept), m_bStop(false), m_thread([this] { Run(); })
    {
    }
    // Run checks the flag once per round, so the join waits for the current round to finish.
    ~CBoxAnswerer()
    {
        m_bStop = true;
        m_thread.join();
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    struct Search
    {
        HWND hExcept;
        HWND hFound;
    };
    static BOOL CALLBACK Find(HWND hWnd, LPARAM lParam)
    {
        Search* p = (Search*)lParam;
        char szClass[32] = "";
        GetClassNameA(hWnd, szClass, sizeof(szClass));
        // Message boxes and the browse dialog share the standard dialog class, so the dialog has
        // to be left out by its handle.
        if (hWnd != p->hExcept && IsWindowVisible(hWnd) && lstrcmpA(szClass, "#32770") == 0)
        {
            p->hFound = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    void Run()
    {
        HWND hLast = NULL;
        while (!m_bStop)
        {
            Sleep(5);
            Search search = {m_hExcept, NULL};
            EnumThreadWindows(m_dwThread, &Find, (LPARAM)&search);
            // A box that has been answered may still be visible on the next round; remembering it
            // keeps its text from being stored twice.
            if (search.hFound == NULL || search.hFound == hLast)
                continue;
            hLast = search.hFound;
            std::string text;
            for (HWND h = GetWindow(search.hFound, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            {
                char szClass[32] = "";
                GetClassNameA(h, szClass, sizeof(szClass));
                // The icon of a message box is a static control too, but has no text.
                if (lstrcmpiA(szClass, "Static") == 0 && GetWindowTextLengthA(h) > 0)
                    text += WindowText(h);
            }
            {
                // The text is stored before OK is posted, so by the time the box closes and the
                // test goes on, Texts already includes it.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_texts.push_back(text);
            }
            PostMessageA(search.hFound, WM_COMMAND, IDOK, 0);
        }
    }

    DWORD m_dwThread;
    HWND m_hExcept;
    std::atomic<bool> m_bStop;
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    // Declared last because members are initialised in declaration order: the thread starts at
    // once and uses the flag, the mutex and the vector.
    std::thread m_thread;
};
}

// The modal run's script: once the dialog is up, note what it shows and press OK.
static CFolderBrowseDlg* s_pDlg = NULL;
// A timer procedure gets no pointer of the caller's, so the script reaches the test's local
// objects through these statics.
static CString* s_pSelected = NULL;
static CString* s_pPrompt = NULL;

static void CALLBACK LookAndConfirm(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer may fire before the dialog has a window, and again after OK was posted. A
    // non-empty selection text marks the work as done, which is why "(none)" is stored below when
    // no path was found.
    if (s_pDlg->m_hWnd == NULL || !s_pSelected->IsEmpty())
        return;
    *s_pSelected = s_pDlg->m_wndTree.GetItemPath(s_pDlg->m_wndTree.GetSelectedItem());
    s_pDlg->GetDlgItemText(IDC_FB_PROMPT, *s_pPrompt);
    if (s_pSelected->IsEmpty())
        *s_pSelected = "(none)";
    ::PostMessageA(s_pDlg->m_hWnd, WM_COMMAND, IDOK, 0);
}

// Gives each test a fresh folder tree under the temp directory and owns the modeless dialog opened
// on it. The language library, loaded once for the suite, supplies the dialog template.
class FolderBrowseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CoInitialize(NULL);
        // Loaded as a data file, the library offers its resources without running any of its code.
        s_hLanguage = LoadLibraryExA(GetLanguageDllPath("KWCOND", "US"), NULL, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite()
    {
        FreeLibrary(s_hLanguage);
        CoUninitialize();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_hLanguage != NULL);
        m_hOldResource = AfxGetResourceHandle();
        // MFC looks up dialog templates through this handle, so it must be set before a dialog is
        // created; TearDown puts the old one back.
        AfxSetResourceHandle(s_hLanguage);
        char szTemp[MAX_PATH] = "";
        GetTempPathA(sizeof(szTemp), szTemp);
        char szLong[MAX_PATH] = "";
        // The temp path may come in its short 8.3 form, while the tests compare paths as text, so
        // the long form is used throughout.
        GetLongPathNameA(szTemp, szLong, sizeof(szLong));
        // GetTempPathA ends its path with a backslash, so the name is appended directly. The
        // process id keeps simultaneous runs apart.
        m_strRoot = std::string(szLong) + "kwfb" + std::to_string(GetCurrentProcessId());
        RemoveTree(m_strRoot);
        CreateDirectoryA(m_strRoot.c_str(), NULL);
        // "New Folder" and "New Folder (2)" are taken in advance, so the next free number is 3.
        for (const char* name : {"Keep", "Sub", "New Folder", "New Folder (2)"})
            CreateDirectoryA((m_strRoot + "\\" + name).c_str(), NULL);
    }

    void TearDown() override
    {
        // Also runs after a failed assertion. The window is destroyed before its object, and both
        // go before the folders they show are removed.
        if (m_pDlg != NULL)
        {
            m_pDlg->DestroyWindow();
            delete m_pDlg;
        }
        AfxSetResourceHandle(m_hOldResource);
        RemoveTree(m_strRoot);
    }

    // The dialog, modeless, opened on the folder.
    CFolderBrowseDlg* Open(const std::string& strFolder)
    {
        m_pDlg = new CFolderBrowseDlg;
        // The starting folder is set before Create, so it is in place while the dialog
        // initialises. If Create fails, m_pDlg stays set and TearDown still deletes the object.
        m_pDlg->m_strFolder = strFolder.c_str();
        if (!m_pDlg->Create(IDD_FOLDER_BROWSE))
            return NULL;
        m_pDlg->ShowWindow(SW_SHOW);
        return m_pDlg;
    }
    CString Selected() { return m_pDlg->m_wndTree.GetItemPath(m_pDlg->m_wndTree.GetSelectedItem()); }
    void Click(int nId) { ::SendMessageA(::GetDlgItem(m_pDlg->m_hWnd, nId), BM_CLICK, 0, 0); }
    // Renames the selected item as a user would: the Rename button, a new text, Enter.
    bool RenameTo(const char* pszLabel)
    {
        // The click is sent, not posted, so the label's edit control already exists when it
        // returns. A null edit control means that renaming did not start.
        Click(IDC_FB_RENAME);
        HWND hTree = m_pDlg->m_wndTree.m_hWnd;
        HWND hEdit = TreeView_GetEditControl(hTree);
        if (hEdit == NULL)
            return false;
        SetWindowTextA(hEdit, pszLabel);
        // FALSE ends the edit by keeping the new text instead of cancelling. The call returns
        // after the dialog has handled the notification, including any message box it shows.
        TreeView_EndEditLabelNow(hTree, FALSE);
        return true;
    }
    std::string Path(const char* pszName) const { return m_strRoot + "\\" + pszName; }

    static HMODULE s_hLanguage;
    HINSTANCE m_hOldResource = NULL;
    std::string m_strRoot;
    CFolderBrowseDlg* m_pDlg = NULL;
};

HMODULE FolderBrowseTest::s_hLanguage = NULL;

TEST_F(FolderBrowseTest, OpensOnTheFolderAndEndsWithItOnOk)
{
    SHFILEINFOA info = {};
    // This list belongs to the system and is shared by the whole process, so its handle must still
    // work after the dialog has closed.
    HIMAGELIST hSystem = (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    ASSERT_TRUE(hSystem != NULL);

    CFolderBrowseDlg dlg;
    dlg.m_strFolder = Path("Keep").c_str();
    dlg.m_strPrompt = "Pick the caching folder";
    CString strSeenSelected, strSeenPrompt;
    s_pDlg = &dlg, s_pSelected = &strSeenSelected, s_pPrompt = &strSeenPrompt;
    // Started before DoModal, which blocks until the dialog ends; the dialog's own message loop
    // dispatches this windowless timer. It is killed before the local strings it writes to go out
    // of scope.
    UINT_PTR nTimer = SetTimer(NULL, 0, 50, &LookAndConfirm);
    INT_PTR nResult = dlg.DoModal();
    KillTimer(NULL, nTimer);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_STREQ(Path("Keep").c_str(), (LPCSTR)strSeenSelected);
    EXPECT_STREQ("Pick the caching folder", (LPCSTR)strSeenPrompt);
    EXPECT_STREQ(Path("Keep").c_str(), (LPCSTR)dlg.m_strFolder);
    // The tree shared the system's small icons and left them alive.
    EXPECT_GT(ImageList_GetImageCount(hSystem), 0);
}

TEST_F(FolderBrowseTest, NewFolderTakesTheNextFreeNumberAndIsRenamedInPlace)
{
    ASSERT_TRUE(Open(m_strRoot) != NULL);
    ASSERT_STREQ(m_strRoot.c_str(), (LPCSTR)Selected());
    Click(IDC_FB_NEW_FOLDER);
    EXPECT_TRUE(DirExists(Path("New Folder (3)")));
    EXPECT_STREQ(Path("New Folder (3)").c_str(), (LPCSTR)Selected());
    HWND hTree = m_pDlg->m_wndTree.m_hWnd;
    // Creating a folder opens its label for editing at once, so no click on Rename is needed here.
    HWND hEdit = TreeView_GetEditControl(hTree);
    ASSERT_TRUE(hEdit != NULL);
    SetWindowTextA(hEdit, "Renamed");
    TreeView_EndEditLabelNow(hTree, FALSE);
    EXPECT_TRUE(DirExists(Path("Renamed")));
    EXPECT_FALSE(DirExists(Path("New Folder (3)")));
    EXPECT_STREQ(Path("Renamed").c_str(), (LPCSTR)m_pDlg->m_strFolder);
    EXPECT_STREQ("Renamed", (LPCSTR)m_pDlg->m_wndTree.GetItemText(m_pDlg->m_wndTree.GetSelectedItem()));

    // Its own name again: accepted, nothing moves.
    ASSERT_TRUE(RenameTo("Renamed"));
    EXPECT_TRUE(DirExists(Path("Renamed")));
    EXPECT_STREQ(Path("Renamed").c_str(), (LPCSTR)m_pDlg->m_strFolder);
}

TEST_F(FolderBrowseTest, RefusesLabelsThatAreNoFolderName)
{
    ASSERT_TRUE(Open(Path("Keep")) != NULL);
    ASSERT_STREQ(Path("Keep").c_str(), (LPCSTR)Selected());
    // A message box blocks this thread inside the rename call, so another thread has to answer it.
    CBoxAnswerer answerer(GetCurrentThreadId(), m_pDlg->m_hWnd);
    // Taken as a path, "Sub\\Moved" would move Keep into the existing Sub folder and "..\\Escaped"
    // would move it out of the test's tree. The rest are the dot names, characters Windows forbids
    // in names, and an empty label.
    const char* const labels[] = {"Sub\\Moved", "Sub/Moved", "..\\Escaped", ".", "..", "a:b", "a*b",
                                  "a?b", "a<b", "a>b", "a|b", "a\"b", ""};
    for (const char* pszLabel : labels)
        ASSERT_TRUE(RenameTo(pszLabel)) << pszLabel;
    EXPECT_TRUE(DirExists(Path("Keep")));
    EXPECT_FALSE(DirExists(Path("Sub\\Moved")));
    EXPECT_FALSE(DirExists(m_strRoot + "\\..\\Escaped"));
    EXPECT_STREQ("Keep", (LPCSTR)m_pDlg->m_wndTree.GetItemText(m_pDlg->m_wndTree.GetSelectedItem()));
    EXPECT_STREQ(Path("Keep").c_str(), (LPCSTR)m_pDlg->m_strFolder);
    std::vector<std::string> texts = answerer.Texts();
    // Each refused label shows exactly one box, and its text names the folder's current name, not
    // the rejected label.
    ASSERT_EQ(ARRAYSIZE(labels), texts.size());
    for (const std::string& text : texts)
        EXPECT_EQ("Error: Unable to rename:\n\nKeep", text);
}

TEST_F(FolderBrowseTest, RemovingAnItemLeavesTheFolderOnDisk)
{
    ASSERT_TRUE(Open(Path("Keep")) != NULL);
    CFolderTreeCtrl& tree = m_pDlg->m_wndTree;
    // The parent is looked up first, because the selected item is gone after the click.
    HTREEITEM hParent = tree.GetParentItem(tree.GetSelectedItem());
    Click(IDC_FB_REMOVE);
    EXPECT_TRUE(DirExists(Path("Keep")));
    auto HasChild = [&](const char* pszName) {
        for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == pszName)
                return true;
        return false;
    };
    EXPECT_FALSE(HasChild("Keep"));
    // Refreshing reads the folder from disk again, so the removed item comes back.
    tree.RefreshItem(hParent, NULL);
    EXPECT_TRUE(HasChild("Keep"));
}

TEST_F(FolderBrowseTest, NewFolderGivesUpWhenEveryNumberIsTaken)
{
    // Starts at 3 because SetUp already made the first two names; together they fill every number
    // up to the limit.
    for (int n = 3; n <= CFolderTreeCtrl::kMaxNewFolders; ++n)
        CreateDirectoryA((m_strRoot + "\\New Folder (" + std::to_string(n) + ")").c_str(), NULL);
    ASSERT_TRUE(Open(m_strRoot) != NULL);
    CBoxAnswerer answerer(GetCurrentThreadId(), m_pDlg->m_hWnd);
    Click(IDC_FB_NEW_FOLDER);
    std::vector<std::string> texts = answerer.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Error: Unable to create folder:\n\nNew Folder (" + std::to_string(CFolderTreeCtrl::kMaxNewFolders) + ")",
              texts[0]);
    // The search stops at the limit instead of trying one number more, and no label is left open
    // for editing.
    EXPECT_FALSE(DirExists(Path(("New Folder (" + std::to_string(CFolderTreeCtrl::kMaxNewFolders + 1) + ")").c_str())));
    EXPECT_TRUE(TreeView_GetEditControl(m_pDlg->m_wndTree.m_hWnd) == NULL);
}
