/*
 * Parses a formula text by recursive descent into a tree of nodes and evaluates that tree against
 * a subject. Parse runs a Parser once: Or calls And, And calls Factor, and Factor reads one
 * condition or goes back to Or for a parenthesis. Each of these returns a tree that its caller
 * owns, or null once an error is recorded. Matches walks the finished tree without changing it,
 * and Compare asks the subject for a field and then picks date, number or text order.
 */
#include "Formula.h"
#include "Mailbox.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace gw {

namespace {

const char kErrUnclosedQuote[] = "unclosed quote";
const char kErrUnclosedField[] = "unclosed field name";
const char kErrExpected[] = "expected ";
const char kErrTrailing[] = "unexpected text";
const char kErrValue[] = "a value is missing";

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

enum Op { kMatches, kContains, kNotContains, kBegins, kEq, kNe, kLt, kLe, kGt, kGe };

} // namespace

// Owns both children, so deleting the root frees the whole tree. A node left at its defaults is
// kTrue, which the parser uses for an empty formula and for empty parentheses.
struct Formula::Node {
    enum Kind { kAnd, kOr, kNot, kTrue, kWord, kCompare } kind = kTrue;
    Node* a = nullptr;
    Node* b = nullptr;
    std::string field, value;  // kWord: the word in field
    // DateFromText of value, worked out once while parsing; Compare takes 0 as "not a date".
    double dateValue = 0;
    Op op = kEq;
    ~Node() { delete a; delete b; }
};

namespace {

class Parser {
public:
    explicit Parser(const std::string& t) : t_(t) {}
    std::string error;

    // Text left over after a complete expression is an error: for "a = 1 )" the tree of a = 1 is
    // built first and then freed because of the parenthesis.
    Formula::Node* Whole()
    {
        Formula::Node* n = Peek() == '\0' ? new Formula::Node() : Or();
        if (n && Peek() != '\0') {
            Fail(kErrTrailing);
            delete n;
            return nullptr;
        }
        return n;
    }

private:
    using Node = Formula::Node;
    const std::string& t_;
    size_t p_ = 0;

