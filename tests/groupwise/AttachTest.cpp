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

} // namespace
} // namespace gwtest
