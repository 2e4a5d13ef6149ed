/*
 * Runs the tabbed settings window of a HotSync conduit, with a page set that depends on the
 * conduit type. DoModalTimed shows it, with a countdown if a session is active, and OnInitDialog
 * replaces the standard buttons and hands engine data to the pages. On OK, ExchangePages first
 * moves control values into the page objects, then the Store methods pass them page by page to
 * SettingsStore and the sync engine; Cancel frees what the pages hold and stores nothing. The page
 * pointers tell the other methods which pages exist, NULL meaning absent. The flags m_bCounting,
 * m_bStopRequested and m_bCountdownEnded tie together the timer ticks, StopCountdown and OnOK.
 */
#include "OptionsSheet.h"

#include "AppServices.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "AddressBookMapEntry.h"
#include "AddressMapEntry.h"
#include "AddressSearchDialogs.h"
#include "NumberRange.h"
#include "OptionsAboutPage.h"
#include "OptionsActionsPage.h"
#include "OptionsAddressBookMapPage.h"
#include "OptionsAddressBookSearchPage.h"
#include "OptionsAdvancedABPage.h"
#include "OptionsAdvancedPage.h"
#include "OptionsEnvironmentPage.h"
#include "OptionsFieldMappingPage.h"
#include "OptionsFilterPage.h"
#include "GWFilter.h"
#include "ChoiceOverride.h"
#include "FolderPathEntry.h"
#include "FoldersSearchIds.h"
#include "GWQuerySettings.h"
#include "OptionsFoldersPage.h"
#include "OptionsIds.h"
#include "OptionsItemsPage.h"
#include "OptionsLoginPage.h"
#include "OptionsSearchPage.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
const char kUser32[] = "USER32.dll";
const char kSetLayeredWindowAttributes[] = "SetLayeredWindowAttributes";
const char kCaptionSeparator[] = " - ";
const char kFirstCaptionFormat[] = " (%lu %s) ";
// Appended directly to the settings key, with no backslash in between, so it names a subkey of its
// own only if that key ends in one.
const char kEnvironmentSubKey[] = "Environment";
const char kSaveSettingsAsDefaultValue[] = "Save Settings As Default";
const char kLargeFolderListValue[] = "Large Folder List";
// More checked folders than this make the sheet's OK ask before it goes on.
const int kLargeFolderCount = 50;

const COLORREF kTransparent = RGB(0, 255, 0);
// Pixels kept free to the left of the logo and below it.
const int kLogoMargin = 15;
// Percentage points of opacity that FadeOut takes off per pass.
const int kFadeStep = 5;
const BYTE kOpaque = 255;
// Time limit of the questions and notices shown during a session; outside a session they wait
// without one.
const DWORD kQuestionSeconds = 60;

// Interface string of each conduit type's name in the caption (index = conduit type).
const UINT kTypeCaptionIds[] = {
    0,
    IDS_OPT_TYPE_ADDRESS_BOOK, IDS_OPT_TYPE_TODO, IDS_OPT_TYPE_MEMO, IDS_OPT_TYPE_DATE_BOOK,
    IDS_OPT_TYPE_MAIL, IDS_OPT_TYPE_EXPENSES, IDS_OPT_TYPE_CONTACT_MANAGER,
    IDS_OPT_TYPE_DOCUMENTS, IDS_OPT_TYPE_GW_CLIENT, IDS_OPT_TYPE_KW_ADDRESS_BOOK,
    IDS_OPT_TYPE_TASKS, IDS_OPT_TYPE_NOTES, IDS_OPT_TYPE_APPOINTMENTS, IDS_OPT_TYPE_EMAIL,
};

// Controls of the Environment page that cannot change while a HotSync session waits.
const UINT kSessionLockedEnvironmentControls[] = {
    IDC_ENV_SYNC_GROUP, IDC_ENV_SYNC_BOTH, IDC_ENV_SYNC_GW_TO_HH, IDC_ENV_SYNC_HH_TO_GW,
    IDC_ENV_SYNC_NONE,
};

// Pages on one sheet at most.
const int kMaxPages = 13;

// Must match the signature and the WINAPI calling convention of the USER32 function, because the
// cast of the GetProcAddress result is not checked by the compiler.
typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);
}