    // Keeps only the first error. The position counts from 1: for the four characters "a = " p_
    // ends at 4, so the message says character 5.
    void Fail(const std::string& what)
    {
        if (error.empty())
            error = what + " at character " + std::to_string(p_ + 1);
    }
    // Moves p_ past white space for good, so afterwards p_ stands on the returned character, or at
    // the end of the text for '\0'.
    char Peek()
    {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_])))
            ++p_;
        return p_ < t_.size() ? t_[p_] : '\0';
    }
    static bool WordChar(char c)
    {
        return c && !std::isspace(static_cast<unsigned char>(c)) && c != '(' && c != ')' && c != '"' && c != '<' &&
               c != '>' && c != '=';
    }
    std::string PeekWord()
    {
        Peek();
        size_t e = p_;
        while (e < t_.size() && WordChar(t_[e]))
            ++e;
        return t_.substr(p_, e - p_);
    }
    // Consumes the word only when all of it is the keyword, so ORDER is not taken for OR. kw must
    // be given in upper case.
    bool Keyword(const char* kw)
    {
        std::string w = PeekWord();
        if (!w.empty() && Upper(w) == kw) {
            p_ += w.size();
            return true;
        }
        return false;
    }
    // Takes ownership of a and b; b is null for kNot.
    Node* Join(Node::Kind k, Node* a, Node* b)
    {
        Node* n = new Node();
        n->kind = k;
        n->a = a;
        n->b = b;
        return n;
    }
    // AND binds tighter because each operand of OR is a whole And chain: a OR b AND c becomes a OR
    // (b AND c). When the right side fails, the left tree built so far must be freed here.
    Node* Or()
    {
        Node* n = And();
        while (n && Keyword("OR")) {
            Node* r = And();
            if (!r) {
                delete n;
                return nullptr;
            }
            n = Join(Node::kOr, n, r);
        }
        return n;
    }
    Node* And()
    {
        Node* n = Factor();
        while (n && Keyword("AND")) {
            Node* r = Factor();
            if (!r) {
                delete n;
                return nullptr;
            }
            n = Join(Node::kAnd, n, r);
        }
        return n;
    }
    Node* Factor()
    {
        // Takes just the next factor, so NOT a AND b means (NOT a) AND b.
        if (Keyword("NOT")) {
            Node* n = Factor();
            return n ? Join(Node::kNot, n, nullptr) : nullptr;
        }
        char c = Peek();
        if (c == '(') {
            ++p_;
            if (Peek() == ')') {
                ++p_;
                return new Node();
            }
            Node* n = Or();
            if (!n)
                return nullptr;
            if (Peek() != ')') {
                Fail(std::string(kErrExpected) + "')'");
                delete n;
                return nullptr;
            }
            ++p_;
            return n;
        }
        std::string field;
        if (c == '<') {
            size_t e = t_.find('>', p_);
            if (e == std::string::npos) {
                Fail(kErrUnclosedField);
                return nullptr;
            }
            field = t_.substr(p_ + 1, e - p_ - 1);
            // The type after the comma is dropped: <Subject,String> gives the field Subject.
            size_t comma = field.find(',');
            if (comma != std::string::npos)
                field.erase(comma);
            p_ = e + 1;
        } else {
            field = PeekWord();
            if (field.empty()) {
                Fail(std::string(kErrExpected) + "a condition");
                return nullptr;
            }
            p_ += field.size();
        }
        Op op;
        // A plain word without an operator stands alone as a truth test, while a name in angle
        // brackets must have one.
        if (!Operator(op)) {
            if (c == '<') {
                Fail(std::string(kErrExpected) + "an operator");
                return nullptr;
            }
            Node* n = new Node();
            n->kind = Node::kWord;
            n->field = Upper(field);
            return n;
        }
        Node* n = new Node();
        n->kind = Node::kCompare;
        n->field = field;
        n->op = op;
        if (!Value(n->value)) {
            delete n;
            return nullptr;
        }
        n->dateValue = DateFromText(n->value);
        return n;
    }
    bool Operator(Op& op)
    {
        char c = Peek();
        auto two = [&](const char* s) { return t_.compare(p_, 2, s) == 0; };
        // The two-character operators have to be tried first; otherwise "<=" would be read as "<"
        // and the "=" would be left where the value should start.
        if (two("<>")) { p_ += 2; op = kNe; return true; }
        if (two("<=")) { p_ += 2; op = kLe; return true; }
        if (two(">=")) { p_ += 2; op = kGe; return true; }
        if (c == '<') { ++p_; op = kLt; return true; }
        if (c == '>') { ++p_; op = kGt; return true; }
        if (c == '=') { ++p_; op = kEq; return true; }
        static const struct { const char* word; Op op; } kWords[] = {
            {"MATCHES", kMatches}, {"CONTAINS", kContains}, {"DOESNOTCONTAIN", kNotContains},
            {"BEGINS", kBegins}, {"BEGINSWITH", kBegins}};
        for (const auto& w : kWords)
            if (Keyword(w.word)) {
                op = w.op;
                return true;
            }
        return false;
    }
    bool Value(std::string& out)
    {
        char c = Peek();
        if (c == '"') {
            ++p_;
            while (p_ < t_.size() && t_[p_] != '"') {
                // Other backslashes stay in the value as they are, so "C:\temp" keeps its own.
                if (t_[p_] == '\\' && p_ + 1 < t_.size() && (t_[p_ + 1] == '"' || t_[p_ + 1] == '\\'))
                    ++p_;
                out += t_[p_++];
            }
            if (p_ >= t_.size()) {
                Fail(kErrUnclosedQuote);
                return false;
            }
            ++p_;
            return true;
        }
        out = PeekWord();
        if (out.empty()) {
            Fail(kErrValue);
            return false;
        }
        p_ += out.size();
        size_t save = p_;
        if (Keyword("AT")) {
            std::string time = PeekWord();
            if (time.empty()) {
                // An AT with no time after it is not part of the value; p_ goes back so that the
                // caller meets the AT again. With a time, 1/2/2020 AT 10:00 becomes "1/2/2020
                // 10:00".
                p_ = save;
            } else {
                p_ += time.size();
                out += " " + time;
            }
        }
        return true;
    }
};

