#pragma once
// What the tests of the two address-book pages share: the sheet's engine on a logged-in
// session of the GroupWise stand-in, settings under a key of this process, and helpers
// that act on list controls and the dialogs the pages open.
#include <afxdlgs.h>

#include <string>
#include <vector>

#include "GroupWiseFixture.h"

class CSyncEngine;

// A visible dialog of this thread that has a control nId.
HWND FindDialogWith(int nId);
// The texts of one column, row by row.
std::vector<std::string> Rows(HWND hList, int nColumn);
void SelectRow(HWND hList, int nRow);
// Posted when it opens a dialog, which must not run inside the script.
void DoubleClick(HWND hPage, HWND hList, bool bPost);

class AddressPageTest : public gwtest::GroupWiseTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The mailbox is written before the session logs in.
    virtual nlohmann::json Mailbox() { return SampleMailbox(); }
    void EmptyEngineMaps();
    // Handheld books "Business" (unmapped) and "Personal" (mapped to the personal book).
    void KnowHandheldBooks();

    CSyncEngine* m_pEngine = nullptr;
    CGWSession* m_pEngineSession = nullptr;
    CString m_strKey;
};
