/*
 * Shows one month as a grid of child buttons, headings in row 0 and six weeks below, and hands a
 * date back through m_dtCurrent. Create remembers m_dtCurrent, builds the cells, fills them
 * through SetMonth and then adds the title bar and Today button. The arrows, the month menu and
 * Today change m_dtCurrent and call SetMonth again. Close settles m_dtCurrent before it destroys
 * the window, because OnDestroy deletes the cells and notifies the owner within that call, and the
 * owner may read the result at once.
 */
#include "CalendarPopup.h"

#include <DateTimeHelpers.h>

#include "RoundButton.h"

namespace
{
const UINT kIdPrev = 2000;
const UINT kIdTitle = 2001;
const UINT kIdNext = 2002;
const UINT kIdToday = 2003;
const UINT kMenuFirst = 1154;    // three months back
const UINT kMenuShown = 1157;    // the shown month: no handler
const UINT kMenuLast = 1160;     // three months ahead
const UINT kFirstCellId = 3000;
const int kCellLeft = 15, kCellTop = 21, kCellWidth = 19, kCellHeight = 16;
const int kWidth = 148 + 23, kHeight = 133 + 34;
const COLORREF kTitleFace = RGB(0, 0, 128);
const COLORREF kTitleText = RGB(255, 255, 255);
const int kTitleStyle = 8;
const char kPrevCaption[] = "<  ";
const char kNextCaption[] = " >";
const char kTodayCaption[] = "Today";
const char kPrevTip[] = "Previous month";
const char kNextTip[] = "Next month";
const char kTitleTip[] = "Press to select another month";
// Date styles: full weekday, full month, abbreviated month, four- and two-digit year.
const int kStyleWeekday = 17, kStyleMonth = 19, kStyleMonthShort = 20, kStyleYear = 21, kStyleYearShort = 22;

BOOL IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int MonthDays(int nMonth, int nYear)
{
    switch (nMonth)
    {
    case 2:
        return IsLeapYear(nYear) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

CString MonthTitle(const COleDateTime& dt, int nMonthStyle, int nYearStyle)
{
    return FormatDateStyle(&dt, nMonthStyle) + " " + FormatDateStyle(&dt, nYearStyle);
}
}

BEGIN_MESSAGE_MAP(CCalendarPopup, CWnd)
    ON_COMMAND(kIdPrev, OnPrevMonth)
    ON_COMMAND(1156, OnPrevMonth)
    ON_COMMAND(kIdTitle, OnMonthMenu)
    ON_COMMAND(kIdNext, OnNextMonth)
    ON_COMMAND(1158, OnNextMonth)
    ON_COMMAND(kIdToday, OnToday)
    ON_COMMAND_RANGE(1154, 1155, OnMenuMonth)
    ON_COMMAND_RANGE(1159, 1160, OnMenuMonth)
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_MESSAGE(kCalendarPickDay, OnPickDay)
END_MESSAGE_MAP()

CCalendarPopup::CCalendarPopup()
    : m_nNotifyId(1147), m_bOpen(FALSE), m_nMonth(0), m_nYear(0), m_nFirstWeekday(0), m_nDays(0),
      m_bLeapYear(FALSE), m_pOwner(NULL)
{
    memset(m_apCells, 0, sizeof(m_apCells));
    GetCurrentDateTime(&m_dtToday, TRUE);
    m_dtCurrent = m_dtToday;
    m_dtOpened = m_dtToday;
}

CCalendarPopup::~CCalendarPopup()
{
    // Destroyed here and not left to CWnd's destructor, so that WM_DESTROY still reaches this
    // class's OnDestroy, which frees the cells.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CCalendarPopup::PreCreateWindow(CREATESTRUCT& cs)
{
    // The window class keeps the brush handle after this call, so the brush is static and outlives
    // the windows that use it.
    static CBrush s_brWhite(RGB(255, 255, 255));
    cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)s_brWhite.GetSafeHandle());
    return CWnd::PreCreateWindow(cs);
}

BOOL CCalendarPopup::Create(const RECT& rect, CWnd* pOwner, UINT)
{
    m_pOwner = pOwner;
    m_dtOpened = m_dtCurrent;
    if (!CreateEx(WS_EX_CLIENTEDGE, NULL, "", WS_POPUP | WS_BORDER, rect.left, rect.top, kWidth, kHeight,
                  pOwner->GetSafeHwnd(), NULL))
        return 0;

    COleDateTime dtSunday, dtSaturday;
    GetPeriodRange(&m_dtToday, &dtSunday, &dtSaturday, 0, FALSE);
    for (int r = 0; r < 7; ++r)
    {
        for (int c = 0; c < 7; ++c)
        {
            CRoundButton* pCell = new CRoundButton(this);
            CRect rc(kCellLeft + kCellWidth * c, kCellTop + kCellHeight * r, kCellLeft + 19 + kCellWidth * c,
                     kCellTop + 16 + kCellHeight * r);
            pCell->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, this, kFirstCellId + r * 7 + c);
            pCell->Setup(0, NULL, 0, 0);
            m_apCells[r][c] = pCell;
            if (r == 0)
            {
                COleDateTime dtDay = dtSunday;
                // Column c is headed by the day c days after dtSunday, cut to its first letter. A
                // week that starts on Sunday matches GetDayOfWeek, where Sunday is 1, and
                // SetMonth's layout rests on that.
                AddDateSpan(dtDay, COleDateTimeSpan(c, 0, 0, 0));
                pCell->m_strCaption = FormatDateStyle(&dtDay, kStyleWeekday).Left(1);
                pCell->m_nKind = eCellHeading;
                pCell->EnableWindow(FALSE);
            }
            if (r == 6)
                pCell->m_bUnderline = TRUE;
        }
    }
    // The cells must exist by now. The title button has no window yet, so SetMonth skips its
    // caption and the table below supplies the first one.
    SetMonth(m_dtToday);