bool Compare(const Formula::Node& n, const FormulaSubject& s)
{
    std::string text;
    double date = 0;
    // A field the subject lacks satisfies only the two negative operators.
    if (!s.Field(n.field, text, date))
        return n.op == kNotContains || n.op == kNe;
    const std::string lt = Lower(text), lv = Lower(n.value);
    switch (n.op) {
    case kMatches: return WildcardMatch(n.value, text);
    case kContains: return lt.find(lv) != std::string::npos;
    case kNotContains: return lt.find(lv) == std::string::npos;
    case kBegins: return lt.compare(0, lv.size(), lv) == 0;
    default: break;
    }
    int cmp;
    char* end1 = nullptr;
    char* end2 = nullptr;
    double x = std::strtod(text.c_str(), &end1), y = std::strtod(n.value.c_str(), &end2);
    // Dates are compared when both sides have one, then numbers when both texts are numeric to
    // their last character, and text order comes last. So 10 is greater than 9 as a number, though
    // "10" sorts before "9" as text. The empty checks are needed because strtod also stops at the
    // terminator of an empty text.
    if (date != 0 && n.dateValue != 0)
        cmp = date < n.dateValue ? -1 : date > n.dateValue ? 1 : 0;
    else if (!text.empty() && !n.value.empty() && *end1 == '\0' && *end2 == '\0')
        cmp = x < y ? -1 : x > y ? 1 : 0;
    else if ((n.dateValue != 0) != (date != 0))
        return n.op == kNe;  // a date against a field without one
    else
        cmp = lt.compare(lv) < 0 ? -1 : lt.compare(lv) > 0 ? 1 : 0;
    switch (n.op) {
    case kEq: return cmp == 0;
    case kNe: return cmp != 0;
    case kLt: return cmp < 0;
    case kLe: return cmp <= 0;
    case kGt: return cmp > 0;
    default: return cmp >= 0;
    }
}

bool Eval(const Formula::Node* n, const FormulaSubject& s)
{
    switch (n->kind) {
    case Formula::Node::kAnd: return Eval(n->a, s) && Eval(n->b, s);
    case Formula::Node::kOr: return Eval(n->a, s) || Eval(n->b, s);
    case Formula::Node::kNot: return !Eval(n->a, s);
    case Formula::Node::kTrue: return true;
    case Formula::Node::kWord: return s.Word(n->field);
    default: return Compare(*n, s);
    }
}

} // namespace

// Remembers only the latest star and, on a mismatch, lets it swallow one more character. For a*c
// against abcc the star first covers nothing, then b, then bc, after which the final c matches.
// Stars left in the pattern at the end match the empty rest.
bool WildcardMatch(const std::string& pattern, const std::string& text)
{
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    auto eq = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
    while (t < text.size()) {
        // The test against '*' keeps a star in the text from using up a star of the pattern as an
        // ordinary character.
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && eq(pattern[p], text[t])))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::unique_ptr<Formula> Formula::Parse(const std::string& text, std::string& error)
{
    Parser parser(text);
    Node* root = parser.Whole();
    if (!root) {
        error = parser.error;
        return nullptr;
    }
    std::unique_ptr<Formula> f(new Formula());
    f->root_ = root;
    return f;
}

bool Formula::Matches(const FormulaSubject& subject) const
{
    // root_ is set here, since Parse is the only maker of a Formula and returns one only with a
    // tree.
    return Eval(root_, subject);
}

Formula::~Formula()
{
    delete root_;
}

} // namespace gw
