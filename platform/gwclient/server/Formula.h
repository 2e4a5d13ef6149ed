// Search formulas of the address books and filter expressions of item searches:
//   expr    := term { OR term }        term := factor { AND factor }
//   factor  := NOT factor | "(" [expr] ")" | field op value | WORD
//   field   := "<" name ["," type] ">" | WORD       op := MATCHES | CONTAINS |
//   DoesNotContain | BEGINS | = | <> | < | <= | > | >=
//   value   := "quoted" | WORD [AT time]
// Inside quotes a backslash makes the next double quote or backslash literal.
// Keywords and operators are matched without regard to case; so are text values.
#pragma once
#include <memory>
#include <string>

namespace gw {

// What a formula is tested against.
class FormulaSubject {
public:
    // A bare word (MAIL, READ, ...): its truth; false when the subject does not know it.
    virtual bool Word(const std::string& upperWord) const = 0;
    // A field's value as text; date is its OLE date when the field holds one, else 0.
    // False when the subject has no such field.
    virtual bool Field(const std::string& name, std::string& text, double& date) const = 0;
protected:
    ~FormulaSubject() = default;
};

class Formula {
public:
    // Null on a syntax error, with a text saying where.
    static std::unique_ptr<Formula> Parse(const std::string& text, std::string& error);
    bool Matches(const FormulaSubject& subject) const;
    ~Formula();

    struct Node;
private:
    Formula() = default;
    Node* root_ = nullptr;
};

// Wildcard match without regard to case: * any run, ? one character.
bool WildcardMatch(const std::string& pattern, const std::string& text);

} // namespace gw
