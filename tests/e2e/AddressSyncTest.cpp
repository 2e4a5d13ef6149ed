// "Address Book" HotSync sessions through hotsync.exe and KWCOND.dll against the
// handheld and GroupWise stand-ins: changes made on either side, the directions, the
// conflict types, what the user answers in the dialogs, and both sides checked afterwards.
#include "AddressSyncSupport.h"

using namespace e2e;

namespace
{
typedef std::vector<std::string> Lines;

const int kConflictAdd = 200;
const int kConflictSkip = 1025;
const int kConflictDetail = 4009;
const int kConflictList = 2000;
const int kChangesPDAUncheckAll = 4013;

// Base records as the line lists write them.
std::string Ann(const std::string& note = "met at the fair", const std::string& where = "Business",
                const std::string& work = "555-0101")
{
    return Line(where, "Ann", "Lee", work, "ann@example.org", note);
}
std::string Bob(const std::string& where = "Business") { return Line(where, "Bob", "Ng", "555-0102", "bob@example.org"); }
std::string Cara(const std::string& where = "Personal") { return Line(where, "Cara", "Diaz", "555-0103", "cara@example.org"); }
std::string Dan(const std::string& work, const std::string& where = "Business")
{
    return Line(where, "Dan", "Roe", work, "dan@example.org");
}
std::string Eve(const std::string& where = "Personal") { return Line(where, "Eve", "Fox", "555-0105", "eve@example.org"); }
std::string Gil(const std::string& where = "Business") { return Line(where, "Gil", "Ray", "555-0707"); }
std::string Hal(const std::string& where = "Business") { return Line(where, "Hal", "Poe", "555-0111", "hal@example.org"); }


const char* const kMoved = "moved to Lisbon";
} // namespace

