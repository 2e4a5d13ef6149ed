#pragma once
// What the page tests share: a fixture with the language library, fresh settings under a
// key of this process, and helpers that act on the sheet's pages and message boxes as a
// user would.
#include <afxdlgs.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SheetDriver.h"

class PageTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

public:

    // The tab texts of the sheet, in order.
    static std::vector<std::string> TabTexts(HWND hSheet);
    // Shows the page at nIndex as a click on its tab would, and returns it.
    static HWND ShowPage(HWND hSheet, int nIndex);
    // The same for the page with this tab text (positions differ between the sheets).
    static HWND ShowPageNamed(HWND hSheet, const char* pszName);
    // The texts of one column of a list-view control; selects (and focuses) one row.
    static std::vector<std::string> ListColumn(HWND hList, int nColumn);
    static void SelectListRow(HWND hList, int nRow);
    // A visible message box of this thread, or null; its text; closes it with a button.
    static HWND FindMessageBox();
    static std::string MessageBoxText(HWND hBox);
    static void Answer(HWND hBox, int nButton);

    static bool Checked(HWND hPage, int nId);
    static bool Enabled(HWND hPage, int nId);
    static bool Visible(HWND hPage, int nId);
    static std::string Text(HWND hPage, int nId);
    static void Click(HWND hPage, int nId);
    // Types the text and leaves the field (its kill-focus notification).
    static void TypeAndLeave(HWND hPage, int nId, const char* pszText);
    static void PressOk(HWND hSheet);
    static void PressCancel(HWND hSheet);

protected:
    CString m_strKey;
};

// Runs an options sheet; the script's steps are given one tick each, in order, until one
// returns false. Returns the modal result.
int RunSheet(const std::vector<std::function<bool(HWND)>>& steps, BOOL* pbNotTimedOut = NULL,
             DWORD dwSeconds = 60);
// A step that always completes.
std::function<bool(HWND)> Do(std::function<void(HWND)> action);
