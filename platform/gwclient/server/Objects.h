// Makers of the stand-in's objects. Each returns a new object holding one reference.
#pragma once
#include "ComObject.h"
#include "Formula.h"
#include <vector>

namespace gw {

enum FieldOwner { kOwnerEntry, kOwnerItem };

ComObject* NewApplication();
ComObject* NewCommand();
ComObject* NewAddressBookControl();
ComObject* NewAccount(const MailboxPtr& mb);
ComObject* NewAddress(const MailboxPtr& mb, const std::string& name, const std::string& second,
                      const std::string& third);
ComObject* NewFolder(const MailboxPtr& mb, long id);
// The sub-folders of a folder; with accountLevel, lookups by folder id search the whole mailbox.
ComObject* NewFolders(const MailboxPtr& mb, long parent, bool accountLevel);
ComObject* NewFolderList(const MailboxPtr& mb, const std::vector<long>& ids);
ComObject* NewMessages(const MailboxPtr& mb, long folder);
ComObject* NewItem(const MailboxPtr& mb, long id);
ComObject* NewFormattedText(const MailboxPtr& mb, long item, bool subject);
ComObject* NewRecipients(const MailboxPtr& mb, long item);
ComObject* NewMessageList(const MailboxPtr& mb, const std::vector<long>& ids);
ComObject* NewAllMessages(const MailboxPtr& mb);
ComObject* NewQuery(const MailboxPtr& mb);
ComObject* NewTrash(const MailboxPtr& mb);
ComObject* NewAddressBooks(const MailboxPtr& mb);
ComObject* NewAddressBook(const MailboxPtr& mb, long id);
ComObject* NewEntry(const MailboxPtr& mb, long id);
ComObject* NewFields(const MailboxPtr& mb, FieldOwner owner, long id);
ComObject* NewFilters(const MailboxPtr& mb);

// Identity of folder and account objects, for query locations: folder id, 0 for the
// account, -1 for any other object.
long LocationOf(ComObject* object);
// Address-book entry behind an object, 0 when it is none.
long EntryOf(ComObject* object);

// Formula subjects.
class EntrySubject : public FormulaSubject {
public:
    explicit EntrySubject(const Entry& e) : e_(e) {}
    bool Word(const std::string& upperWord) const override;
    bool Field(const std::string& name, std::string& text, double& date) const override;
private:
    const Entry& e_;
};

class ItemSubject : public FormulaSubject {
public:
    explicit ItemSubject(const Item& it) : it_(it) {}
    bool Word(const std::string& upperWord) const override;
    bool Field(const std::string& name, std::string& text, double& date) const override;
private:
    const Item& it_;
};

// Items of the given folders (all folders when the list holds 0) that match the formula.
HRESULT SearchItems(const MailboxPtr& mb, const std::vector<long>& folders, const std::string& formula,
                    std::vector<long>& out);

HRESULT Fail(HRESULT hr, const std::string& text);

} // namespace gw
