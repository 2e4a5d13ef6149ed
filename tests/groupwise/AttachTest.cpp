// The attach precondition of every wrapper: a session, then the wrapper's interface,
// each with its own text.
#include "GroupWiseFixture.h"
#include "GWAddress.h"
#include "GWAddressBook.h"
#include "GWAddressBookEntries.h"
#include "GWAddressBookEntry.h"
#include "GWAddressBooks.h"
#include "GWAddresses.h"
#include "GWAllMessages.h"
#include "GWAppointment.h"
#include "GWDocumentReference.h"
#include "GWField.h"
#include "GWFieldDefinition.h"
#include "GWFieldDefinitions.h"
#include "GWFields.h"
#include "GWFilter.h"
#include "GWFilters.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWFormattedText.h"
#include "GWLocations.h"
#include "GWMessage.h"
#include "GWMessageList.h"
#include "GWMessages.h"
#include "GWNote.h"
#include "GWPhone.h"
#include "GWQuery.h"
#include "GWRecipient.h"
#include "GWRecipients.h"
#include "GWTask.h"
#include "GWTrash.h"
#include "GWTrashEntries.h"
#include "GWTrashEntry.h"
#include <functional>

namespace gwtest {
namespace {

const char kNoApplication[] = "Error: Invalid application interface";
const char kNoApplicationObject[] = "Error: Invalid application object";

template <class T>
std::function<BOOL(CGWSession*)> AttachOf()
{
    return [](CGWSession* pSession) {
        T wrapper;
        return wrapper.Attach(pSession);
    };
}

TEST(WrapperAttach, NeedsASessionAndAnInterface)
{
    const struct {
        const char* cls;
        std::function<BOOL(CGWSession*)> attach;
        const char* noSession;
        const char* noInterface;
    } cases[] = {
        {"CGWAddress", AttachOf<CGWAddress>(), kNoApplication, "Error: Invalid Address Interface"},
        {"CGWAddresses", AttachOf<CGWAddresses>(), kNoApplication, "Error: Invalid Addresses Interface"},
        {"CGWAddressBook", AttachOf<CGWAddressBook>(), kNoApplication, "Error: Invalid AddressBook Interface"},
        {"CGWAddressBooks", AttachOf<CGWAddressBooks>(), kNoApplication, "Error: Invalid AddressBooks Interface"},
        {"CGWAddressBookEntries", AttachOf<CGWAddressBookEntries>(), kNoApplication,
         "Error: Invalid AddressBookEntries Interface"},
        {"CGWAddressBookEntry", AttachOf<CGWAddressBookEntry>(), kNoApplication, "Error: Invalid AddressBook Interface"},
        {"CGWField", AttachOf<CGWField>(), kNoApplication, "Error: Invalid Field Interface"},
        {"CGWFields", AttachOf<CGWFields>(), kNoApplication, "Error: Invalid Fields Interface"},
        {"CGWFieldDefinition", AttachOf<CGWFieldDefinition>(), kNoApplication, "Error: Invalid FieldDefinition Interface"},
        {"CGWFieldDefinitions", AttachOf<CGWFieldDefinitions>(), kNoApplication,
         "Error: Invalid FieldDefinitions Interface"},
        {"CGWFilter", AttachOf<CGWFilter>(), kNoApplication, "Error: Invalid filter Interface"},
        {"CGWFilters", AttachOf<CGWFilters>(), kNoApplication, "Error: Invalid Filters Interface"},
        {"CGWFolder", AttachOf<CGWFolder>(), kNoApplication, "Error: Invalid folder Interface"},
        {"CGWFolders", AttachOf<CGWFolders>(), kNoApplication, "Error: Invalid Folders Interface"},
        {"CGWFormattedText", AttachOf<CGWFormattedText>(), kNoApplication, "Error: Invalid FormattedText Interface"},
        {"CGWMessage",
         [](CGWSession* p) {
             CGWMessage m;
             return m.Attach(p, TRUE, TRUE);
         },
         kNoApplicationObject, "Error: Invalid Message Interface"},
        {"CGWAppointment", AttachOf<CGWAppointment>(), kNoApplicationObject, "Error: Invalid Appointment interface"},
        {"CGWDocumentReference", AttachOf<CGWDocumentReference>(), kNoApplication,
         "Error: Invalid DocumentReference Interface"},
        {"CGWNote", AttachOf<CGWNote>(), kNoApplicationObject, "Error: Invalid Note interface"},
        {"CGWTask", AttachOf<CGWTask>(), kNoApplicationObject, "Error: Invalid Task interface"},
        {"CGWPhone", AttachOf<CGWPhone>(), kNoApplicationObject, "Error: Invalid Phone interface"},
        {"CGWMessages", AttachOf<CGWMessages>(), kNoApplication, "Error: Invalid Messages Interface"},
        {"CGWMessageList", AttachOf<CGWMessageList>(), kNoApplication, "Error: Invalid MessageList Interface"},
        {"CGWRecipients", AttachOf<CGWRecipients>(), kNoApplication, "Error: Invalid Recipients Interface"},
        {"CGWRecipient", AttachOf<CGWRecipient>(), kNoApplication, "Error: Invalid Recipient Interface"},
        {"CGWTrash", AttachOf<CGWTrash>(), kNoApplication, "Error: Invalid Trash Interface"},
        {"CGWTrashEntries", AttachOf<CGWTrashEntries>(), kNoApplication, "Error: Invalid TrashEntries Interface"},
        {"CGWTrashEntry", AttachOf<CGWTrashEntry>(), kNoApplication, "Error: Invalid TrashEntry Interface"},
        {"CGWAllMessages", AttachOf<CGWAllMessages>(), kNoApplication, "Error: Invalid AllMessages Interface"},
        {"CGWQuery", AttachOf<CGWQuery>(), kNoApplication, "Error: Invalid Query Interface"},
        {"CGWLocations", AttachOf<CGWLocations>(), kNoApplication, "Error: Invalid Locations Interface"},
    };
    GWMessageHook pOld = GWSetMessageHook([](LPCSTR pszText, UINT nType) {
        Boxes().push_back({pszText, nType});
    });
    CGWSession session;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        Boxes().clear();
        EXPECT_FALSE(c.attach(nullptr));
        EXPECT_FALSE(c.attach(&session));
        ASSERT_EQ(2u, Boxes().size());
        EXPECT_EQ(c.noSession, Boxes()[0].text);
        EXPECT_EQ(c.noInterface, Boxes()[1].text);
        EXPECT_EQ((UINT)MB_ICONINFORMATION, Boxes()[1].type);
    }
    Boxes().clear();
    GWSetMessageHook(pOld);
}

// Item access and the other operations of a wrapper that holds no interface: a null
// caller wrapper names the missing object, a wrapper given names the missing interface.
TEST(WrapperItemAccess, NamesTheMissingObjectThenTheMissingInterface)
{
    struct Case {
        const char* op;
        std::function<void(bool)> call; // true: with a wrapper of the caller
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"CGWAddresses::Item",
         [](bool w) { CGWAddresses c; CGWAddress a; CGWAddress* p = w ? &a : nullptr; c.Item(1, &p); },
         {"Error: Invalid Address object", "Error: Invalid Addresses interface"}},
        {"CGWAddressBookEntries::Item",
         [](bool w) { CGWAddressBookEntries c; CGWAddressBookEntry e; CGWAddressBookEntry* p = w ? &e : nullptr; c.Item(1, &p); },
         {"Error: Invalid AddressBookEntry object", "Error: Invalid AddressBookEntry interface"}},
        {"CGWAddressBooks::ItemByName",
         [](bool w) { CGWAddressBooks c; CGWAddressBook b; CGWAddressBook* p = w ? &b : nullptr; c.ItemByName("x", &p); },
         {"Error: Invalid AddressBook object", "Error: Invalid AddressBooks interface"}},
        {"CGWFields::Item",
         [](bool w) { CGWFields c; CGWField f; CGWField* p = w ? &f : nullptr; c.Item(&p, "x", 1); },
         {"Error: Invalid Field object", "Error: Invalid Fields interface"}},
        {"CGWFields::Add",
         [](bool w) { CGWFields c; CGWField f; CGWField* p = w ? &f : nullptr; c.Add(&p, "x", 1, "v"); },
         {"Error: Invalid Field object", "Error: Invalid Fields interface"}},
        {"CGWFieldDefinitions::ItemByName",
         [](bool w) { CGWFieldDefinitions c; CGWFieldDefinition d; CGWFieldDefinition* p = w ? &d : nullptr; c.ItemByName(&p, "x", 1); },
         {"Error: Invalid pFieldDefinition object", "Error: Invalid Account interface"}},
        {"CGWFilters::Item",
         [](bool w) { CGWFilters c; CGWFilter f; CGWFilter* p = w ? &f : nullptr; c.Item(1, &p); },
         {"Error: Invalid filter object", "Error: Invalid filter interface"}},
        {"CGWFolders::Add",
         [](bool w) { CGWFolders c; CGWFolder f; CGWFolder* p = w ? &f : nullptr; c.Add("x", &p, FALSE); },
         {"Error: Invalid folder object", "Error: Invalid Folders interface"}},
        {"CGWFolders::ItemByFolderID",
         [](bool w) { CGWFolders c; CGWFolder f; CGWFolder* p = w ? &f : nullptr; c.ItemByFolderID("7.", &p); },
         {"Error: Invalid folder object", "Error: Invalid folder interface"}},
        {"CGWMessageList::Item",
         [](bool w) { CGWMessageList c; c.m_nCount = 1; CGWMessage m; CGWMessage* p = w ? &m : nullptr; c.Item(1, &p, TRUE); },
         {"Error: Invalid message object", "Error: Invalid MessageList::Item() interface"}},
        {"CGWRecipients::Item",
         [](bool w) { CGWRecipients c; CGWRecipient r; CGWRecipient* p = w ? &r : nullptr; c.Item(1, &p); },
         {"Error: Invalid recipient object", "Error: Invalid Recipients interface"}},
        {"CGWTrashEntries::ItemByMessageID",
         [](bool w) { CGWTrashEntries c; CGWTrashEntry t; CGWTrashEntry* p = w ? &t : nullptr; c.ItemByMessageID("1", &p); },
         {"Error: Invalid Trash interface", "Error: Invalid Trash interface"}},
        {"CGWAllMessages::Find",
         [](bool w) { CGWAllMessages c; CGWMessageList l; CGWMessageList* p = w ? &l : nullptr; c.Find("(MAIL)", &p); },
         {"Error: Invalid AllMessages interface", "Error: Invalid AllMessages interface"}},
        {"CGWQuery::GetResults",
         [](bool w) { CGWQuery c; CGWMessageList l; CGWMessageList* p = w ? &l : nullptr; c.GetResults(&p); },
         {"Error: Invalid MessageList object", "Error: Invalid Query interface"}},
        {"CGWLocations::AddFolder",
         [](bool w) { CGWLocations c; CGWFolder f; CGWFolder* p = w ? &f : nullptr; c.AddFolder(&p); },
         {"Error: Invalid Folder object", "Error: Invalid Folder object"}},
        {"CGWMessage::SetSubject", [](bool) { CGWMessage m; m.SetSubject("x"); },
         {"Error: Invalid Message Interface", "Error: Invalid Message Interface"}},
        {"CGWMessage::SetBodyText", [](bool) { CGWMessage m; m.SetBodyText("x"); },
         {"Error: Invalid Message Interface", "Error: Invalid Message Interface"}},
    };
    GWMessageHook pOld = GWSetMessageHook([](LPCSTR pszText, UINT nType) {
        Boxes().push_back({pszText, nType});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Boxes().clear();
        c.call(false);
        c.call(true);
        EXPECT_EQ(c.texts, TakeBoxTexts());
    }
    GWSetMessageHook(pOld);

    CGWAddressBookEntry entry;
    EXPECT_FALSE(entry.GetSlot18()) << "no newer entry interface";
    EXPECT_EQ(0, entry.m_nChangeCount);
    CGWAppointment appointment;
    EXPECT_FALSE(appointment.InvokeSlot92());
    CGWAddressBook book;
    EXPECT_FALSE(book.Refresh());
    CGWTrash trash;
    EXPECT_FALSE(trash.Refresh());
}

} // namespace
} // namespace gwtest
