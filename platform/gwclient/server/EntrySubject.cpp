// Address-book entries as subjects of search formulas.
#include "Objects.h"

namespace gw {

namespace {

// Names under which formulas reach an entry's own name and address.
const char* const kNameFields[] = {"Name", "Display Name", "Full Name", "DisplayName"};

bool Named(const std::string& name, const char* const* list, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (_stricmp(name.c_str(), list[i]) == 0)
            return true;
    return false;
}

} // namespace

bool EntrySubject::Word(const std::string&) const { return false; }

bool EntrySubject::Field(const std::string& name, std::string& text, double& date) const
{
    date = 0;
    if (Named(name, kNameFields, sizeof kNameFields / sizeof *kNameFields)) {
        text = e_.name;
        return true;
    }
    if (IsEntryEmailField(name)) {
        text = e_.email;
        return true;
    }
    if (const FieldValue* f = FindField(e_.fields, name)) {
        text = f->value;
        date = DateFromText(text);
        return true;
    }
    return false;
}

} // namespace gw
