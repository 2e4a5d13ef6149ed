// The maintenance requests that take the place of a synchronization, the address-map
// mode, the "Contact Manager" type and "Resolve Addresses", through hotsync.exe and
// KWCOND.dll, with both sides checked afterwards.
#include "AddressSyncSupport.h"

using namespace e2e;

namespace
{
typedef std::vector<std::string> Lines;

// Answers the first question box (Yes and No buttons) with a button, or lets it count
// down (0); keeps its titles.
struct QuestionUser
{
    int nButton;
    int nQuestions = 0;
    HWND hLast = NULL;
    std::vector<std::string> titles;

    void operator()(const std::vector<Window>& windows)
    {
        for (const Window& w : windows)
        {
            if (KindOf(w) != eMessageBox || !FindChild(w.hWnd, IDYES, false))
                continue;
            if (titles.empty() || titles.back() != w.strTitle)
                titles.push_back(w.strTitle);
            if (w.hWnd == hLast)
                continue;
            hLast = w.hWnd;
            ++nQuestions;
            if (nButton)
                ClickChild(w.hWnd, nButton);
        }
    }
    bool CountedDown() const
    {
        for (const std::string& t : titles)
            if (t.find(" seconds)") != std::string::npos)
                return true;
        return false;
    }
};

// The base records and an unfiled one (Una Kim), which no book is mapped to.
Sides WithUnfiled()
{
    Sides s = BaseSides();
    Address una;
    una.dwId = 1006;
    una.strFirst = "Una";
    una.strLast = "Kim";
    una.strWork = "555-0106";
    s.handheld.push_back(una);
    return s;
}

Lines LastNames(const Sides& s)
{
    Lines names;
    for (const Address& a : s.handheld)
        if (!(a.bAttributes & 0x80))
            names.push_back(a.strLast);
    std::sort(names.begin(), names.end());
    return names;
}

bool AllUnlinked(const Sides& s)
{
    for (const GWBook& b : s.books)
        for (const GWEntry& e : b.entries)
            if (e.Field("PDA Record ID") != "0" || e.Field("PDA Revision Number") != "0")
                return false;
    return true;
}
} // namespace

TEST_F(AddressSyncTest, MaintenanceRequestsTakeThePlaceOfTheSynchronization)
{
    const Lines kAll = {"Diaz", "Fox", "Kim", "Lee", "Ng", "Roe"};
    struct Case
    {
        const char* pszRequest;
        int nAnswer; // IDYES, IDNO, or 0: the box counts down
        bool bAsked;
        Lines handheld;
        bool bUnlinked;
        bool bOneShot; // reset to 0 once taken up
    } cases[] = {
        {"Remove Addresses", IDYES, true, {"Kim"}, false, true},
        {"Remove Addresses", IDNO, true, kAll, false, true},
        {"Remove Addresses", 0, true, kAll, false, true},
        {"Remove All Addresses", IDYES, true, {}, false, true},
        {"Remove All Addresses", IDNO, true, kAll, false, true},
        {"Remove All Addresses", 0, true, kAll, false, true},
        {"Delete PDA Records", IDYES, true, {}, false, false},
        {"Delete PDA Records", IDNO, true, kAll, false, false},
        {"Delete PDA Records", 0, true, kAll, false, false},
        {"Unlink GW Records", IDYES, true, kAll, true, false},
        {"Unlink GW Records", IDNO, true, kAll, false, false},
        {"Unlink GW Records", 0, true, kAll, false, false},
        {"Delete GW Records", IDYES, false, kAll, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszRequest) + " answered " +
                     (c.nAnswer == IDYES ? "Yes" : c.nAnswer == IDNO ? "No" : "by the countdown"));
        Begin();
        SetSetting(c.pszRequest, 1);
        // A question that the user answers must not run out first on a busy machine; one
        // left to its countdown ends soon.
        SetEnvironmentVariableA(kSecondMsVariable, c.nAnswer ? "1000" : "20");
        const Sides before = WithUnfiled();
        Write(before);

        QuestionUser user{c.nAnswer};
        RunResult run = Sync(std::ref(user));
        EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
        EXPECT_EQ(c.bAsked ? 1 : 0, user.nQuestions) << SessionLog();
        if (c.bAsked && c.nAnswer == 0)
        {
            EXPECT_TRUE(user.CountedDown());
        }
        const Sides after = Read();
        EXPECT_EQ(c.handheld, LastNames(after)) << SessionLog();
        EXPECT_EQ(c.bUnlinked, AllUnlinked(after)) << SessionLog();
        if (!c.bUnlinked)
        {
            EXPECT_EQ(LiveGroupWise(before), LiveGroupWise(after));
        }
        // No synchronization ran.
        EXPECT_EQ(std::string::npos, SessionLog().find("Compare PDA Records")) << SessionLog();
        DWORD dw = 99;
        EXPECT_TRUE(GetDword(Env(), c.pszRequest, &dw));
        EXPECT_EQ(c.bOneShot ? 0u : 1u, dw);

        QuestionUser again{c.nAnswer};
        ExpectSecondSyncChangesNothing(std::ref(again));
    }
}

