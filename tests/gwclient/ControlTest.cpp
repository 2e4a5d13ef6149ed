// The address-book control, used in the order of the search page: create, prepare,
// let the user choose, read the chosen addresses.
#include "StandInFixture.h"
#include "WaitFor.h"
#include <ocidl.h>
#include <thread>

namespace gwtest {
namespace {

// Hosts the address-book control in a window that is never shown and drives it through IDispatch
// by numeric ids. SetUp writes the sample mailbox, logs in, creates the control and activates it
// in place; Prepare then makes the preparing calls in order and returns the choice step's result,
// after which Count and Text read what was chosen. One test supplies the choice through an
// environment variable, the other through a second thread that works the picker window while the
// main thread is inside Prepare.
class ControlTest : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        WriteMailbox(SampleMailbox());
        acct = Login();
        parent = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_GWAddressBookControl, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                         reinterpret_cast<void**>(&ole.p)));
        RECT r = {10, 10, 200, 100};
        ASSERT_EQ(S_OK, ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, &r));
        ole->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp.p));
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp skips the test body but TearDown still runs, so ole can be null
        // here. The control is closed and released before its parent window is destroyed.
        if (ole) ole->Close(OLECLOSE_NOSAVE);
        disp.Reset();
        ole.Reset();
        DestroyWindow(parent);
        acct.Reset();
        StandInTest::TearDown();
    }
    HRESULT Call(DISPID id, WORD flags, VARIANT* arg, VARIANT* result)
    {
        // A property put must pass its one argument under the name DISPID_PROPERTYPUT; gets and
        // method calls pass no named arguments. A null arg gives an argument count of 0.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {arg, flags == DISPATCH_PROPERTYPUT ? &named : nullptr, arg ? 1u : 0u,
                             flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
        return disp->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
    }
    std::string Text(DISPID id, short index)
    {
        Var arg = Var::Short(index);
        Var out;
        EXPECT_EQ(S_OK, Call(id, DISPATCH_METHOD, &arg.v, &out.v));
        return out.v.vt == VT_BSTR ? gwtest::Text(out.v.bstrVal) : std::string();
    }
    // The search page's preparation, then the choice step's result.
    short Prepare()
    {
        EXPECT_EQ(S_OK, Call(45, DISPATCH_METHOD, nullptr, nullptr));
        Var yes = Var::Bool(true), caption("Choose");
        EXPECT_EQ(S_OK, Call(3, DISPATCH_PROPERTYPUT, &yes.v, nullptr));
        EXPECT_EQ(S_OK, Call(7, DISPATCH_PROPERTYPUT, &caption.v, nullptr));
        Var got;
        EXPECT_EQ(S_OK, Call(7, DISPATCH_PROPERTYGET, nullptr, &got.v));
        EXPECT_EQ("Choose", gwtest::Text(got.v.bstrVal));
        Var zero(0L), chosen;
        EXPECT_EQ(S_OK, Call(44, DISPATCH_METHOD, &zero.v, nullptr));
        EXPECT_EQ(S_OK, Call(25, DISPATCH_METHOD, nullptr, &chosen.v));
        return chosen.v.iVal;
    }
    long Count()
    {
        // The count comes back as a long (lVal), while the choice step in Prepare is a short
        // (iVal).
        Var zero(0L), n;
        Call(43, DISPATCH_METHOD, &zero.v, &n.v);
        return n.v.lVal;
    }
    Ptr<IGWAccount> acct;
    HWND parent = nullptr;
    Ptr<IOleObject> ole;
    Ptr<IDispatch> disp;
};

TEST_F(ControlTest, ChoiceNamedByTheEnvironment)
{
    HWND w = nullptr;
    Ptr<IOleInPlaceObject> inplace;
    ole->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inplace.p));
    // Activation in SetUp must have given the control a window of its own, directly under parent.
    EXPECT_EQ(S_OK, inplace->GetWindow(&w));
    EXPECT_EQ(parent, GetParent(w));
    // A semicolon separates the two names, and the quotes belong to Bob's name. The choice keeps
    // the order given here, so index 0 is Bob although Ann comes first in the sample book.
    SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", "Bob \"The Builder\" Jones;Ann Smith");
    short step = Prepare();
    // Cleared before the ASSERTs, because one that fails leaves the test at once and the variable
    // would then decide the choice in later tests.
    SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", nullptr);
    ASSERT_EQ(1, step);
    ASSERT_EQ(2, Count());
    EXPECT_EQ("Bob \"The Builder\" Jones", Text(24, 0));
    EXPECT_EQ("bob@example.org", Text(27, 0));
    Var book;
    EXPECT_EQ(S_OK, Call(14, DISPATCH_PROPERTYGET, nullptr, &book.v));
    EXPECT_EQ("Personal Address Book", gwtest::Text(book.v.bstrVal));
    Var index = Var::Short(1), kind;
    EXPECT_EQ(S_OK, Call(46, DISPATCH_METHOD, &index.v, &kind.v));
    EXPECT_EQ(1, kind.v.iVal);
    // Indexes count from 0, so with two chosen addresses 2 is the first one out of range.
    Var beyond = Var::Short(2), none;
    EXPECT_EQ(DISP_E_BADINDEX, Call(24, DISPATCH_METHOD, &beyond.v, &none.v));
}

TEST_F(ControlTest, UserPicksInTheWindowOrCancels)
{
    const struct { bool ok; short step; long count; } cases[] = {{true, 1, 1}, {false, 0, 0}};
    for (const auto& c : cases) {
        // The user acts once the window is shown with its list filled.
        std::thread user([&] {
            HWND picker = nullptr;
            // The window can be visible before its list is filled, and the pick below takes index
            // 1, the second row, so the wait asks for more than one row.
            bool shown = WaitFor([&] {
                picker = FindWindowW(L"GwStandInAddressPicker", nullptr);
                return picker && IsWindowVisible(picker) &&
                       SendMessageW(GetDlgItem(picker, 100), LB_GETCOUNT, 0, 0) > 1;
            });
            EXPECT_TRUE(shown) << "the address picker did not show its list";
            if (!shown) return;
            EXPECT_NE(LB_ERR, SendMessageW(GetDlgItem(picker, 100), LB_SETSEL, TRUE, 1));
            // The selection above is sent, so it is in place before the button press is posted.
            // Posting returns at once instead of waiting for the picker to act on the button.
            PostMessageW(picker, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        });
        short step = Prepare();
        // Joined before c goes out of scope, since the thread reads it by reference, and because
        // destroying a joinable std::thread ends the process.
        user.join();
        EXPECT_EQ(c.step, step);
        EXPECT_EQ(c.count, Count());
        if (c.count) {
            EXPECT_EQ("Bob \"The Builder\" Jones", Text(24, 0));
        }
    }
}

} // namespace
} // namespace gwtest