// Supplies the run-time class data that the DYNAMIC_DOWNCAST in StopCountdownOf depends on.
IMPLEMENT_DYNAMIC(COptionsSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(COptionsSheet, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// The parent window has no effect: the sheet has neither owner nor caption of its own.
COptionsSheet::COptionsSheet(CWnd*)
    : m_pLogoBitmap(NULL), m_hUser32(NULL), m_pEnvironmentPage(NULL),
      m_pAddressBookSearchPage(NULL), m_pSearchPage(NULL), m_pFoldersPage(NULL),
      m_pAddressBookMapPage(NULL), m_pAdvancedPage(NULL), m_pAdvancedABPage(NULL),
      m_pItemsPage(NULL), m_pFilterPage(NULL), m_pActionsPage(NULL), m_pFieldMappingPage(NULL),
      m_pLoginPage(NULL), m_pAboutPage(NULL), m_hSheetWnd(NULL),
      m_hDefaultButton(NULL), m_nUnitStringId(0), m_bCounting(FALSE), m_bCountdownEnded(FALSE),
      m_nCommandId(IDOK), m_bStopRequested(FALSE)
{
    // The Help button is wanted for its position: OnInitDialog hides it and puts the sheet's own
    // Cancel there. Without PSH_HASHELP that Cancel would not be created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;

    // The conduit type is read once here, so the page set stays fixed for the life of the sheet
    // object.
    AddPages(SettingsStore::GetConduitType());

    m_pLogoBitmap = LoadOptionalBitmap(IDB_OPT_LOGO);
    // Held until the destructor, since SetAlpha looks up its function through this handle on each
    // call.
    m_hUser32 = ::LoadLibraryA(kUser32);
}

// The order matters: the countdown is stopped first, then the window goes while the page objects
// attached to its child windows still exist, and after that the pages, the bitmap and the library
// are released.
COptionsSheet::~COptionsSheet()
{
    StopCountdown();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    DeletePages();
    DeleteBitmap(m_pLogoBitmap);
    if (m_hUser32)
        ::FreeLibrary(m_hUser32);
}

// The page set of the conduit type, in order. The Environment, Login and About pages are on
// every sheet.
void COptionsSheet::AddPages(DWORD dwConduitType)
{
    // AddPage stores a pointer without taking ownership, so each page is also kept in a member for
    // DeletePages. The order of the AddPage calls is the order of the tabs.
    m_pEnvironmentPage = new COptionsEnvironmentPage;
    AddPage(m_pEnvironmentPage);
    if (dwConduitType == eConduitTypeKWGroupWiseClient)
    {
        m_pItemsPage = new COptionsItemsPage;
        AddPage(m_pItemsPage);
        m_pSearchPage = new COptionsSearchPage;
        AddPage(m_pSearchPage);
        m_pFoldersPage = new COptionsFoldersPage;
        AddPage(m_pFoldersPage);
        m_pAdvancedPage = new COptionsAdvancedPage;
        AddPage(m_pAdvancedPage);
    }
    else
    {
        // The Actions page and the Advanced page both carry the item limit settings. They sit in
        // opposite branches here, so StoreActionsPage and StoreAdvancedPage never overwrite each
        // other on one sheet.
        m_pActionsPage = new COptionsActionsPage;
        AddPage(m_pActionsPage);
        if (dwConduitType == eConduitTypeAddressBook)
        {
            m_pAddressBookMapPage = new COptionsAddressBookMapPage;
            AddPage(m_pAddressBookMapPage);
            m_pAddressBookSearchPage = new COptionsAddressBookSearchPage;
            AddPage(m_pAddressBookSearchPage);
            m_pFieldMappingPage = new COptionsFieldMappingPage;
            AddPage(m_pFieldMappingPage);
            m_pAdvancedABPage = new COptionsAdvancedABPage;
            AddPage(m_pAdvancedABPage);
        }
        else
        {
            m_pSearchPage = new COptionsSearchPage;
            AddPage(m_pSearchPage);
            m_pFilterPage = new COptionsFilterPage;
            AddPage(m_pFilterPage);
            m_pFieldMappingPage = new COptionsFieldMappingPage;
            AddPage(m_pFieldMappingPage);
        }
    }
    m_pLoginPage = new COptionsLoginPage;
    AddPage(m_pLoginPage);
    m_pAboutPage = new COptionsAboutPage;
    AddPage(m_pAboutPage);
}

// Works for every page set, since deleting a NULL pointer does nothing. The members are set to
// NULL afterwards, so a second call is harmless. The window must be gone by then.
void COptionsSheet::DeletePages()
{
    delete m_pEnvironmentPage;
    delete m_pAdvancedPage;
    delete m_pAdvancedABPage;
    delete m_pActionsPage;
    delete m_pAddressBookMapPage;
    delete m_pAddressBookSearchPage;
    delete m_pLoginPage;
    delete m_pAboutPage;
    delete m_pItemsPage;
    delete m_pFilterPage;
    delete m_pFieldMappingPage;
    m_pItemsPage = NULL;
    m_pFilterPage = NULL;
    m_pFieldMappingPage = NULL;
    delete m_pSearchPage;
    delete m_pFoldersPage;
    m_pSearchPage = NULL;
    m_pFoldersPage = NULL;
    m_pEnvironmentPage = NULL;
    m_pAdvancedPage = NULL;
    m_pAdvancedABPage = NULL;
    m_pActionsPage = NULL;
    m_pAddressBookMapPage = NULL;
    m_pAddressBookSearchPage = NULL;
    m_pLoginPage = NULL;
    m_pAboutPage = NULL;
}

// Lets a page stop the countdown without knowing its sheet. The downcast gives NULL for a page
// without a parent or with a parent of another class, and then nothing happens.
void COptionsSheet::StopCountdownOf(CWnd* pPage)
{
    CWnd* pParent = pPage ? pPage->GetParent() : NULL;
    COptionsSheet* pSheet = DYNAMIC_DOWNCAST(COptionsSheet, pParent);
    if (pSheet)
        pSheet->StopCountdown();
}

// Returns the button's ID. During a session the box is timed and pbAnswered is passed on to it, so
// a caller that passes a flag must look at it before trusting the returned ID; StoreFoldersPage
// does so.
int COptionsSheet::AskYesNo(const CString& strText, BOOL bDestructive, BOOL* pbAnswered)
{
    const UINT nType = MB_YESNO | MB_ICONQUESTION;
    // Set in advance because the untimed box below has no parameter for reporting it.
    if (pbAnswered)
        *pbAnswered = TRUE;
    if (SettingsStore::GetSessionActive())
        return ConduitMessageBox(strText, nType, GetAppName(), kQuestionSeconds,
                                 IDS_OPT_UNIT_SECONDS, IDOK, pbAnswered, NULL, bDestructive);
    return AppMessageBox(strText, nType, NULL, GetAppName());
}

// Records the user's Yes to a large folder list under HKEY_CURRENT_USER. With an empty settings
// key nothing is written, as the value would otherwise land under a bare "Environment" key shared
// by no particular user.
void COptionsSheet::WriteLargeFolderList()
{
    CString strKey = SettingsStore::GetSettingsKey();
    if (!strKey.IsEmpty())
        SetRegNumber(strKey + kEnvironmentSubKey, kLargeFolderListValue, 1, HKEY_CURRENT_USER);
}

// The pointer is borrowed from the application object and is NULL when there is no application or
// no engine, so callers test it before use.
CSyncEngine* COptionsSheet::GetEngine()
{
    CSyncConduitApp* pApp = GetConduitApp();
    return pApp ? pApp->m_pEngine : NULL;
}

// The caller owns the result and releases it with DeleteBitmap. A resource that cannot be loaded
// gives NULL, which OnPaint treats as having no logo to draw.
CBitmap* COptionsSheet::LoadOptionalBitmap(UINT nId)
{
    CBitmap* pBitmap = new CBitmap;
    if (pBitmap->LoadBitmap(nId))
        return pBitmap;
    delete pBitmap;
    return NULL;
}

// Takes the pointer by reference and sets the caller's copy to NULL, so a repeated call returns at
// once.
void COptionsSheet::DeleteBitmap(CBitmap*& pBitmap)
{
    if (!pBitmap)
        return;
    pBitmap->DeleteObject();
    delete pBitmap;
    pBitmap = NULL;
}

int COptionsSheet::ShowNotice(const CString& strText, UINT nIcon)
{
    const UINT nType = MB_OK | nIcon;
    if (SettingsStore::GetSessionActive())
        return ConduitMessageBox(strText, nType, GetAppName(), kQuestionSeconds, IDS_OPT_UNIT_SECONDS, IDOK, NULL,
                                 NULL);
    return AppMessageBox(strText, nType, NULL, GetAppName());
}

CString COptionsSheet::BuildCaption() const
{
    DWORD dwType = SettingsStore::GetConduitType();
    CString strCaption = LoadResString(IDS_OPT_TITLE) + kCaptionSeparator;
    // The table has 15 entries, so types 1 to 14 have a name. Type 0 and types from 15 up leave
    // the caption ending in the separator. A new conduit type needs its entry at the matching
    // index.
    if (dwType < sizeof(kTypeCaptionIds) / sizeof(kTypeCaptionIds[0]) && kTypeCaptionIds[dwType])
        strCaption += LoadResString(kTypeCaptionIds[dwType]);
    return strCaption;
}

// Shows the sheet and returns the ID that ended it. The countdown runs only while a session is
// active; otherwise the sheet waits indefinitely and *pbNotTimedOut keeps the value the caller
// gave it. The result is cut to 16 bits, so a DoModal failure of -1 comes back as 65535.
int COptionsSheet::DoModalTimed(WORD nUnitStringId, DWORD dwSeconds, BOOL* pbNotTimedOut)
{
    // The base caption is kept apart from the shown one: ticks build the remaining time onto it,
    // and StopCountdown puts it back.
    m_strBaseCaption = BuildCaption();
    m_strCaption = m_strBaseCaption;
    m_hSheetWnd = NULL; // found again in this run
    m_hDefaultButton = NULL;
    if (!SettingsStore::GetSessionActive())
        return (WORD)DoModal();

    // The button that the countdown presses at its end; FindSheetWindow looks up its window by
    // this ID.
    m_nCommandId = IDOK;
    m_countdown.SetLength(dwSeconds);
    m_nUnitStringId = nUnitStringId;
    m_strUnit = LoadResString(m_nUnitStringId);
    // A unit string of 0 leaves the time out of the first caption, though the countdown still
    // runs.
    if (m_nUnitStringId)
    {
        CString strSuffix;
        // The first caption already shows one unit less than the full length: a length of 60 shows
        // 59.
        strSuffix.Format(kFirstCaptionFormat, (unsigned long)(m_countdown.GetLength() - 1),
                         (LPCSTR)m_strUnit);
        m_strCaption += strSuffix;
    }

    YieldToSync(NULL);
    if (!m_countdown.IsRunning())
        m_countdown.Start(this);

    // The timer may already be ticking here. OnCountdownTick ignores ticks until m_bCounting is
    // set, so the stop request is cleared before that flag goes up.
    m_bStopRequested = FALSE;
    m_bCounting = TRUE;
    int nResult = DoModal();
    // Lowered before the timer is stopped, so that a late tick no longer touches a sheet whose
    // window has closed.
    m_bCounting = FALSE;

    m_countdown.Stop();
    if (pbNotTimedOut)
        *pbNotTimedOut = !m_bCountdownEnded;
    return (WORD)nResult;
}

// Called by the countdown for each tick. It updates the caption through TickWindow and records
// when the time is up. Nothing happens before DoModal is about to run, after a stop request, or
// once the end has been reached.
void COptionsSheet::OnCountdownTick()
{
    YieldToSync(NULL);
    if (!m_bCounting)
        return;
    // The flags are tested after the yield, not before it, so that a change made while other work
    // runs is seen in this same tick.
    YieldToSync(NULL);
    if (m_bStopRequested || m_bCountdownEnded)
        return;
    // The window may not be visible yet on the first ticks; those ticks are passed over and the
    // search is repeated on the next one.
    FindSheetWindow();
    if (!m_hSheetWnd)
        return;
    // Over: OK is pressed once, exactly as a click on it.
    if (m_countdown.TickWindow(m_hSheetWnd, m_nCommandId, m_hDefaultButton, m_strBaseCaption,
                               m_strUnit, &m_strCaption))
        m_bCountdownEnded = TRUE;
}

// The sheet is its own window once that is shown; no search among other windows, which
// could find another window with the same caption.
void COptionsSheet::FindSheetWindow()
{
    if (!m_hSheetWnd && m_hWnd && ::IsWindowVisible(m_hWnd))
        m_hSheetWnd = m_hWnd;
    if (m_hSheetWnd && !m_hDefaultButton)
        m_hDefaultButton = ::GetDlgItem(m_hSheetWnd, m_nCommandId);
}

// Works in two ways. While the sheet is counting it just raises the request flag: ticks then do
// nothing, and DoModalTimed stops the timer after DoModal returns. Otherwise it stops the timer
// here, marks the countdown as ended and restores the plain caption. A request already made is not
// repeated.
void COptionsSheet::StopCountdown()
{
    if (m_bStopRequested)
        return;
    if (m_bCounting)
    {
        m_bStopRequested = TRUE;
        return;
    }
    m_countdown.Stop();
    m_bCountdownEnded = TRUE;
    FindSheetWindow();
    if (m_hSheetWnd && ::IsWindow(m_hSheetWnd))
    {
        ::SetWindowTextA(m_hSheetWnd, m_strBaseCaption);
        m_strCaption = m_strBaseCaption;
    }
}

int COptionsSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CPropertySheet::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// Finishes the sheet once the base class has created the standard buttons and the first page,
// which the steps below look up. Buttons, engine data and locked controls come first; the window
// gets its layered style at the end.
BOOL COptionsSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();

    CenterWindow(CWnd::GetDesktopWindow());
    SetWindowText(m_strCaption);

    CSyncEngine* pEngine = GetEngine();
    // A session the engine already has is used as it is; a new one is created only when there is
    // none.
    if (pEngine && !pEngine->m_pGWSession)
        pEngine->CreateGWSession();

    // OK and Cancel of our own take the places of Cancel and Help.
    CRect rcOK, rcCancel, rcHelp;
    CFont* pCancelFont = NULL;
    CFont* pHelpFont = NULL;
    // Index 0 is OK, 1 is Cancel and 2 is Help; bFound uses the same indexes, and the tests after
    // the loop rely on them.
    const struct
    {
        UINT nId;
        CRect* pRect;
        CFont** ppFont;
    } standard[] = {{IDOK, &rcOK, NULL}, {IDCANCEL, &rcCancel, &pCancelFont}, {IDHELP, &rcHelp, &pHelpFont}};
    BOOL bFound[3] = {FALSE, FALSE, FALSE};
    for (int i = 0; i < 3; ++i)
    {
        CWnd* pButton = GetDlgItem(standard[i].nId);
        if (!pButton)
            continue;
        // The standard buttons are hidden and disabled rather than destroyed, because the property
        // sheet code still expects them to exist.
        pButton->ShowWindow(SW_HIDE);
        pButton->EnableWindow(FALSE);
        pButton->GetWindowRect(standard[i].pRect);
        // GetWindowRect gives screen coordinates, while Create below needs them relative to the
        // sheet's client area.
        ScreenToClient(standard[i].pRect);
        if (standard[i].ppFont)
            *standard[i].ppFont = pButton->GetFont();
        bFound[i] = TRUE;
    }
    if (bFound[1])
    {
        // The new button carries the ID IDOK, so a click reaches OnOK through the message map. It
        // takes Cancel's place and font, and is skipped if no standard Cancel was found.
        m_btnOK.Create(LoadResString(IDS_OPT_BUTTON_OK),
                       WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, rcCancel,
                       this, IDOK);
        if (pCancelFont)
            m_btnOK.SetFont(pCancelFont);
        m_btnOK.EnableWindow(TRUE);
    }
    if (bFound[2])
    {
        // Sits where Help was and sends IDCANCEL, which the message map leads to OnCancel.
        m_btnCancel.Create(LoadResString(IDS_OPT_BUTTON_CANCEL),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP, rcHelp, this, IDCANCEL);
        if (pHelpFont)
            m_btnCancel.SetFont(pHelpFont);
        m_btnCancel.EnableWindow(TRUE);
    }

    // The page gets a pointer to the engine's own list, not a copy. StoreFoldersPage later empties
    // and refills that same list.
    if (m_pFoldersPage && pEngine && pEngine->m_pQuerySettings)
        m_pFoldersPage->m_pStoredFolders = pEngine->m_pQuerySettings->m_pFolders;

    // Page windows are created when first shown. The Environment page is the first tab, so its
    // controls normally exist by now; the handle test covers the case where they do not.
    if (SettingsStore::GetSessionActive() && m_pEnvironmentPage &&
        m_pEnvironmentPage->GetSafeHwnd())
    {
        for (UINT nId : kSessionLockedEnvironmentControls)
        {
            CWnd* pControl = m_pEnvironmentPage->GetDlgItem(nId);
            if (pControl)
                pControl->EnableWindow(FALSE);
        }
    }

    // A layered window is not displayed until its attributes have been set, so the style must be
    // followed by the SetAlpha call. Full opacity makes the sheet look ordinary until FadeOut
    // lowers it.
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetAlpha(m_hWnd, 0, kOpaque, LWA_ALPHA);
    PumpMessages(NULL);
    return TRUE;
}

// Calls SetLayeredWindowAttributes through a run-time lookup, so the program starts even where
// USER32 lacks it. Without a library handle it does nothing and returns TRUE; without the function
// it returns FALSE. Callers here ignore the result, as the effect is cosmetic.
BOOL COptionsSheet::SetAlpha(HWND hWnd, COLORREF crKey, BYTE nAlpha, DWORD dwFlags)
{
    if (!m_hUser32)
        return TRUE;
    SetLayeredWindowAttributesFn pfn = reinterpret_cast<SetLayeredWindowAttributesFn>(
        ::GetProcAddress(m_hUser32, kSetLayeredWindowAttributes));
    if (!pfn)
        return FALSE;
    return pfn(hWnd, crKey, nAlpha, dwFlags);
}

// Lowers the opacity by nStep percent per pass, in hundredths to stay with whole numbers. A step
// of 5 makes 21 passes: 25500 / 100 = 255, then 24225 / 100 = 242, down to 0. A step that does not
// divide 100 stops above 0: with 30 the last value is 2550 / 100 = 25.
void COptionsSheet::FadeOut(int nStep)
{
    // A step of 0 would keep the loop condition true for ever, and a negative one would raise the
    // value instead of lowering it.
    if (nStep <= 0)
        return;
    for (int k = 0; 25500 - k * nStep * 255 >= 0; ++k)
        SetAlpha(m_hWnd, 0, (BYTE)((25500 - k * nStep * 255) / 100), LWA_ALPHA);
}

void COptionsSheet::OnPaint()
{
    // Created even when there is no logo: its constructor and destructor validate the painted
    // area, and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_pLogoBitmap)
        return;
    BITMAP bm;
    if (!m_pLogoBitmap->GetBitmap(&bm))
        return;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The window rectangle is turned into client coordinates, so the logo is placed from the outer
    // frame's lower left corner. With a bottom of 400 and a bitmap 40 high, its top is at 400 - 40
    // - 15 = 345.
    ScreenToClient(&rcWindow);
    DrawMaskedBitmap(dc.GetSafeHdc(), (HBITMAP)m_pLogoBitmap->GetSafeHandle(),
                     rcWindow.left + kLogoMargin, rcWindow.bottom - bm.bmHeight - kLogoMargin,
                     kTransparent, TRUE);
}

// Frees the data that pages attached to their lists and trees while those controls still exist,
// then closes the sheet. Pages never shown have no window and are passed over.
void COptionsSheet::OnCancel()
{
    if (m_pFilterPage && m_pFilterPage->GetSafeHwnd())
    {
        m_pFilterPage->ClearList();
        m_pFilterPage->ReleaseChosenFilter();
    }
    if (m_pFoldersPage && m_pFoldersPage->GetSafeHwnd())
        m_pFoldersPage->FreeItemData(m_pFoldersPage->m_treeFolders.GetRootItem());
    if (m_pFieldMappingPage && m_pFieldMappingPage->GetSafeHwnd())
        m_pFieldMappingPage->ClearList();
    if (m_pAddressBookSearchPage && m_pAddressBookSearchPage->GetSafeHwnd())
        m_pAddressBookSearchPage->ClearList();
    if (m_pAddressBookMapPage && m_pAddressBookMapPage->GetSafeHwnd())
        m_pAddressBookMapPage->ClearList();
    EndDialog(IDCANCEL);
}

// The only transfer of page values: a page whose window was never created contributes
// nothing, and its settings keep their values.
void COptionsSheet::OnOK()
{
    // The countdown ran out: no one is there to correct a refused value.
    BOOL bTimedOut = m_bCounting && m_bCountdownEnded;
    // Starts out all NULL. IsStored rejects a NULL page before searching, so unused slots never
    // match. ExchangePages has one table entry per slot, so the array cannot run out.
    CPropertyPage* skipped[kMaxPages] = {};
    // All pages are checked before any is stored, so a refused value leaves the settings untouched
    // and the sheet open.
    if (!ExchangePages(bTimedOut, skipped, kMaxPages))
        return;

    if (IsStored(m_pEnvironmentPage, skipped, kMaxPages))
        StoreEnvironmentPage();
    if (IsStored(m_pActionsPage, skipped, kMaxPages))
        StoreActionsPage();
    if (IsStored(m_pAddressBookMapPage, skipped, kMaxPages))
        StoreAddressBookMapPage();
    if (IsStored(m_pAddressBookSearchPage, skipped, kMaxPages))
        StoreAddressBookSearchPage();
    // Must follow the Address Book Search page, which may just have set the type to 1. It also
    // applies when that page was not stored.
    if (SettingsStore::GetAddressListType() == 1 && SettingsStore::GetMultiSelectDisabled())
        SettingsStore::SetAddressListType(0);
    if (IsStored(m_pSearchPage, skipped, kMaxPages))
        StoreSearchPage();
    if (IsStored(m_pFieldMappingPage, skipped, kMaxPages))
        m_pFieldMappingPage->StoreIntoEngine();
    if (IsStored(m_pFilterPage, skipped, kMaxPages))
        StoreFilterPage();
    if (IsStored(m_pAdvancedPage, skipped, kMaxPages))
        StoreAdvancedPage();
    if (IsStored(m_pAdvancedABPage, skipped, kMaxPages))
        StoreAdvancedABPage();
    if (IsStored(m_pItemsPage, skipped, kMaxPages))
        StoreItemsPage();
    // A No to the folder question keeps the sheet open. What the pages above have stored by then
    // stays stored, and the next OK stores it again.
    if (IsStored(m_pFoldersPage, skipped, kMaxPages) && !StoreFoldersPage())
        return;
    if (IsStored(m_pLoginPage, skipped, kMaxPages))
        StoreLoginPage();
    if (IsStored(m_pAboutPage, skipped, kMaxPages))
        StoreAboutPage();

    // Fades before EndDialog, while the window is still there to be seen.
    FadeOut(kFadeStep);
    EndDialog(IDOK);
}

// Reads the controls of every created page into its members. On a refused value, a user's OK stops
// with FALSE on that page; after a time-out the page is listed in ppSkipped, its controls are not
// read, and the loop goes on.
BOOL COptionsSheet::ExchangePages(BOOL bTimedOut, CPropertyPage** ppSkipped, int nSkippedSize)
{
    // In the order in which the pages' data is taken from their controls.
    const struct
    {
        CPropertyPage* pPage;
        const NumberRange* pRanges;
        int nRanges;
    } pages[] = {
        {m_pEnvironmentPage, COptionsEnvironmentPage::kRanges, COptionsEnvironmentPage::kRangeCount},
        {m_pAddressBookMapPage, NULL, 0},
        {m_pAdvancedPage, COptionsAdvancedPage::kRanges, COptionsAdvancedPage::kRangeCount},
        {m_pAdvancedABPage, NULL, 0},
        {m_pItemsPage, NULL, 0},
        {m_pFoldersPage, NULL, 0},
        {m_pFilterPage, NULL, 0},
        {m_pAddressBookSearchPage, NULL, 0},
        {m_pSearchPage, COptionsSearchPage::kRanges, COptionsSearchPage::kRangeCount},
        {m_pActionsPage, COptionsActionsPage::kRanges, COptionsActionsPage::kRangeCount},
        {m_pFieldMappingPage, NULL, 0},
        {m_pLoginPage, COptionsLoginPage::kRanges, COptionsLoginPage::kRangeCount},
        {m_pAboutPage, NULL, 0},
    };
    int nSkipped = 0;
    for (const auto& entry : pages)
    {
        CPropertyPage* pPage = entry.pPage;
        // Calling UpdateData on a page without a window would fail, so pages that are absent or
        // were never opened are left out.
        if (!pPage || !pPage->GetSafeHwnd())
            continue;
        if (NumberRange::FindRefused(pPage, entry.pRanges, entry.nRanges))
        {
            if (bTimedOut)
            {
                if (nSkipped < nSkippedSize)
                    ppSkipped[nSkipped++] = pPage;
                continue;
            }
            // The refusal is shown on its own page, with the focus on the field.
            SetActivePage(pPage);
            // Checking is switched on just for this one UpdateData, which runs the page's exchange
            // again with the refusal reported. It is switched off at once so that other exchanges
            // stay silent.
            NumberRange::SetChecking(TRUE);
            pPage->UpdateData(TRUE);
            NumberRange::SetChecking(FALSE);
            return FALSE;
        }
        pPage->UpdateData(TRUE);
    }
    return TRUE;
}

// True when a page's members may be written to the settings: it is on the sheet, its window was
// created and ExchangePages did not skip it. Otherwise its members may not reflect the controls.
BOOL COptionsSheet::IsStored(CPropertyPage* pPage, CPropertyPage** ppSkipped, int nSkippedSize) const
{
    if (!pPage || !pPage->GetSafeHwnd())
        return FALSE;
    for (int i = 0; i < nSkippedSize; ++i)
        if (ppSkipped[i] == pPage)
            return FALSE;
    return TRUE;
}

void COptionsSheet::StoreActionsPage()
{
    const COptionsActionsPage& page = *m_pActionsPage;
    SettingsStore::SetConfirmRecordAdd(page.m_bConfirmRecordAdd);
    SettingsStore::SetConfirmRecordDelete(page.m_bConfirmRecordDelete);
    SettingsStore::SetConflictType((DWORD)page.m_nConflictType);
    SettingsStore::SetConflictIgnoreSystemAB(page.m_bConflictIgnoreSystemAB);
    SettingsStore::SetShowAddList(page.m_bShowAddList);
    SettingsStore::SetShowDeleteList(page.m_bShowDeleteList);
    SettingsStore::SetLimitItems(page.m_bLimitItems);
    SettingsStore::SetLimitItemNumber((WORD)page.m_nLimitItemNumber);
}

// The page's rows merged into the engine's map, which is written at once with the handheld
// books waiting to be created.
void COptionsSheet::StoreAddressBookMapPage()
{
    COptionsAddressBookMapPage& page = *m_pAddressBookMapPage;
    SettingsStore::SetPrivateAddresses(page.m_bPrivateAddresses);
    CSyncEngine* pEngine = GetEngine();
    // With no handheld books or no map there is nothing to merge into; the private addresses
    // setting above is stored all the same.
    if (!pEngine || !pEngine->m_pPDAAddressBookList || pEngine->m_pPDAAddressBookList->IsEmpty() ||
        !page.m_pMapList || !pEngine->m_pAddressBookMap)
        return;
    for (POSITION pos = page.m_pMapList->GetHeadPosition(); pos;)
    {
        const AddressBookMapEntry* pRecord = (const AddressBookMapEntry*)page.m_pMapList->GetNext(pos);
        AddressBookMapEntry* pNamesake = NULL;
        // Looks for the engine's entry with the same handheld category, compared with case, and
        // stops at the first. A map of A to X merged with rows A to Y and B to Z gives A to Y and
        // B to Z; entries without a matching row stay as they are.
        for (POSITION e = pEngine->m_pAddressBookMap->GetHeadPosition(); e && !pNamesake;)
        {
            AddressBookMapEntry* pEntry = pEngine->m_pAddressBookMap->GetNext(e);
            if (pEntry->m_strPDACategory == pRecord->m_strPDACategory)
                pNamesake = pEntry;
        }
        if (pNamesake)
            pNamesake->m_strGWAddressBook = pRecord->m_strGWAddressBook;
        else
            pEngine->m_pAddressBookMap->AddTail(new AddressBookMapEntry(pRecord));
    }
    pEngine->WriteAddressBookMap();
    pEngine->WriteNewAddressCategories();
    page.ClearList();
}

// The page's rows become the engine's address map, written at once. "Address List Type"
// follows the rows; a placeholder row stands for no address, and leaves it as it was.
void COptionsSheet::StoreAddressBookSearchPage()
{
    COptionsAddressBookSearchPage& page = *m_pAddressBookSearchPage;
    if (!page.ShowsPlaceholder())
        SettingsStore::SetAddressListType(page.AddressCount() > 0 ? 1 : 0);
    CSyncEngine* pEngine = GetEngine();
    if (!pEngine)
        return;
    if (pEngine->m_pAddressMap)
        while (!pEngine->m_pAddressMap->IsEmpty())
        {
            // DropEntryBook needs the entry's contents, so it comes before the delete.
            AddressMapEntry* pEntry = pEngine->m_pAddressMap->RemoveHead();
            DropEntryBook(pEntry);
            delete pEntry;
        }
    if (pEngine->m_pAddressMapBooks)
        while (!pEngine->m_pAddressMapBooks->IsEmpty())
            delete pEngine->m_pAddressMapBooks->RemoveHead();
    if (!pEngine->m_pPDAAddressBookList || pEngine->m_pPDAAddressBookList->IsEmpty() || !page.m_pResultList ||
        !pEngine->m_pAddressMap)
        return;
    while (!page.m_pResultList->IsEmpty())
    {
        // The entry itself moves from the page to the engine, which owns it from here on. Being
        // out of the page's list, it is not reached by the ClearList at the end.
        AddressMapEntry* pEntry = (AddressMapEntry*)page.m_pResultList->RemoveHead();
        InsertSortedByName(pEngine->m_pAddressMap, pEntry);
        AddAddressBookMapEntry(pEngine->m_pAddressMapBooks, pEntry);
    }
    pEngine->WriteAddressMap();
    page.ClearList();
}

void COptionsSheet::StoreAdvancedPage()
{
    const COptionsAdvancedPage& page = *m_pAdvancedPage;
    SettingsStore::SetMessageSize((WORD)page.m_nMessageSize);
    SettingsStore::SetRecipientSize((WORD)page.m_nRecipientSize);
    SettingsStore::SetSizeLimit((DWORD)page.m_nSizeLimit);
    SettingsStore::SetDeleteOnHH((DWORD)page.m_nDeleteOnHH);
    // A fixed value: the page has no say in this setting, and every OK that stores the page resets
    // it to 0.
    SettingsStore::SetDeleteInGW(0);
    SettingsStore::SetLimitItems(page.m_bLimitItems);
    SettingsStore::SetLimitItemNumber((WORD)page.m_nLimitItemNumber);
    SettingsStore::SetDeleteDB(page.m_bDeleteDB);
}

// The selection's filter object; the no-filter entry stores no filter. An empty list (no
// GroupWise connection listed anything) keeps the stored filter.
void COptionsSheet::StoreFilterPage()
{
    COptionsFilterPage& page = *m_pFilterPage;
    // Counted before the selection is taken and the list cleared, as it separates "no filter
    // chosen" from "nothing was listed".
    const BOOL bListed = page.m_lstFilters.GetCount() > 0;
    CGWFilter* pFilter = page.TakeSelectedFilter();
    if (pFilter && pFilter->m_strName.CompareNoCase(COptionsFilterPage::NoFilterName()) != 0)
    {
        SettingsStore::SetFilterName(pFilter->m_strName);
        SettingsStore::SetFilterExpression(pFilter->m_strExpression);
        SettingsStore::SetFilterSelected(page.m_bFilterSelected);
    }
    else if (bListed)
    {
        SettingsStore::SetFilterName("");
        SettingsStore::SetFilterExpression("");
        SettingsStore::SetFilterSelected(0);
    }
    // The filter's name and expression have been stored by now; pFilter must not be used after
    // these two calls.
    page.ClearList();
    page.ReleaseChosenFilter();
}

// The kind of each menu button from its chosen entry; no entry of the menu keeps the setting.
void COptionsSheet::StoreItemsPage()
{
    const COptionsItemsPage& page = *m_pItemsPage;
    SettingsStore::SetItemsIncoming(page.m_bItemsIncoming);
    SettingsStore::SetItemsOutgoing(page.m_bItemsOutgoing);
    SettingsStore::SetItemsPosted(page.m_bItemsPosted);
    SettingsStore::SetItemsDraft(page.m_bItemsDraft);
    SettingsStore::SetItemsMailOpenedType((DWORD)page.m_nMailOpenedType);
    SettingsStore::SetItemsApptOpenedType((DWORD)page.m_nApptOpenedType);
    SettingsStore::SetItemsTaskOpenedType((DWORD)page.m_nTaskOpenedType);
    SettingsStore::SetItemsNoteOpenedType((DWORD)page.m_nNoteOpenedType);
    SettingsStore::SetPrivateType((DWORD)page.m_nPrivateType);
    SettingsStore::SetUseClientList(page.m_bUseClientList);
    SettingsStore::SetUseClientListType((DWORD)page.m_nUseClientListType);
    SettingsStore::SetShowClientListPrompt(page.m_bShowClientListPrompt);
    SettingsStore::SetCreateAlarms(page.m_bCreateAlarms);
    SettingsStore::SetHHTaskWins(page.m_bHHTaskWins);
    SettingsStore::SetItemsMailType((DWORD)COptionsItemsPage::KindValue(
        COptionsItemsPage::eMail, page.m_btnMail.m_nMenuSelection, (int)SettingsStore::GetItemsMailType()));
    SettingsStore::SetItemsApptType((DWORD)COptionsItemsPage::KindValue(
        COptionsItemsPage::eAppt, page.m_btnAppt.m_nMenuSelection, (int)SettingsStore::GetItemsApptType()));
    SettingsStore::SetItemsTaskType((DWORD)COptionsItemsPage::KindValue(
        COptionsItemsPage::eTask, page.m_btnTask.m_nMenuSelection, (int)SettingsStore::GetItemsTaskType()));
    SettingsStore::SetItemsNoteType((DWORD)COptionsItemsPage::KindValue(
        COptionsItemsPage::eNote, page.m_btnNote.m_nMenuSelection, (int)SettingsStore::GetItemsNoteType()));
}

void COptionsSheet::StoreAdvancedABPage()
{
    const COptionsAdvancedABPage& page = *m_pAdvancedABPage;
    SettingsStore::SetAddressDisplayFormat((DWORD)page.m_nAddressDisplayFormat);
    SettingsStore::SetUnlinkGWRecords(page.m_bUnlinkGWRecords);
    SettingsStore::SetResyncAllGW(page.m_bResyncAllGW);
    SettingsStore::SetResyncAllPDA(page.m_bResyncAllPDA);
    SettingsStore::SetRemoveAddresses(page.m_bRemoveAddresses);
    SettingsStore::SetRemoveAllAddresses(page.m_bRemoveAllAddresses);
    SettingsStore::SetResolveAddresses(page.m_bResolveAddresses);
}

// "Login Prompt" has no control: it goes back as it was read.
// A filter or the client list in use clears the dates and the categories that the page
// would otherwise hand on; opening the page alone clears nothing.
void COptionsSheet::StoreSearchPage()
{
    const COptionsSearchPage& page = *m_pSearchPage;
    // Decided once, so that both dates and the categories follow the same answer.
    const BOOL bOverride = ChoiceOverride::Of(m_pSearchPage).InUse();
    SettingsStore::SetRetrieveType((DWORD)page.m_nRetrieveType);
    SettingsStore::SetStartDate(bOverride ? CString() : page.m_strStartDate);
    SettingsStore::SetEndDate(bOverride ? CString() : page.m_strEndDate);
    SettingsStore::SetAfter(page.m_bAfter);
    SettingsStore::SetAfterUnit(page.m_nAfterUnit);
    SettingsStore::SetAfterType((DWORD)page.m_nAfterType);
    SettingsStore::SetBefore(page.m_bBefore);
    SettingsStore::SetBeforeUnit(page.m_nBeforeUnit);
    SettingsStore::SetBeforeType((DWORD)page.m_nBeforeType);
    SettingsStore::SetRemoveOld(page.m_bRemoveOld);
    SettingsStore::SetRemoveOldValue(page.m_nRemoveOldValue);
    SettingsStore::SetRemoveOldType((DWORD)page.m_nRemoveOldType);
    CSyncEngine* pEngine = GetEngine();
    // The categories live in the engine's query settings, not in SettingsStore, so they are
    // cleared there.
    if (bOverride && pEngine && pEngine->m_pQuerySettings && pEngine->m_pQuerySettings->m_pCategories)
        pEngine->m_pQuerySettings->m_pCategories->RemoveAll();
}

// The checked folders, collected afresh, become the query options' folder list. An empty
// or large list is confirmed first: "Large Folder List" is written only after a Yes, and
// a time-out goes on without it.
BOOL COptionsSheet::StoreFoldersPage()
{
    COptionsFoldersPage& page = *m_pFoldersPage;
    const HTREEITEM hRoot = page.m_treeFolders.GetRootItem();
    page.ClearSelectedFolders();
    page.CollectSelectedFolders(hRoot);
    const INT_PTR nCount = page.m_pSelectedFolders->GetCount();
    // An empty list is asked about on every OK, while a large one is asked about until confirmed.
    // 50 folders pass without a question; 51 bring it up.
    if (nCount == 0 || (nCount > kLargeFolderCount && !page.m_bLargeListConfirmed))
    {
        BOOL bAnswered = TRUE;
        const int nAnswer = AskYesNo(LoadResString(IDS_FOLDERS_LARGE_LIST), TRUE, &bAnswered);
        if (bAnswered && nAnswer == IDNO)
        {
            // Nothing has been freed yet, so the tree is still usable when the user returns to it.
            SetActivePage(&page);
            return FALSE;
        }
        if (bAnswered && nAnswer == IDYES)
        {
            WriteLargeFolderList();
            page.m_bLargeListConfirmed = TRUE;
        }
    }
    CSyncEngine* pEngine = GetEngine();
    CStringList* pFolders = pEngine && pEngine->m_pQuerySettings ? pEngine->m_pQuerySettings->m_pFolders : NULL;
    if (pFolders)
    {
        // The list is refilled in place because the engine and the page share the same object.
        // Just the folder IDs are copied, as strings, so the list does not depend on the page's
        // entries.
        pFolders->RemoveAll();
        for (POSITION pos = page.m_pSelectedFolders->GetHeadPosition(); pos;)
            pFolders->AddTail(((const FolderPathEntry*)page.m_pSelectedFolders->GetNext(pos))->m_strFolderID);
    }
    // Comes after the last return of FALSE: once the tree's data is freed, the sheet has to close.
    page.FreeItemData(hRoot);
    SettingsStore::SetRemoveFolders(page.m_bRemoveFolders);
    return TRUE;
}

void COptionsSheet::StoreLoginPage()
{
    const COptionsLoginPage& page = *m_pLoginPage;
    SettingsStore::SetLoginUserID(page.m_strLoginUserID);
    SettingsStore::SetLoginPassword(page.m_strLoginPassword);
    SettingsStore::SetLoginIPAddress(page.m_strLoginIPAddress);
    // The cast keeps the low 16 bits, the width of a port number.
    SettingsStore::SetLoginIPPort((WORD)page.m_nLoginIPPort);
    SettingsStore::SetLoginCachingPath(page.m_strLoginCachingPath);
    SettingsStore::SetLoginOther(page.m_strLoginOther);
    SettingsStore::SetLoginPrompt(page.m_nLoginPrompt);
}

void COptionsSheet::StoreAboutPage()
{
    SettingsStore::SetEnableLogging(m_pAboutPage->m_bEnableLogging);
}

void COptionsSheet::StoreEnvironmentPage()
{
    COptionsEnvironmentPage& page = *m_pEnvironmentPage;
    SettingsStore::SetPromptForSettings(page.m_nPromptForSettings);
    SettingsStore::SetSyncType(page.m_nDirection);
    SettingsStore::SetSaveSettingsAsDefault(page.m_bSaveSettingsAsDefault);
    SettingsStore::SetMinimumMemory(page.m_dwMinimumMemory);
    // Without a settings key (no user read yet) there is no place of this user's to write to.
    CString strKey = SettingsStore::GetSettingsKey();
    // The flag goes to the user's registry here as well as to SettingsStore above, so that it is
    // on disk as soon as OK is accepted.
    if (!strKey.IsEmpty())
        SetRegNumber(strKey + kEnvironmentSubKey, kSaveSettingsAsDefaultValue,
                     page.m_bSaveSettingsAsDefault, HKEY_CURRENT_USER);
}
