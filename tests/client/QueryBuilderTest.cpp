// The filter expression of the client query: from the query options, the dates and the
// client build to the exact text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ClientSettings.h"
#include "ClientTestSupport.h"
#include "GWQuerySettings.h"
#include "SyncClientApp.h"

namespace
{
// Follows the conditions on state, privacy, boxes and dates, and comes before the category and
// class conditions. The baseline turns drafts off, so each kind group expected in this file
// contains it.
const char kBox[] = " AND BOX_TYPE <> DRAFT";

// One row of the table. A row states just its difference from the baseline, together with the
// exact text that must come out.
struct Case
{
    const char* pszName;
    // Runs after Baseline on the same settings object, so it can override what the baseline set.
    std::function<void(GWQuerySettings&)> setUp;
    // Affects the note group: at 2017 it gains the CLASS_NAME condition, at 0 and 2000 it does
    // not.
    DWORD dwBuild;
    std::string strExpected;
};

// Only mail wanted, every box but drafts, both private kinds, no dates.
void Baseline(GWQuerySettings& q)
{
    // Type 0 makes the composer ignore dates, so a row that tests dates has to choose type 1, 2 or
    // 3 itself.
    q.m_nRetrieveType = 0;
    // Type 1 asks for mail without a further condition, while the rows with 4 and 5 get ACCEPTED
    // and NOT ACCEPTED.
    q.m_nMailType = 1;
    q.m_nApptType = q.m_nTaskType = q.m_nNoteType = 0;
    // This zero is what produces kBox. The incoming, outgoing and posted switches keep the values
    // their constructor gave them, and the rows rely on those adding no term.
    q.m_bItemsDraft = 0;
    // 1 adds no term; 0 gives PRIVATE and 2 gives NOT PRIVATE.
    q.m_nPrivateType = 1;
}

// The middle part must bring its own leading space: Mail(" AND PRIVATE") gives "(MAIL AND PRIVATE
// AND BOX_TYPE <> DRAFT)". Conditions that follow the box, such as categories, do not fit in here,
// so those rows spell out the whole group.
std::string Mail(const std::string& middle)
{
    return "(MAIL" + middle + kBox + ")";
}

class QueryBuilder : public ::testing::Test
{
protected:
    // Passes a fixed present and a fixed last synchronization, so the expected dates do not depend
    // on the day the test runs. The returned text is copied into the std::string before the
    // temporary behind the LPCSTR is destroyed.
    std::string Build(const Case& c)
    {
        // New settings for each call; categories added by one row would otherwise appear in the
        // next.
        GWQuerySettings q;
        // Must come before setUp, or it would undo a row's choices, such as a mail type of 0.
        Baseline(q);
        c.setUp(q);
        // Now: 2005-03-15 10:00:00; the last synchronization 2005-03-10 08:30:15.
        return (LPCSTR)m_app.ComposeFilterFormula(q, COleDateTime(2005, 3, 15, 10, 0, 0),
                                                  COleDateTime(2005, 3, 10, 8, 30, 15), c.dwBuild);
    }
    // Created anew for each test by the framework, but shared by all rows within one test.
    CSyncClientApp m_app;
};

// The lower bound is inclusive and the upper bound is the day after the end, so an end of March 20
// gives "< 2005/03/21". Before moves the start back and After moves the end forward, in days,
// weeks, months or years for types 0 to 3; the extra day comes last: March 20 plus 3 days is the
// 23rd, written as the 24th. Without a date they count from today, but a date that does not parse
// drops its term and does not fall back to today.
TEST_F(QueryBuilder, OptionsGiveTheExactExpression)
{
    // The date fields depend on the kind. Mail uses MODIFY_DATE for both bounds, whereas an
    // appointment compares its DUEEND_DATE with the start and its START_DATE with the end, so one
    // that merely overlaps the range is matched too.
    const Case cases[] = {
        {"mail and notes, old build", [](GWQuerySettings& q) { q.m_nNoteType = 1; }, 2000,
         Mail("") + " OR (NOTE" + kBox + ")"},
        {"notes leave out the custom classes from build 2017",
         [](GWQuerySettings& q) { q.m_nMailType = 0; q.m_nNoteType = 1; }, 2017,
         std::string("(NOTE") + kBox + " AND CLASS_NAME DoesNotContain \"TALQO\")"},
        {"kinds in the order mail, appointment, task, note",
         [](GWQuerySettings& q) { q.m_nApptType = q.m_nTaskType = q.m_nNoteType = 1; }, 0,
         Mail("") + " OR (APPOINTMENT" + kBox + ") OR (TASK" + kBox + ") OR (NOTE" + kBox + ")"},
        {"no kind wanted", [](GWQuerySettings& q) { q.m_nMailType = 0; }, 0, ""},
        {"a selected filter stands alone",
         [](GWQuerySettings& q) { q.m_bUseFilter = q.m_bFilterSelected = 1; q.m_strFilterExpression = "(SUBJECT CONTAINS \"x\")"; },
         0, "(SUBJECT CONTAINS \"x\")"},
        {"a filter that is not selected is not used",
         [](GWQuerySettings& q) { q.m_bUseFilter = 1; q.m_strFilterExpression = "X"; }, 0, Mail("")},
        {"opened and accepted", [](GWQuerySettings& q) { q.m_nMailOpenedType = 1; q.m_nMailType = 4; }, 0,
         Mail(" AND READ AND ACCEPTED")},
        {"unopened, not accepted", [](GWQuerySettings& q) { q.m_nMailOpenedType = 2; q.m_nMailType = 5; }, 0,
         Mail(" AND NOT READ AND NOT ACCEPTED")},
        {"completed tasks", [](GWQuerySettings& q) { q.m_nMailType = 0; q.m_nTaskType = 6; q.m_nTaskOpenedType = 3; }, 0,
         std::string("(TASK AND COMPLETED") + kBox + ")"},
        {"tasks not completed", [](GWQuerySettings& q) { q.m_nMailType = 0; q.m_nTaskType = 7; }, 0,
         std::string("(TASK AND NOT COMPLETED") + kBox + ")"},
        {"completion means nothing for mail", [](GWQuerySettings& q) { q.m_nMailType = 6; }, 0, Mail("")},
        {"private only", [](GWQuerySettings& q) { q.m_nPrivateType = 0; }, 0, Mail(" AND PRIVATE")},
        {"private left out", [](GWQuerySettings& q) { q.m_nPrivateType = 2; }, 0, Mail(" AND NOT PRIVATE")},
        {"every box left out",
         [](GWQuerySettings& q) { q.m_bItemsIncoming = q.m_bItemsOutgoing = q.m_bItemsPosted = 0; }, 0,
         Mail(" AND BOX_TYPE <> INCOMING AND BOX_TYPE <> OUTGOING AND BOX_TYPE <> PERSONAL")},
        {"categories are grouped and quoted",
         [](GWQuerySettings& q) { q.m_pCategories->AddTail("a"); q.m_pCategories->AddTail("b \"x\"\\"); }, 0,
         std::string("(MAIL") + kBox +
             " AND (<Talqo Category,STRING> CONTAINS \"a\" OR <Talqo Category,STRING> CONTAINS \"b \\\"x\\\"\\\\\"))"},
        {"empty category names are left out",
         [](GWQuerySettings& q) { q.m_pCategories->AddTail(""); q.m_pCategories->AddTail("a"); q.m_pCategories->AddTail(""); },
         0, std::string("(MAIL") + kBox + " AND (<Talqo Category,STRING> CONTAINS \"a\"))"},
        {"only empty category names give no condition", [](GWQuerySettings& q) { q.m_pCategories->AddTail(""); }, 0,
         Mail("")},
        {"Retrieve Type 0 ignores every date",
         [](GWQuerySettings& q) { q.m_strStartDate = "2005/03/01"; q.m_strEndDate = "2005/03/20"; q.m_bBefore = q.m_bAfter = 1; },
         0, Mail("")},
        {"Retrieve Type 1: the start day at the time of the last synchronization",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 1; q.m_strStartDate = "2005/03/10"; }, 0,
         Mail(" AND MODIFY_DATE >= 2005/03/10 AT 08:30:15")},
        {"Retrieve Type 1 without a start date writes no AT",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 1; }, 0, Mail("")},
        {"Retrieve Type 2 from today", [](GWQuerySettings& q) { q.m_nRetrieveType = 2; q.m_strStartDate = "2005/03/15"; }, 0,
         Mail(" AND MODIFY_DATE >= 2005/03/15")},
        {"Retrieve Type 3, long date forms; the end day is included",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_strStartDate = "March 1, 2005"; q.m_strEndDate = "March 20, 2005"; },
         0, Mail(" AND MODIFY_DATE >= 2005/03/01 AND MODIFY_DATE < 2005/03/21")},
        {"Retrieve Type 3, short date forms, appointment fields",
         [](GWQuerySettings& q) { q.m_nMailType = 0; q.m_nApptType = 1; q.m_nRetrieveType = 3; q.m_strStartDate = "2005/02/28"; q.m_strEndDate = "2005/02/28"; },
         0, std::string("(APPOINTMENT AND DUEEND_DATE >= 2005/02/28 AND START_DATE < 2005/03/01") + kBox + ")"},
        {"Before 7 days from today",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_bBefore = 1; q.m_nBeforeUnit = 7; q.m_nBeforeType = 0; }, 0,
         Mail(" AND MODIFY_DATE >= 2005/03/08")},
        {"Before 2 weeks from the start date",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_strStartDate = "2005/03/01"; q.m_bBefore = 1; q.m_nBeforeUnit = 2; q.m_nBeforeType = 1; },
         0, Mail(" AND MODIFY_DATE >= 2005/02/15")},
        {"Before 1 month from the 31st clamps the day",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_strStartDate = "2005/03/31"; q.m_bBefore = 1; q.m_nBeforeUnit = 1; q.m_nBeforeType = 2; },
         0, Mail(" AND MODIFY_DATE >= 2005/02/28")},
        {"Before with a count of 0 keeps the day",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_bBefore = 1; q.m_nBeforeUnit = 0; q.m_nBeforeType = 3; }, 0,
         Mail(" AND MODIFY_DATE >= 2005/03/15")},
        {"Before then AT for Retrieve Type 1",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 1; q.m_strStartDate = "2005/03/10"; q.m_bBefore = 1; q.m_nBeforeUnit = 1; q.m_nBeforeType = 3; },
         0, Mail(" AND MODIFY_DATE >= 2004/03/10 AT 08:30:15")},
        {"After 1 year from today, plus the day",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_bAfter = 1; q.m_nAfterUnit = 1; q.m_nAfterType = 3; }, 0,
         Mail(" AND MODIFY_DATE < 2006/03/16")},
        {"After 3 days from the end date, tasks",
         [](GWQuerySettings& q) { q.m_nMailType = 0; q.m_nTaskType = 1; q.m_nRetrieveType = 3; q.m_strEndDate = "March 20, 2005"; q.m_bAfter = 1; q.m_nAfterUnit = 3; q.m_nAfterType = 0; },
         0, std::string("(TASK AND START_DATE < 2005/03/24") + kBox + ")"},
        {"a start date that does not parse leaves its term out",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 1; q.m_strStartDate = "no date"; q.m_strEndDate = "2005/03/20"; q.m_bBefore = 1; q.m_nBeforeUnit = 1; },
         0, Mail(" AND MODIFY_DATE < 2005/03/21")},
        {"an end date that does not parse leaves its term out",
         [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_strStartDate = "2005/03/01"; q.m_strEndDate = "31/31/31"; q.m_bAfter = 1; },
         0, Mail(" AND MODIFY_DATE >= 2005/03/01")},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.strExpected, Build(c)) << c.pszName;
}

TEST_F(QueryBuilder, ADateThatDoesNotParseIsLogged)
{
    clienttest::Folder folder("query");
    // The path and the logging switch must both be set before Build, because the message is
    // written while the expression is composed.
    m_app.m_strLogPath = folder.File("session.log").c_str();
    ClientSettings::SetEnableLogging(1);
    // The name and the expected text stay empty because Build reads neither.
    Case c = {"", [](GWQuerySettings& q) { q.m_nRetrieveType = 3; q.m_strStartDate = "31/31/31"; }, 0, ""};
    // The unreadable start date costs its own term, not the whole expression. This call also
    // produces the log text read next.
    EXPECT_EQ(Mail(""), Build(c));
    // Comparing the whole file also shows that the date is reported once and that nothing else is
    // logged.
    EXPECT_EQ("\tError: Date not understood, left out of the query: 31/31/31\r\n",
              clienttest::ReadText(folder.File("session.log")));
    // The local folder is destroyed before the fixture's m_app, so the path is cleared while the
    // folder still exists.
    m_app.m_strLogPath.Empty();
}

} // namespace
