// An address-book entry as the subject of a search formula.
#pragma once
#include "Formula.h"
#include "Mailbox.h"

namespace gw {

class EntrySubject : public FormulaSubject {
public:
    explicit EntrySubject(const Entry& e) : e_(e) {}
    bool Word(const std::string& upperWord) const override;
    bool Field(const std::string& name, std::string& text, double& date) const override;
private:
    const Entry& e_;
};

} // namespace gw
