// The options sheet of a configuration run through hotsync.exe, driven as a user would:
// a refused entry shows the class library's message, and the sheet stays open.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using namespace e2e;

namespace
{
const char kAddressBookName[] = "Talqo Quillhaven - Address Book";
const char kUnsignedRefusal[] = "Please enter a positive integer.";
const int IDC_ENV_MIN_MEMORY = 1169;
const int IDC_ENV_SYNC_BOTH = 1012;
const int IDC_BOX_TEXT = 0xFFFF;

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

const Window* FindDialog(const std::vector<Window>& windows, const std::string& title)
{
    for (const Window& w : windows)
        if (w.strClass == "#32770" && StartsWith(w.strTitle, title))
            return &w;
    return nullptr;
}

// A message box of the run showing this text.
const Window* FindBox(const std::vector<Window>& windows, const std::string& text)
{
    for (const Window& w : windows)
        if (w.strClass == "#32770" && WindowText(FindChild(w.hWnd, IDC_BOX_TEXT, false)) == text)
            return &w;
    return nullptr;
}

void ClickAt(HWND hWnd)
{
    PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}
}

// The refusal comes from the class library's data exchange, called through the conduit's
// own page: the exception crosses the conduit's frames on its way back.
TEST(ConfigureSheet, LettersInMinimumMemoryAreRefusedAndTheSheetStaysOpen)
{
    Handheld hh("E2E refusal " + std::to_string(GetCurrentProcessId()));
    ConduitFolder conduit(ConduitFolder::eFakeClient);
    Registrations reg;
    reg.Add("addr", kAddressBookName, conduit.DllPath(), "AddressDB");

    enum { eType, eLeave, eRefused, eCancelled } step = eType;
    std::string strAfter;
    bool bSheetAfter = false;
    Driver driver = [&](const std::vector<Window>& windows) {
        const Window* pSheet = FindDialog(windows, kAddressBookName);
        switch (step)
        {
        case eType:
            if (HWND hEdit = pSheet ? FindChild(pSheet->hWnd, IDC_ENV_MIN_MEMORY) : NULL)
            {
                ClickAt(hEdit); // the edit takes the focus
                DWORD_PTR n = 0;
                SendMessageTimeoutA(hEdit, WM_SETTEXT, 0, (LPARAM) "abc", SMTO_ABORTIFHUNG, 5000, &n);
                step = eLeave;
            }
            break;
        case eLeave:
            // The focus moves on: the edit's value is taken and refused.
            if (pSheet && ClickChild(pSheet->hWnd, IDC_ENV_SYNC_BOTH))
                step = eRefused;
            break;
        case eRefused:
            if (const Window* pBox = FindBox(windows, kUnsignedRefusal))
                if (ClickChild(pBox->hWnd, IDOK))
                    step = eCancelled;
            break;
        case eCancelled:
            if (!FindBox(windows, kUnsignedRefusal) && pSheet && !bSheetAfter)
            {
                bSheetAfter = true;
                strAfter = WindowText(FindChild(pSheet->hWnd, IDC_ENV_MIN_MEMORY));
                ClickChild(pSheet->hWnd, IDCANCEL);
            }
            break;
        }
    };
    RunResult run = RunHotSync({hh.m_strDir, "--configure"}, driver);
    EXPECT_EQ(eCancelled, step) << run.strOutput;
    EXPECT_TRUE(bSheetAfter) << "the sheet closed with the refusal\n" << run.strOutput;
    EXPECT_EQ("1000", strAfter) << "the refused text gives way to the value kept";
    EXPECT_EQ(0u, run.dwExitCode) << run.strOutput;
    EXPECT_TRUE(run.HasLine("  CfgConduit: 0 (sync types 0 0 0, preference 0)")) << run.strOutput;
    DeleteUserSettings(hh.m_strUser);
}
