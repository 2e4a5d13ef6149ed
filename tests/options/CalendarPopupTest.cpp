// The calendar popup opened from a real owner window: the month grid, moving between
// months, picking a day, and closing by Escape or a lost focus, which change no date.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>

#include "CalendarPopup.h"
#include "ControlsTestIds.h"
#include "ControlsTestSupport.h"
#include "DateTimeHelpers.h"
#include "RoundButton.h"

namespace
{
const UINT kNotifyId = 1200;

class COwnerDlg : public CDialog
{
public:
    COwnerDlg() : CDialog(IDD_CONTROLS_TEST), m_nNotified(0) {}
    int m_nNotified;

protected:
    void OnNotified() { ++m_nNotified; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDlg, CDialog)
    ON_COMMAND(kNotifyId, OnNotified)
END_MESSAGE_MAP()

std::string Date(const COleDateTime& dt)
{
    return (LPCSTR)dt.Format("%Y-%m-%d");
}
}

class CalendarPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestDialog(m_owner, IDD_CONTROLS_TEST));
    }
    void TearDown() override
    {
        if (m_popup.m_hWnd != NULL)
            m_popup.DestroyWindow();
        m_owner.DestroyWindow();
    }

    // Opens the popup on a date, as the owner does.
    void Open(int y, int m, int d)
    {
        m_popup.m_nNotifyId = kNotifyId;
        m_popup.m_dtCurrent.SetDate(y, m, d);
        ASSERT_FALSE(m_popup.m_bOpen);
        CRect rc(60, 60, 61, 61);
        ASSERT_TRUE(m_popup.Create(rc, &m_owner, 0));
        m_popup.SetMonth(m_popup.m_dtCurrent);
        m_popup.ShowWindow(SW_SHOW);
        Pump();
    }
    // The captions of the first day row and whether its cells can be clicked.
    std::string FirstRow()
    {
        std::string s;
        for (int c = 0; c < 7; ++c)
        {
            CRoundButton* pCell = m_popup.GetCell(1, c);
            s += std::string((LPCSTR)pCell->m_strCaption) + (pCell->IsWindowEnabled() ? "" : "x") + " ";
        }
        return s;
    }
    CRoundButton* CellOfDay(int nDay)
    {
        for (int r = 1; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
            {
                CRoundButton* pCell = m_popup.GetCell(r, c);
                if (pCell->IsWindowEnabled() && pCell->m_date.GetDay() == nDay)
                    return pCell;
            }
        return NULL;
    }
    void Press(UINT nId) { ::SendMessageA(::GetDlgItem(m_popup.m_hWnd, nId), BM_CLICK, 0, 0); Pump(); }

    COwnerDlg m_owner;
    CCalendarPopup m_popup;
};

TEST_F(CalendarPopupTest, TheGridStartsOnTheMonthsWeekdayWithTheNeighbouringDaysGreyed)
{
    Open(2024, 5, 15);
    // 1 May 2024 is a Wednesday: the last days of April come first, greyed.
    EXPECT_EQ("28x 29x 30x 1 2 3 4 ", FirstRow());
    EXPECT_EQ("May 2024", std::string((LPCSTR)m_popup.m_btnTitle.m_strCaption));
    EXPECT_EQ("S", std::string((LPCSTR)m_popup.GetCell(0, 0)->m_strCaption));
    // A month that starts on a Sunday shows no days before it.
    COleDateTime dt(2024, 9, 1, 0, 0, 0);
    m_popup.SetMonth(dt);
    EXPECT_EQ("1 2 3 4 5 6 7 ", FirstRow());

    const struct { int y, m, nDays; } months[] = {{2000, 2, 29}, {2024, 2, 29}, {1900, 2, 28}, {2023, 2, 28}, {2024, 4, 30}};
    for (const auto& month : months)
    {
        m_popup.SetMonth(COleDateTime(month.y, month.m, 1, 0, 0, 0));
        EXPECT_EQ(month.nDays, m_popup.m_nDays) << month.y << "-" << month.m;
    }
    // Today's cell is ringed in today's month only.
    auto Ringed = [&] {
        int n = 0;
        for (int r = 1; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                n += m_popup.GetCell(r, c)->m_nKind == eCellToday;
        return n;
    };
    m_popup.SetMonth(m_popup.m_dtToday);
    EXPECT_EQ(1, Ringed());
    COleDateTime dtOther = m_popup.m_dtToday;
    AddToDate(dtOther, 0, 2, 0);
    m_popup.SetMonth(dtOther);
    EXPECT_EQ(0, Ringed());
}

TEST_F(CalendarPopupTest, MonthButtonsKeepTheDayWithinTheMonthAndAPickedDayCloses)
{
    Open(2024, 1, 31);
    Press(2002);
    EXPECT_EQ("2024-02-29", Date(m_popup.m_dtCurrent));
    EXPECT_EQ("February 2024", std::string((LPCSTR)m_popup.m_btnTitle.m_strCaption));
    Press(2002);
    Press(2000);
    Press(2000);
    EXPECT_EQ("2024-01-29", Date(m_popup.m_dtCurrent));
    Press(2002);
    CRoundButton* pCell = CellOfDay(20);
    ASSERT_TRUE(pCell != NULL);
    EXPECT_EQ(0, m_owner.m_nNotified);
    SendMessageA(pCell->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(pCell->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_FALSE(m_popup.m_bOpen);
    EXPECT_TRUE(m_popup.m_hWnd == NULL);
    EXPECT_EQ(1, m_owner.m_nNotified);
    EXPECT_EQ("2024-02-20", Date(m_popup.m_dtCurrent));
}

TEST_F(CalendarPopupTest, EscapeOrALostFocusChangeNoDate)
{
    Open(2024, 5, 15);
    Press(2002);
    Press(2002);
    SendMessageA(m_popup.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
    Pump();
    EXPECT_FALSE(m_popup.m_bOpen);
    EXPECT_EQ(1, m_owner.m_nNotified);
    EXPECT_EQ("2024-05-15", Date(m_popup.m_dtCurrent));

    // Opened again on the date it keeps; the focus leaves for the owner's list.
    Open(2024, 5, 15);
    Press(2000);
    m_popup.SetFocus();
    ::SetFocus(::GetDlgItem(m_owner.m_hWnd, IDC_CT_LIST));
    Pump();
    EXPECT_FALSE(m_popup.m_bOpen);
    EXPECT_EQ(2, m_owner.m_nNotified);
    EXPECT_EQ("2024-05-15", Date(m_popup.m_dtCurrent));
}
