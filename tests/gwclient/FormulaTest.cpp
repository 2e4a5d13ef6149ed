// The evaluator of search formulas and filter expressions.
#include "StandInFixture.h"
#include "Formula.h"
#include "Mailbox.h"
#include <map>

namespace gwtest {
namespace {

// Checks the formula evaluator on its own and then through an address-book search. MapSubject
// answers the evaluator's two questions, whether a bare word holds and what text and date a named
// field has, from maps that the test fills. One table of formulas is parsed and matched against a
// single subject, a second table must be refused with an error text, and EntryFindTest passes
// similar expressions to Find on a logged-in account and counts the hits.
class MapSubject : public gw::FormulaSubject {
public:
    std::map<std::string, std::string> fields;
    std::map<std::string, bool> words;
    bool Word(const std::string& w) const override
    {
        auto it = words.find(w);
        // A word that is not in the map counts as false, the same as one listed with false.
        return it != words.end() && it->second;
    }
    bool Field(const std::string& name, std::string& text, double& date) const override
    {
        auto it = fields.find(name);
        // False says that the subject lacks the field, and text and date stay untouched. The
        // START_DATE and Missing rows below show that a comparison with such a field is false.
        if (it == fields.end()) return false;
        text = it->second;
        date = gw::DateFromText(text);
        return true;
    }
};

struct Case { const char* formula; bool expected; };

TEST(Formula, CasesAgainstOneSubject)
{
    MapSubject s;
    // C++ escaping comes on top of the formula's own: the Company value here is C:\Tools with one
    // backslash, while a formula row written with four backslashes hands the parser two, which it
    // reads as one.
    s.fields = {{"Name", "Bob \"The Builder\" Jones"}, {"Company", "C:\\Tools"}, {"PDA Record ID", "42"},
                {"MODIFY_DATE", "2024-03-02 08:00:00"}, {"BOX_TYPE", "INCOMING"}, {"CLASS_NAME", "GW.MESSAGE.MAIL"},
                {"Talqo Category", "Work, Home"}};
    s.words = {{"MAIL", true}, {"READ", true}, {"PRIVATE", false}};
    // MATCHES compares the whole value, so "4" does not match 42 and "Bob" does not match the full
    // name. A date without a time means the start of that day: 2024-03-02 08:00:00 is >=
    // 2024/03/01 and < 2024/03/03, yet it misses the bound 08:00:01 by one second.
    const Case cases[] = {
        {"()", true},
        {"(<PDA Record ID> MATCHES \"42\")", true},
        {"(<PDA Record ID> MATCHES \"4\")", false},
        {"(<Name> MATCHES \"bob \\\"the builder\\\" jones\")", true},   // escaped quotes, any case
        {"(<Name> MATCHES \"Bob \\\"The*\")", true},                    // wildcard
        {"(<Company> MATCHES \"C:\\\\Tools\")", true},                  // escaped backslash
        {"(<Company> MATCHES \"C:\\Tools\")", true},                    // a lone backslash stays itself
        {"(<Name> MATCHES \"Bob\" AND <PDA Record ID> MATCHES \"42\")", false},
        {"(<Missing> MATCHES \"x\")", false},
        {"MAIL AND READ", true},
        {"MAIL AND NOT READ", false},
        {"MAIL AND PRIVATE OR READ", true},
        {"MAIL AND (PRIVATE OR NOT READ)", false},
        {"(MAIL AND MODIFY_DATE >= 2024/03/01)", true},
        {"(MAIL AND MODIFY_DATE >= 2024/03/02 AT 08:00:01)", false},
        {"(MAIL AND MODIFY_DATE < 2024/03/03)", true},
        {"(MAIL AND START_DATE >= 2024/03/01)", false},              // a field the subject lacks
        {"(MAIL AND BOX_TYPE <> DRAFT AND BOX_TYPE <> OUTGOING)", true},
        {"(MAIL AND BOX_TYPE <> INCOMING)", false},
        {"(MAIL AND CLASS_NAME DoesNotContain \"TALQO\")", true},
        {"(MAIL AND <Talqo Category,STRING> CONTAINS \"home\")", true},
        {"(MAIL AND <Talqo Category,STRING> CONTAINS \"x\" OR <Talqo Category,STRING> CONTAINS \"work\")", true},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<gw::Formula> f = gw::Formula::Parse(c.formula, error);
        // Fatal, because f is dereferenced on the next line; the parser's own message is printed
        // with the formula.
        ASSERT_TRUE(f) << c.formula << ": " << error;
        EXPECT_EQ(c.expected, f->Matches(s)) << c.formula;
    }
}

TEST(Formula, SyntaxErrorsAreRefused)
{
    // In order: a string without its closing quote, a field name without its >, AND without a
    // right side, one closing parenthesis too many, MATCHES without a value, and a missing closing
    // parenthesis.
    const char* bad[] = {"(<Name> MATCHES \"open", "(<Name MATCHES \"x\")", "(MAIL AND", "(MAIL))", "<Name> MATCHES",
                         "(MAIL"};
    for (const char* f : bad) {
        std::string error;
        EXPECT_FALSE(gw::Formula::Parse(f, error)) << f;
        EXPECT_FALSE(error.empty()) << f;
    }
}

class EntryFindTest : public StandInTest {};

TEST_F(EntryFindTest, BookSearchWithQuotedValues)
{
    WriteMailbox(SampleMailbox());
    Ptr<IGWAccount> acct = Login();
    Ptr<IGWAddressBookEntries> entries = FirstBookEntries(acct.p);
    IUnknown* u = nullptr;
    // The third row joins Ann's name with Bob's address: each part fits some entry but no entry
    // fits both, so the count is 0. The empty formula finds both sample entries.
    const struct { const char* formula; long count; } cases[] = {
        {"(<Display Name> MATCHES \"Bob \\\"The Builder\\\" Jones\")", 1},
        {"(<Display Name> MATCHES \"Bob \\\"The Builder\\\" Jones\" AND <E-Mail Address> MATCHES \"bob@example.org\")", 1},
        {"(<Display Name> MATCHES \"Ann Smith\" AND <E-Mail Address> MATCHES \"bob@example.org\")", 0},
        {"(<Company> MATCHES \"C:\\\\Tools\")", 1},
        {"(<PDA Record ID> MATCHES \"42\")", 1},
        {"()", 2},
    };
    for (const auto& c : cases) {
        Bstr f(c.formula);
        u = nullptr;
        ASSERT_EQ(S_OK, entries->Find(f, &u)) << c.formula;
        Ptr<IGWAddresses> found = Ptr<IGWAddresses>::From(u, IID_IGWAddresses);
        // Starts at -1 so that a failed get_Count cannot pass for the expected count of 0.
        long n = -1;
        found->get_Count(&n);
        EXPECT_EQ(c.count, n) << c.formula;
    }
    // The last quote is escaped and so belongs to the value, which leaves the string open. Find
    // must report the syntax error and hand out no object.
    Bstr broken("(<Display Name> MATCHES \"Bob \\\")");
    u = nullptr;
    EXPECT_EQ(GW_E_SYNTAX, entries->Find(broken, &u));
    EXPECT_EQ(nullptr, u);
}

} // namespace
} // namespace gwtest
