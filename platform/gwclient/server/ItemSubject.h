// An item as the subject of a filter expression.
#pragma once
#include "Formula.h"
#include "Mailbox.h"

namespace gw {

class ItemSubject : public FormulaSubject {
public:
    explicit ItemSubject(const Item& it) : it_(it) {}
    bool Word(const std::string& upperWord) const override;
    bool Field(const std::string& name, std::string& text, double& date) const override;
private:
    const Item& it_;
};

} // namespace gw
