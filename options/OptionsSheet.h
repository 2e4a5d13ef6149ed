#pragma once
// The conduit's options dialog: a modal property sheet whose pages depend on the conduit
// type; during a synchronization it counts down in its title and presses OK by itself.
// Its OK handler is the one place where page values reach the settings store.
#include <afxdlgs.h>

#include "Countdown.h"

class COptionsEnvironmentPage;
class COptionsAddressBookSearchPage;
class COptionsSearchPage;
class COptionsFoldersPage;
class COptionsAddressBookMapPage;
class COptionsAdvancedPage;
class COptionsAdvancedABPage;
class COptionsItemsPage;
class COptionsFilterPage;
class COptionsActionsPage;
class COptionsFieldMappingPage;
class COptionsLoginPage;
class COptionsAboutPage;
class CSyncEngine;
struct NumberRange;

class COptionsSheet : public CPropertySheet, private CCountdownClient
{
    DECLARE_DYNAMIC(COptionsSheet)

public:
    explicit COptionsSheet(CWnd* pParentWnd = NULL);
    virtual ~COptionsSheet();

    // Runs the sheet modally; the countdown of dwSeconds runs only while a synchronization
    // is active. pbNotTimedOut (may be null) receives FALSE when the time-out closed it.
    int DoModalTimed(WORD nUnitStringId, DWORD dwSeconds, BOOL* pbNotTimedOut);
    // Called by the pages' OnSetActive: the countdown stops for good.
    void StopCountdown();
    // StopCountdown on the sheet that pPage belongs to, when it is one.
    static void StopCountdownOf(CWnd* pPage);
    // A Yes/No question of the options pages: self-closing during a synchronization, a
    // plain box otherwise. bDestructive: the time-out answers No. *pbAnswered (may be
    // null): FALSE when the time-out answered.
    static int AskYesNo(const CString& strText, BOOL bDestructive, BOOL* pbAnswered = NULL);
    // "Large Folder List" = 1 under the user's settings key, at once.
    static void WriteLargeFolderList();

    // Layered-window transparency through user32's SetLayeredWindowAttributes.
    BOOL SetAlpha(HWND hWnd, COLORREF crKey, BYTE nAlpha, DWORD dwFlags);

    // The engine of the conduit's application object, or null.
    static CSyncEngine* GetEngine();
    // A bitmap of the interface-language library, or null when it has none.
    static CBitmap* LoadOptionalBitmap(UINT nId);
    static void DeleteBitmap(CBitmap*& pBitmap);
    // A notice of the options pages (OK alone): during a synchronization it closes itself,
    // as their questions do.
    static int ShowNotice(const CString& strText, UINT nIcon);

    virtual BOOL OnInitDialog();

    CBitmap* m_pLogoBitmap;
    HMODULE m_hUser32;
    CButton m_btnOK;
    CButton m_btnCancel;

    COptionsEnvironmentPage* m_pEnvironmentPage;
    COptionsAddressBookSearchPage* m_pAddressBookSearchPage;
    COptionsSearchPage* m_pSearchPage;
    COptionsFoldersPage* m_pFoldersPage;
    COptionsAddressBookMapPage* m_pAddressBookMapPage;
    COptionsAdvancedPage* m_pAdvancedPage;
    COptionsAdvancedABPage* m_pAdvancedABPage;
    COptionsItemsPage* m_pItemsPage;
    COptionsFilterPage* m_pFilterPage;
    COptionsActionsPage* m_pActionsPage;
    COptionsFieldMappingPage* m_pFieldMappingPage;
    COptionsLoginPage* m_pLoginPage;
    COptionsAboutPage* m_pAboutPage;

    HWND m_hSheetWnd;
    HWND m_hDefaultButton;
    CString m_strCaption;
    CString m_strBaseCaption;
    CString m_strUnit;
    WORD m_nUnitStringId;
    BOOL m_bCounting;
    BOOL m_bCountdownEnded;
    UINT m_nCommandId;
    BOOL m_bStopRequested;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnOK();
    afx_msg void OnCancel();
    DECLARE_MESSAGE_MAP()

private:
    void OnCountdownTick() override;
    void FindSheetWindow();
    void FadeOut(int nStep);
    CString BuildCaption() const;
    void AddPages(DWORD dwConduitType);
    void DeletePages();
    // Data from every opened page; FALSE when a user's OK found a refused value (its page
    // is shown with the refusal). On a time-out's OK a page with a refused value is left
    // out of *pSkipped and keeps its earlier values.
    BOOL ExchangePages(BOOL bTimedOut, CPropertyPage** ppSkipped, int nSkippedSize);
    BOOL IsStored(CPropertyPage* pPage, CPropertyPage** ppSkipped, int nSkippedSize) const;
    void StoreEnvironmentPage();
    void StoreActionsPage();
    void StoreAddressBookMapPage();
    void StoreAddressBookSearchPage();
    void StoreAdvancedPage();
    void StoreAdvancedABPage();
    void StoreFilterPage();
    void StoreItemsPage();
    void StoreSearchPage();
    // FALSE when the user chose to go back to the Folders page.
    BOOL StoreFoldersPage();
    void StoreLoginPage();
    void StoreAboutPage();

    CCountdown m_countdown;
};