// "Address List Type" 1: the GroupWise records are the entries that the "Address Map"
// names, found by their record identifier.
TEST_F(AddressSyncTest, AddressMapModeSynchronizesTheEntriesOfTheAddressMap)
{
    Begin();
    SetSetting("Address List Type", 1);
    SetSetting("Multi-Select Disabled", 0);
    Sides s = BaseSides();
    int n = 0;
    for (const char* last : {"Lee", "Roe"})
    {
        const Address* a = s.Record(last);
        const std::string row = SettingsKey(m_strUser, "Address Book") + "\\Address Map\\" + std::to_string(++n);
        SetString(row, "Display Name", a->strFirst + " " + a->strLast);
        SetString(row, "Email Address", a->strEmail);
        SetString(row, "GroupWise Address Book", kWorkBook);
        SetString(row, "PDA Address Book", "Business");
        SetDword(row, "PDA Record ID", a->dwId);
        SetDword(row, "Type", 1);
    }
    Apply(s, eHandheldChange); // Ann Lee, in the Address Map
    Apply(s, eGWChange);       // Dan Roe, in the Address Map
    GWEntry* pBob = s.Entry(kWorkBook, "Ng"); // not in the Address Map
    pBob->fields["Comments"] = "not carried";
    pBob->nChanges += 1;
    Write(s);

    RunResult run = Sync();
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    Sides after = Read();
    ASSERT_TRUE(after.Entry(kWorkBook, "Lee") && after.Record("Roe") && after.Record("Ng"));
    EXPECT_EQ("moved to Lisbon", after.Entry(kWorkBook, "Lee")->Field("Comments")) << SessionLog();
    EXPECT_EQ("555-4444", after.Record("Roe")->strWork) << SessionLog();
    EXPECT_EQ("", after.Record("Ng")->strNote) << SessionLog();
    ExpectSecondSyncChangesNothing();
}

// "Contact Manager": the handheld records go to the "Contact List" folder as notes only
// from the handheld to GroupWise with "Add All"; otherwise the GroupWise read ends the
// session, as finished, before anything is exchanged.
TEST_F(AddressSyncTest, ContactManagerAddsHandheldRecordsAsContactListNotes)
{
    struct Case
    {
        const char* pszName;
        DWORD dwSyncType;
        DWORD dwConflictType;
        size_t nNotes;
    } cases[] = {
        {"handheld to GroupWise, add all", 2, 0, 2},
        {"both, add all", 0, 0, 0},
        {"handheld to GroupWise, prompt", 2, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Begin("Contact Manager");
        SetSetting("Sync Type", c.dwSyncType);
        SetSetting("Conflict Type", c.dwConflictType);
        Sides s = BaseSides();
        Apply(s, eHandheldAdd);    // Hal Poe, modified
        Apply(s, eHandheldChange); // Ann Lee, modified
        Apply(s, eHandheldDelete); // Bob Ng, deleted: no note
        Write(s);

        RunResult run = Sync();
        EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
        auto entries = HotSyncEntries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(20, entries.back().first);
        const Sides after = Read();
        ASSERT_EQ(c.nNotes, after.notes.size()) << SessionLog() << run.strOutput;
        std::vector<std::string> ids;
        for (const nlohmann::json& note : after.notes)
        {
            EXPECT_EQ("GW.MESSAGE.NOTE.TALQO.CONTACT", note.value("class", std::string()));
            ids.push_back(note["fields"].value("PDA Record ID", std::string()));
        }
        std::sort(ids.begin(), ids.end());
        if (c.nNotes)
            EXPECT_EQ((Lines{"1001", "1101"}), ids);
        else
            EXPECT_NE(std::string::npos, SessionLog().find("*** Get Original GW Data Aborted")) << SessionLog();
        EXPECT_EQ(LiveGroupWise(s), LiveGroupWise(after));
        ExpectSecondSyncChangesNothing();
    }
}

// "Resolve Addresses": of twins in one category one stays, the one linked to GroupWise;
// look-alikes in two categories both stay.
TEST_F(AddressSyncTest, ResolveAddressesDeletesTwinsInOneCategoryOnly)
{
    Begin();
    SetSetting("Resolve Addresses", 1);
    Sides s = BaseSides();
    Address ivy = s.handheld[0];
    ivy.strFirst = "Ivy";
    ivy.strLast = "Chu";
    ivy.strNote.clear();
    ivy.strEmail = "ivy@example.org";
    Address linkedIvy = ivy, twin = ivy;
    linkedIvy.dwId = 1201;
    twin.dwId = 1202;
    twin.strLast = "CHU"; // the letter case does not count
    Address joe = ivy, otherJoe = ivy;
    joe.strFirst = otherJoe.strFirst = "Joe";
    joe.strLast = otherJoe.strLast = "Dee";
    joe.dwId = 1203;
    otherJoe.dwId = 1204;
    otherJoe.nCategory = 2; // "Personal"
    s.handheld.insert(s.handheld.begin(), twin); // the unlinked twin comes first
    s.handheld.push_back(linkedIvy);
    s.handheld.push_back(joe);
    s.handheld.push_back(otherJoe);
    s.Book(kWorkBook)->entries.push_back(LinkedEntry(linkedIvy));
    s.Book(kWorkBook)->entries.push_back(LinkedEntry(joe));
    s.Book(kFriendsBook)->entries.push_back(LinkedEntry(otherJoe));
    Write(s);

    RunResult run = Sync();
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    Sides after = Read();
    EXPECT_EQ((Lines{"Chu", "Dee", "Dee", "Diaz", "Fox", "Lee", "Ng", "Roe"}), LastNames(after)) << SessionLog();
    ASSERT_TRUE(after.Record("Chu") != NULL);
    EXPECT_EQ(1201u, after.Record("Chu")->dwId);
    EXPECT_EQ(LiveGroupWise(s), LiveGroupWise(after));
    ExpectLinkedOneToOne(after);
    ExpectSecondSyncChangesNothing();
}