// Every direction with an addition, a change and a deletion on each side. A deletion in
// GroupWise is not carried: the read pass marks GroupWise entries changed or unchanged only.
TEST_F(AddressSyncTest, EachDirectionCarriesTheChangesOfItsSourceSide)
{
    struct Case
    {
        const char* pszName;
        DWORD dwSyncType;
        Lines handheld;
        Lines groupwise;
    } cases[] = {
        {"both", 0,
         {Ann(kMoved), Cara(), Dan("555-4444"), Eve(), Gil(), Hal()},
         {Ann(kMoved, kWorkBook), Cara(kFriendsBook), Dan("555-4444", kWorkBook), Gil(kWorkBook), Hal(kWorkBook)}},
        {"handheld to GroupWise", 2,
         {Ann(kMoved), Cara(), Dan("555-0104"), Eve(), Hal()},
         {Ann(kMoved, kWorkBook), Cara(kFriendsBook), Dan("555-4444", kWorkBook), Gil(kWorkBook), Hal(kWorkBook)}},
        {"GroupWise to handheld", 1,
         {Ann(kMoved), Cara(), Dan("555-4444"), Eve(), Gil(), Hal()},
         {Ann("met at the fair", kWorkBook), Bob(kWorkBook), Cara(kFriendsBook), Dan("555-4444", kWorkBook),
          Gil(kWorkBook)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Begin();
        SetSetting("Sync Type", c.dwSyncType);
        Sides s = BaseSides();
        for (Change change : {eHandheldAdd, eHandheldChange, eHandheldDelete, eGWAdd, eGWChange, eGWDelete})
            Apply(s, change);
        Write(s);

        const Sides after = SyncAndExpect(c.handheld, c.groupwise);
        if (c.dwSyncType == 0)
            ExpectLinkedOneToOne(after);
        auto entries = HotSyncEntries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(20, entries.back().first) << m_scene->m_hh.LogText();
        ExpectSecondSyncChangesNothing();
    }
}

// One record changed on both sides (Ann Lee), one changed in GroupWise only (Dan Roe) and a
// new handheld record (Hal Poe), under each rule that needs no dialog.
TEST_F(AddressSyncTest, ConflictTypesDecideWhichSideWins)
{
    const std::string hh = "handheld: moved to Lisbon", gw = "GroupWise: moved to Porto";
    struct Case
    {
        const char* pszName;
        DWORD dwConflictType;
        Lines handheld;
        Lines groupwise;
    } cases[] = {
        {"add all", 0,
         {Ann(hh), Ann(gw), Bob(), Cara(), Dan("555-0104"), Dan("555-4444"), Eve(), Hal()},
         {Ann(hh, kWorkBook), Ann(gw, kWorkBook), Bob(kWorkBook), Cara(kFriendsBook), Dan("555-4444", kWorkBook),
          Eve(kFriendsBook), Hal(kWorkBook)}},
        {"ignore all", 1,
         {Ann(hh), Bob(), Cara(), Dan("555-0104"), Eve(), Hal()},
         {Ann(gw, kWorkBook), Bob(kWorkBook), Cara(kFriendsBook), Dan("555-4444", kWorkBook), Eve(kFriendsBook),
          Hal(kWorkBook)}},
        {"handheld wins", 3,
         {Ann(hh), Bob(), Cara(), Dan("555-0104"), Eve(), Hal()},
         {Ann(hh, kWorkBook), Bob(kWorkBook), Cara(kFriendsBook), Dan("555-0104", kWorkBook), Eve(kFriendsBook),
          Hal(kWorkBook)}},
        {"GroupWise wins", 4,
         {Ann(gw), Bob(), Cara(), Dan("555-4444"), Eve(), Hal()},
         {Ann(gw, kWorkBook), Bob(kWorkBook), Cara(kFriendsBook), Dan("555-4444", kWorkBook), Eve(kFriendsBook),
          Hal(kWorkBook)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Begin();
        SetSetting("Conflict Type", c.dwConflictType);
        Sides s = BaseSides();
        s.Record("Lee")->strNote = hh;
        s.Record("Lee")->bAttributes = 0x40;
        GWEntry* pAnn = s.Entry(kWorkBook, "Lee");
        pAnn->fields["Comments"] = gw;
        pAnn->nChanges += 1;
        Apply(s, eGWChange);
        Apply(s, eHandheldAdd);
        Write(s);

        SyncAndExpect(c.handheld, c.groupwise);
        ExpectSecondSyncChangesNothing();
    }
}

namespace
{
// What the user does in the record conflict dialog of the prompt type.
enum ConflictAnswer
{
    ePickPerField, // keeps the GroupWise phone, picks the handheld note, then Update
    eAddBoth,
    eSkip,
    eCancel
};

// Answers each record conflict dialog; counts the dialogs and the detail dialogs seen.
struct ConflictUser
{
    ConflictAnswer answer;
    bool bOpenDetails;
    int nDialogs = 0;
    int nDetails = 0;
    int nDetailRows = 0;
    HWND hLast = NULL;
    int nStep = 0;
    std::vector<std::string> rows; // "label|GroupWise|handheld" of the first dialog

    void operator()(const std::vector<Window>& windows)
    {
        for (const Window& w : windows)
        {
            const WindowKind kind = KindOf(w);
            if (kind == eConflictDetail)
            {
                HWND hList = FindChild(w.hWnd, kConflictList, false);
                nDetailRows = hList ? ListCount(hList) : 0;
                if (ClickChild(w.hWnd, IDOK))
                    ++nDetails;
                return;
            }
            if (kind != eRecordConflict)
                continue;
            if (w.hWnd != hLast)
            {
                hLast = w.hWnd;
                ++nDialogs;
                nStep = 0;
            }
            HWND hList = FindChild(w.hWnd, kConflictList, false);
            if (nStep == 0)
            {
                if (nDialogs == 1 && hList)
                    for (int i = 0; i < ListCount(hList); ++i)
                        rows.push_back(ListText(hList, i, 0) + "|" + ListText(hList, i, 2) + "|" +
                                       ListText(hList, i, 3));
                nStep = 1;
                if (bOpenDetails && nDialogs == 1 && ClickChild(w.hWnd, kConflictDetail))
                    return; // the detail dialog opens over this one
            }
            if (nStep == 1)
            {
                if (answer == ePickPerField && hList)
                    for (int i = 0; i < ListCount(hList); ++i)
                        if (ListText(hList, i, 0) == "Note")
                            ClickListCell(hList, i, 3);
                nStep = 2;
                return;
            }
            if (nStep == 2)
            {
                const int nButton = answer == ePickPerField ? IDOK
                                    : answer == eAddBoth    ? kConflictAdd
                                    : answer == eSkip       ? kConflictSkip
                                                            : IDCANCEL;
                if (ClickChild(w.hWnd, nButton))
                    nStep = 3;
            }
        }
    }
};
} // namespace

// The prompt type puts Ann Lee, changed on both sides in two fields, to the user.
TEST_F(AddressSyncTest, PromptShowsTheRecordConflictDialogAndDoesWhatTheUserChose)
{
    const std::string hhNote = "handheld: moved to Lisbon", gwNote = "GroupWise: moved to Porto";
    struct Case
    {
        const char* pszName;
        ConflictAnswer answer;
        bool bDetails;
        Lines handheld;
        Lines groupwise;
    } cases[] = {
        {"a side per field, then Update", ePickPerField, true,
         {Ann(hhNote, "Business", "555-2222"), Cara(), Eve()},
         {Ann(hhNote, kWorkBook, "555-2222"), Cara(kFriendsBook), Eve(kFriendsBook)}},
        {"Add", eAddBoth, false,
         {Ann(hhNote, "Business", "555-1111"), Ann(gwNote, "Business", "555-2222"), Cara(), Eve()},
         {Ann(hhNote, kWorkBook, "555-1111"), Ann(gwNote, kWorkBook, "555-2222"), Cara(kFriendsBook),
          Eve(kFriendsBook)}},
        {"Skip", eSkip, false,
         {Ann(hhNote, "Business", "555-1111"), Cara(), Eve()},
         {Ann(gwNote, kWorkBook, "555-2222"), Cara(kFriendsBook), Eve(kFriendsBook)}},
        {"Cancel", eCancel, false,
         {Ann(hhNote, "Business", "555-1111"), Cara(), Eve()},
         {Ann(gwNote, kWorkBook, "555-2222"), Cara(kFriendsBook), Eve(kFriendsBook)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Begin();
        Sides s = BaseSides();
        s.handheld.erase(s.handheld.begin() + 1); // Bob Ng and Dan Roe are not needed here
        s.handheld.erase(s.handheld.begin() + 2);
        s.Book(kWorkBook)->entries.resize(1);
        Address* pAnn = s.Record("Lee");
        pAnn->strNote = hhNote;
        pAnn->strWork = "555-1111";
        pAnn->bAttributes = 0x40;
        GWEntry* pEntry = s.Entry(kWorkBook, "Lee");
        pEntry->fields["Comments"] = gwNote;
        pEntry->fields["Office Phone Number"] = "555-2222";
        pEntry->nChanges += 2;
        Write(s);

        ConflictUser user{c.answer, c.bDetails};
        SyncAndExpect(c.handheld, c.groupwise, std::ref(user));
        EXPECT_EQ(1, user.nDialogs) << SessionLog();
        EXPECT_EQ((Lines{"Work|555-2222|555-1111", "Note|" + gwNote + "|" + hhNote}), user.rows);
        if (c.bDetails)
        {
            EXPECT_EQ(1, user.nDetails);
            EXPECT_GT(user.nDetailRows, 2);
        }
        if (c.answer == eCancel)
        {
            // The conflict is still there: the next synchronization asks again.
            ConflictUser again{eCancel, false};
            ExpectSecondSyncChangesNothing(std::ref(again));
            EXPECT_EQ(1, again.nDialogs);
        }
        else
        {
            ConflictUser none{eSkip, false};
            ExpectSecondSyncChangesNothing(std::ref(none));
            EXPECT_EQ(0, none.nDialogs);
        }
    }
}

namespace
{
// Answers the pending changes list with a button, or leaves it to its countdown (0).
struct ListUser
{
    int nButton;
    bool bUncheckHandheld;
    int nLists = 0;
    HWND hLast = NULL;
    bool bDone = false;
    std::vector<std::string> titles;

    void operator()(const std::vector<Window>& windows)
    {
        for (const Window& w : windows)
        {
            if (KindOf(w) != ePendingChanges)
                continue;
            if (titles.empty() || titles.back() != w.strTitle)
                titles.push_back(w.strTitle);
            if (w.hWnd != hLast)
            {
                hLast = w.hWnd;
                ++nLists;
                bDone = false;
            }
            if (bDone || nButton == 0)
                continue;
            if (bUncheckHandheld)
                ClickChild(w.hWnd, kChangesPDAUncheckAll);
            bDone = ClickChild(w.hWnd, nButton);
        }
    }
};
} // namespace

// The additions list (Hal Poe from the handheld, Gil Ray from GroupWise) and the deletions
// list (Bob Ng deleted on the handheld), confirmed, declined and left to count down.
TEST_F(AddressSyncTest, ConfirmationListsAreConfirmedDeclinedOrTimedOut)
{
    struct Case
    {
        const char* pszName;
        bool bDeletions;
        int nButton;
        bool bUncheckHandheld;
        Lines handheld;
        Lines groupwise;
    } cases[] = {
        {"additions confirmed", false, IDOK, false,
         {Ann(), Cara(), Gil(), Hal()}, {Ann("met at the fair", kWorkBook), Cara(kFriendsBook), Gil(kWorkBook), Hal(kWorkBook)}},
        {"additions, handheld rows unchecked", false, IDOK, true,
         {Ann(), Cara(), Gil(), Hal()}, {Ann("met at the fair", kWorkBook), Cara(kFriendsBook), Gil(kWorkBook)}},
        {"additions declined", false, IDCANCEL, false,
         {Ann(), Cara(), Hal()}, {Ann("met at the fair", kWorkBook), Cara(kFriendsBook), Gil(kWorkBook)}},
        {"additions timed out", false, 0, false,
         {Ann(), Cara(), Gil(), Hal()}, {Ann("met at the fair", kWorkBook), Cara(kFriendsBook), Gil(kWorkBook), Hal(kWorkBook)}},
        {"deletions confirmed", true, IDOK, false, {Ann(), Cara()}, {Ann("met at the fair", kWorkBook), Cara(kFriendsBook)}},
        {"deletions declined", true, IDCANCEL, false,
         {Ann(), Cara()}, {Ann("met at the fair", kWorkBook), Bob(kWorkBook), Cara(kFriendsBook)}},
        {"deletions timed out", true, 0, false, {Ann(), Cara()}, {Ann("met at the fair", kWorkBook), Cara(kFriendsBook)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Begin();
        SetSetting(c.bDeletions ? "Confirm Record Delete" : "Confirm Record Add", 1);
        SetSetting(c.bDeletions ? "Show Delete List" : "Show Add List", 1);
        // Long enough for the countdown to be seen in the title; a list that the user
        // answers must not run out first on a busy machine.
        SetSetting("Timeout", 10);
        SetEnvironmentVariableA(kSecondMsVariable, c.nButton ? "1000" : "100");
        Sides s = BaseSides();
        s.handheld.resize(3); // Ann Lee, Bob Ng, Cara Diaz
        s.Book(kWorkBook)->entries.resize(2);
        s.Book(kFriendsBook)->entries.resize(1);
        if (c.bDeletions)
            Apply(s, eHandheldDelete);
        else
        {
            s.handheld.erase(s.handheld.begin() + 1);
            s.Book(kWorkBook)->entries.resize(1);
            Apply(s, eHandheldAdd);
            Apply(s, eGWAdd);
        }
        Write(s);

        ListUser user{c.nButton, c.bUncheckHandheld};
        SyncAndExpect(c.handheld, c.groupwise, std::ref(user));
        EXPECT_EQ(1, user.nLists) << SessionLog();
        if (c.nButton == 0)
        {
            bool bCountdown = false;
            for (const std::string& t : user.titles)
                bCountdown = bCountdown || t.find(" seconds)") != std::string::npos;
            EXPECT_TRUE(bCountdown) << (user.titles.empty() ? "" : user.titles[0]) << " of " << user.titles.size() << "\n" << SessionLog();
        }
        ListUser again{c.nButton, c.bUncheckHandheld};
        ExpectSecondSyncChangesNothing(std::ref(again));
    }
}
