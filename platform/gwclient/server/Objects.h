// Makers of the stand-in's objects. Each returns a new object holding one reference.
#pragma once
#include "ComObject.h"
#include "EntrySubject.h"
#include "ItemSubject.h"
#include <vector>

namespace gw {

enum FieldOwner { kOwnerEntry, kOwnerItem };

// The message property of the box type (1 incoming, 2 outgoing, 3 personal, 4 draft).
const char kBoxType[] = "boxType";
const long kDefaultBoxType = 3;

inline bool IsOrUnknown(REFIID iid, REFIID wanted) { return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, wanted); }
// The failure of a call on an item that no longer exists.
HRESULT ItemGone();
// The custom fields of an entry or an item; null when it no longer exists.
std::vector<FieldValue>* FieldsOf(Mailbox& mb, FieldOwner owner, long id);
const char* OwnerName(FieldOwner owner);
// A field of an entry is written only when its book defines it (GW_E_UNDEFINED
// otherwise); the fields of items need no definition.
HRESULT CheckDefined(Mailbox& mb, FieldOwner owner, long id, const std::string& name);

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
// A list that follows the vector as its owner changes it (a query's results).
ComObject* NewLiveMessageList(const MailboxPtr& mb, const std::shared_ptr<const std::vector<long>>& ids);
ComObject* NewAllMessages(const MailboxPtr& mb);
ComObject* NewQuery(const MailboxPtr& mb);
ComObject* NewTrash(const MailboxPtr& mb);
ComObject* NewAddressBooks(const MailboxPtr& mb);
ComObject* NewAddressBook(const MailboxPtr& mb, long id);
ComObject* NewEntry(const MailboxPtr& mb, long id);
ComObject* NewFields(const MailboxPtr& mb, FieldOwner owner, long id);
ComObject* NewField(const MailboxPtr& mb, FieldOwner owner, long id, const std::string& name);
ComObject* NewFilters(const MailboxPtr& mb);
ComObject* NewFilter(const MailboxPtr& mb, size_t index);
ComObject* NewRecipient(const MailboxPtr& mb, long item, size_t index);
ComObject* NewTrashEntries(const MailboxPtr& mb);
ComObject* NewTrashEntry(const MailboxPtr& mb, long item);
ComObject* NewEntries(const MailboxPtr& mb, long book);
ComObject* NewAddresses(const MailboxPtr& mb, std::vector<long> ids);
ComObject* NewFieldDefs(const MailboxPtr& mb, long book);
ComObject* NewFieldDef(const MailboxPtr& mb, long book, const std::string& name);

// Items of the given folders (all folders when the list holds 0) that match the formula.
HRESULT SearchItems(const MailboxPtr& mb, const std::vector<long>& folders, const std::string& formula,
                    std::vector<long>& out);

HRESULT Fail(HRESULT hr, const std::string& text);

} // namespace gw