    struct
    {
        CMenuButton* pButton;
        UINT nId;
        CRect rc;
        CString strCaption;
        BOOL bTitleBar;
    } buttons[] = {
        {&m_btnPrev, kIdPrev, CRect(0, 0, 26, 21), kPrevCaption, TRUE},
        {&m_btnTitle, kIdTitle, CRect(26, 0, kWidth - 28, 21), MonthTitle(m_dtToday, kStyleMonthShort, kStyleYearShort), TRUE},
        {&m_btnNext, kIdNext, CRect(kWidth - 28, 0, kWidth - 6, 21), kNextCaption, TRUE},
        {&m_btnToday, kIdToday, CRect(55, kHeight - 30, kWidth - 55, kHeight - 8), kTodayCaption, FALSE},
    };
    for (auto& b : buttons)
    {
        b.pButton->Create(b.strCaption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.rc, this, b.nId);
        if (b.bTitleBar)
        {
            b.pButton->m_crFace = kTitleFace;
            b.pButton->m_crText = kTitleText;
        }
        b.pButton->m_strCaption = b.strCaption;
        b.pButton->Setup(0, NULL, 0, 0, b.bTitleBar ? kTitleStyle : 0);
    }
    ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, kWidth, kHeight, SWP_NOREDRAW);
    // Set only once the controls are built: until then OnKillFocus and OnPickDay ignore what
    // reaches them, so a focus change during creation does not close the popup.
    m_bOpen = TRUE;
    if (m_tooltip.m_hWnd == NULL || !::IsWindow(m_tooltip.m_hWnd))
        m_tooltip.Create(this);
    m_tooltip.AddTool(&m_btnPrev, kPrevTip);
    m_tooltip.AddTool(&m_btnNext, kNextTip);
    m_tooltip.AddTool(&m_btnTitle, kTitleTip);
    return 1;
}

