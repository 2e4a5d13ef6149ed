// The address-book control hosted by the options pages' wrapper, against the GroupWise
// stand-in: prepared and asked in the order of the search page, then destroyed with no
// server object left.
#include <afxwin.h>
#include <afxdisp.h>

#include "GWab.h"
#include "GroupWiseFixture.h"

namespace
{
// Hosts the address-book control in a plain top-level window and checks what it reports about a
// choice of addresses. Each test puts the chosen names into an environment variable, creates the
// control as a child window, runs the common preparation and then reads names and addresses by an
// index that starts at 0. The variable is set before the preparation, whose result tells whether
// there is a choice: 1 with names, 0 without.
const UINT kControlId = 20;

class GWabTest : public gwtest::GroupWiseTest
{
protected:
    void SetUp() override
    {
        GroupWiseTest::SetUp();
        WriteMailbox(SampleMailbox());
        ASSERT_NE(nullptr, LoginSession());
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "page", WS_OVERLAPPED | WS_VISIBLE,
                                      CRect(20, 20, 420, 320), NULL, 0));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        // The environment belongs to the whole process, so the choice is removed here before it
        // can reach the next test.
        SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", NULL);
        EndSession();
        GroupWiseTest::TearDown();
    }

    // The search page's preparation, then the choice step.
    static short Prepare(CGWab& ab)
    {
        ab.InvokeDispid45();
        ab.PutBoolDispid3(TRUE);
        ab.PutBoolDispid5(TRUE);
        ab.PutBoolDispid6(FALSE);
        ab.PutLongDispid13(3);
        ab.PutLongDispid15(0);
        ab.PutLongDispid16(0);
        ab.PutBoolDispid17(FALSE);
        ab.PutLongDispid18(2);
        ab.PutStringDispid7("Choose the addresses");
        ab.PutLongDispid19(1);
        ab.PutLongDispid10(0);
        ab.PutBoolDispid4(FALSE);
        ab.PutBoolDispid11(FALSE);
        ab.InvokeDispid44(0);
        return ab.InvokeDispid25();
    }

    CWnd m_parent;
};
}

TEST_F(GWabTest, ChosenAddressesAreReadBackInOrder)
{
    SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", "Bob \"The Builder\" Jones;Ann Smith");
    CGWab* pAb = new CGWab;
    ASSERT_TRUE(pAb->Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &m_parent, kControlId));
    EXPECT_EQ(kControlId, (UINT)pAb->GetDlgCtrlID());
    ASSERT_EQ(1, Prepare(*pAb));
    ASSERT_EQ(2, pAb->InvokeDispid43(0));
    EXPECT_EQ(1, pAb->InvokeDispid46(0));
    EXPECT_EQ("Bob \"The Builder\" Jones", std::string((LPCSTR)pAb->InvokeDispid24(0)));
    EXPECT_EQ("bob@example.org", std::string((LPCSTR)pAb->InvokeDispid27(0)));
    EXPECT_EQ("Personal Address Book", std::string((LPCSTR)pAb->GetStringDispid14()));
    EXPECT_EQ("Ann Smith", std::string((LPCSTR)pAb->InvokeDispid24(1)));
    EXPECT_EQ("ann@example.org", std::string((LPCSTR)pAb->InvokeDispid27(1)));
    // The window is destroyed while its C++ object is still whole, and the object is freed after
    // that.
    pAb->DestroyWindow();
    delete pAb;
}

TEST_F(GWabTest, NothingChosen)
{
    // A lone separator names nobody, so the preparation returns 0 and the count is 0 as well.
    SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", ";");
    CGWab ab;
    ASSERT_TRUE(ab.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &m_parent, kControlId));
    EXPECT_EQ(0, Prepare(ab));
    EXPECT_EQ(0, ab.InvokeDispid43(0));
    ab.DestroyWindow();
}

TEST_F(GWabTest, AnAddressBeyondTheChoiceIsAFailure)
{
    SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", "Ann Smith");
    CGWab ab;
    ASSERT_TRUE(ab.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &m_parent, kControlId));
    ASSERT_EQ(1, Prepare(ab));
    bool bThrown = false;
    try
    {
        // One name was chosen, so 0 is the only valid index and 1 must throw.
        ab.InvokeDispid24(1);
    }
    catch (CException* e)
    {
        bThrown = true;
        // MFC exceptions are caught by pointer and released with Delete(), which knows whether the
        // object is on the heap.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    ab.DestroyWindow();
}