void CCalendarPopup::SetMonth(const COleDateTime& dt)
{
    m_nMonth = dt.GetMonth();
    m_nYear = dt.GetYear();
    int nPrevMonth = m_nMonth == 1 ? 12 : m_nMonth - 1;
    int nPrevDays = MonthDays(nPrevMonth, m_nMonth == 1 ? m_nYear - 1 : m_nYear);
    COleDateTime dtFirst(m_nYear, m_nMonth, 1, 0, 0, 0);
    m_nFirstWeekday = dtFirst.GetDayOfWeek();
    m_nDays = MonthDays(m_nMonth, m_nYear);
    m_bLeapYear = IsLeapYear(m_nYear);

    int F = m_nFirstWeekday, D = m_nDays, n = 1;
    for (int i = 0; i < 42; ++i)
    {
        CRoundButton* pCell = m_apCells[1 + i / 7][i % 7];
        if (pCell == NULL)
            continue;
        pCell->m_nKind = eCellDay;
        // F is 1 for Sunday, so day 1 lands at i = F - 1. A 30-day month that starts on a
        // Wednesday has F = 4 and fills i = 3 to 32 with 1 to 30, leaving n at 31.
        if (i >= F - 1 && i <= F + D - 2)
        {
            pCell->m_strCaption.Format("%d", n);
            pCell->m_date.SetDate(m_nYear, m_nMonth, n);
            if (n == m_dtToday.GetDay() && m_nMonth == m_dtToday.GetMonth() && m_nYear == m_dtToday.GetYear())
                pCell->m_nKind = eCellToday;
            pCell->EnableWindow(TRUE);
            ++n;
        }
        else if (i < F - 1)
        {
            pCell->m_nKind = eCellOtherMonth;
            // Numbers the end of the previous month: with F = 4 and 31 days in it, i = 0 gives 31
            // - 4 + 0 + 2 = 29 and i = 2 gives 31.
            pCell->m_strCaption.Format("%d", nPrevDays - F + i + 2);
            pCell->EnableWindow(FALSE);
        }
        else
        {
            pCell->m_nKind = eCellOtherMonth;
            // From here n runs downwards from D + 1, which makes the next month count up from 1:
            // with D = 30, n = 31 gives 1, then n = 30 gives 2.
            pCell->m_strCaption.Format("%d", D - n + 2);
            pCell->EnableWindow(FALSE);
            --n;
        }
    }
    if (m_btnTitle.m_hWnd != NULL)
    {
        m_btnTitle.m_strCaption = MonthTitle(dt, kStyleMonth, kStyleYear);
        m_btnTitle.SetWindowText(m_btnTitle.m_strCaption);
    }
    // The cells are children: they are drawn again with the popup.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CCalendarPopup::Close(const COleDateTime* pdt)
{
    // Only a picked day changes the date; any other close keeps the one it opened on.
    m_dtCurrent = pdt != NULL ? *pdt : m_dtOpened;
    // Cleared before DestroyWindow, so that a loss of focus while the window goes down does not
    // make OnKillFocus call Close again.
    m_bOpen = FALSE;
    if (m_hWnd != NULL)
        DestroyWindow();
}

void CCalendarPopup::MoveMonths(int nMonths)
{
    AddToDate(m_dtCurrent, 0, nMonths, 0);
    SetMonth(m_dtCurrent);
}

void CCalendarPopup::OnPrevMonth()
{
    MoveMonths(-1);
}

void CCalendarPopup::OnNextMonth()
{
    MoveMonths(1);
}

void CCalendarPopup::OnMenuMonth(UINT nId)
{
    // Id 1154 gives -3 and 1160 gives 3, the same offsets from which OnMonthMenu made the
    // captions.
    MoveMonths((int)nId - (int)kMenuShown);
}

void CCalendarPopup::OnToday()
{
    if (IsSameDay(m_dtCurrent, m_dtToday))
        return;
    m_dtCurrent = m_dtToday;
    SetMonth(m_dtCurrent);
}

void CCalendarPopup::OnMonthMenu()
{
    if (!m_menuMonths.CreatePopupMenu())
        return;
    for (UINT nId = kMenuFirst; nId <= kMenuLast; ++nId)
    {
        COleDateTime dt = m_dtCurrent;
        AddToDate(dt, 0, (int)nId - (int)kMenuShown, 0);
        m_menuMonths.AppendMenu(MF_STRING, nId, MonthTitle(dt, kStyleMonth, kStyleYear));
    }
    CRect rc;
    m_btnTitle.GetWindowRect(&rc);
    m_menuMonths.TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, (rc.left + rc.right) / 2, rc.top, this);
    // The choice arrives as a posted WM_COMMAND, so the menu can go as soon as tracking ends. The
    // next press builds it anew, since its captions depend on m_dtCurrent.
    m_menuMonths.DestroyMenu();
}

LRESULT CCalendarPopup::OnPickDay(WPARAM wParam, LPARAM)
{
    // Undoes the id made in Create: 3017 gives 17, which is row 2, column 3. Indexes 0 to 6 are
    // the headings and are refused below.
    int nIndex = (int)wParam - (int)kFirstCellId;
    if (!m_bOpen || nIndex < 7 || nIndex >= 49)
        return 0;
    CRoundButton* pCell = m_apCells[nIndex / 7][nIndex % 7];
    if (pCell != NULL && pCell->m_nKind != eCellOtherMonth)
    {
        // Close destroys the window and this cell with it, so the date is copied first and pCell
        // is not used afterwards.
        COleDateTime dt = pCell->m_date;
        Close(&dt);
    }
    return 0;
}

void CCalendarPopup::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
    if (nChar == VK_ESCAPE || nChar == VK_RETURN)
    {
        // If the popup itself has the focus, moving it to the owner already closes the popup
        // through OnKillFocus. The Close below then finds no window and just sets the same date
        // again.
        if (m_pOwner != NULL)
            m_pOwner->SetFocus();
        Close(NULL);
    }
}

void CCalendarPopup::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // Focus that moves to a cell or button of the popup keeps it open, as does a loss of focus
    // that names no receiving window.
    if (m_bOpen && pNewWnd != NULL && ::GetParent(pNewWnd->m_hWnd) != m_hWnd)
        Close(NULL);
}

void CCalendarPopup::OnDestroy()
{
    CWnd::OnDestroy();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
        {
            // Deleting the object also destroys its button window. The NULL makes SetMonth skip
            // the cell until Create fills the grid again.
            delete m_apCells[r][c];
            m_apCells[r][c] = NULL;
        }
    m_bOpen = FALSE;
    if (m_pOwner != NULL && ::IsWindow(m_pOwner->m_hWnd))
        m_pOwner->SendMessage(WM_COMMAND, m_nNotifyId, 0);
}

BOOL CCalendarPopup::PreTranslateMessage(MSG* pMsg)
{
    // The range takes in mouse moves and the left button going down and up, which the tooltip
    // needs to time its display over the child buttons.
    if (pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_LBUTTONUP && m_tooltip.m_hWnd != NULL)
        m_tooltip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}
