// Messages and their kinds, texts, fields and recipients; the messages collection that
// creates items, the message list of a search, the trash and the query.
#include "GroupWiseFixture.h"
#include "DateTimeHelpers.h"
#include "GWAllMessages.h"
#include "GWAppointment.h"
#include "GWDocumentReference.h"
#include "GWFolder.h"
#include "GWFolders.h"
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

namespace gwtest {
namespace {

class MessageTest : public GroupWiseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the login uses its state. A fatal failure in SetUp
        // makes gtest skip the test body, so the tests may use Account() and its collection
        // without checking them again.
        GroupWiseTest::SetUp();
        ASSERT_TRUE(LoginSession());
        ASSERT_TRUE(Account()->GetAllMessages());
    }
    // The one item that a formula finds, read in full; null when there is not exactly one.
    CGWMessage* FindOne(const CString& strFormula)
    {
        CGWMessageList* pList = new CGWMessageList;
        CGWMessage* pMessage = nullptr;
        EXPECT_TRUE(Account()->m_pAllMessages->Find(strFormula, &pList)) << (LPCSTR)strFormula;
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one. Zero or several hits record a failure, the list is still
        // deleted, and null goes back for the caller to assert on.
        EXPECT_EQ(1, pList->m_nCount) << (LPCSTR)strFormula;
        if (pList->m_nCount == 1) {
            pMessage = new CGWMessage;
            // Items count from 1. TRUE attaches the wrapper, so its properties are filled; with
            // FALSE the subject would stay empty, as MessageListItemBounds shows.
            EXPECT_TRUE(pList->Item(1, &pMessage, TRUE));
        }
        // The message is used long after its list is gone, so a message wrapper must not lean on
        // the list it was read from.
        delete pList;
        return pMessage;
    }
    // Works just for a subject that a single item matches, so a test that adds items has to give
    // each a subject of its own.
    CGWMessage* BySubject(const char* pszSubject)
    {
        return FindOne("(<Subject> MATCHES " + QuoteGWValue(pszSubject) + ")");
    }
    // A new item of a class in the mailbox folder.
    CGWMessage* Create(const char* pszClass)
    {
        // GetMailbox fills m_pMailbox, which is read two lines below and would otherwise not be
        // there for Create.
        EXPECT_TRUE(Account()->GetMailbox());
        CGWMessage* pMessage = new CGWMessage;
        CGWFolder* pFolder = Account()->m_pMailbox;
        // "Handheld" comes back as m_strSecondText and the 5 as m_nSlot29, which
        // CreatedItemKeepsWhatWasWritten checks; changing either here breaks that test.
        EXPECT_TRUE(pMessage->Create(m_pSession, "Handheld", &pFolder, pszClass, TRUE, 5, 3));
        return pMessage;
    }
};

TEST_F(MessageTest, MailIsReadInFull)
{
    CGWMessage* pMessage = BySubject("Budget");
    ASSERT_NE(nullptr, pMessage);
    EXPECT_STREQ("Budget", (LPCSTR)pMessage->m_strSubject);
    EXPECT_STREQ("GW.MESSAGE.MAIL", (LPCSTR)pMessage->m_strClassName);
    EXPECT_STREQ("Ann", (LPCSTR)pMessage->m_strSecondText);
    EXPECT_EQ(eItemKindMail, pMessage->m_nKind);
    EXPECT_FALSE(pMessage->m_strMessageID.IsEmpty());
    EXPECT_EQ(1, pMessage->m_nListIndex);
    EXPECT_EQ(COleDateTime(2024, 3, 1, 10, 0, 0), pMessage->m_dtDate);
    EXPECT_EQ(COleDateTime(2024, 3, 2, 8, 0, 0), pMessage->m_dtChanged);
    EXPECT_EQ(nullptr, pMessage->m_pAppointment);
    EXPECT_NE(nullptr, pMessage->m_pRecipients);
    ASSERT_TRUE(pMessage->GetMessageText());
    EXPECT_STREQ("Numbers", (LPCSTR)pMessage->m_strMessageText) << "a final CR LF is cut";
    EXPECT_STREQ("Work", (LPCSTR)pMessage->GetFieldValue("Talqo Category"));
    // A field that does not exist reads as empty text and shows no box, so a caller cannot tell it
    // from an empty field by this call.
    EXPECT_STREQ("", (LPCSTR)pMessage->GetFieldValue("No Such Field"));
    EXPECT_TRUE(Boxes().empty());

    // The same item by its id, through the account.
    CGWMessage* pById = new CGWMessage;
    ASSERT_TRUE(Account()->GetMessage(pMessage->m_strMessageID, &pById));
    // GetMessage is followed by an explicit Attach before the subject is read, the step that Item
    // takes by itself when its flag is TRUE.
    ASSERT_TRUE(pById->Attach(m_pSession, TRUE, TRUE));
    EXPECT_STREQ("Budget", (LPCSTR)pById->m_strSubject);
    delete pById;
    delete pMessage;
}

TEST_F(MessageTest, KindsAndItemTypesByClass)
{
    CGWMessage* pNote = BySubject("Contact note");
    ASSERT_NE(nullptr, pNote);
    EXPECT_EQ(eItemKindNote, pNote->m_nKind);
    ASSERT_NE(nullptr, pNote->m_pNote);
    // Reading an existing item links the child back to its parent. The child needs that link to
    // set the parent's item type, which the next check relies on.
    EXPECT_EQ(pNote, pNote->m_pNote->m_pParentMessage);
    EXPECT_EQ(eItemTypeContact, pNote->m_nItemType) << "the note child classifies its parent";
    EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0), pNote->m_pNote->m_dtNoteDate);
    delete pNote;

    CGWMessage* pAppointment = BySubject("Review");
    ASSERT_NE(nullptr, pAppointment);
    EXPECT_EQ(eItemKindAppointment, pAppointment->m_nKind);
    ASSERT_NE(nullptr, pAppointment->m_pAppointment);
    EXPECT_NE(nullptr, pAppointment->m_pAppointment->m_pAppointment3);
    EXPECT_EQ(COleDateTime(2024, 4, 10, 9, 30, 0), pAppointment->m_pAppointment->m_dtDate70);
    COleDateTime dtStart(2024, 4, 10, 9, 30, 0);
    // The expected text comes from the same helper and style, so this checks that the start date
    // was formatted and kept, not what the format looks like.
    EXPECT_STREQ((LPCSTR)FormatDateStyle(&dtStart, 0, FALSE), (LPCSTR)pAppointment->m_pAppointment->m_strDate70Text);
    delete pAppointment;

    CGWMessage* pTask = BySubject("Report");
    ASSERT_NE(nullptr, pTask);
    EXPECT_EQ(eItemKindTask, pTask->m_nKind);
    ASSERT_NE(nullptr, pTask->m_pTask);
    EXPECT_EQ(COleDateTime(2024, 3, 3, 0, 0, 0), pTask->m_pTask->m_dtDate71) << "task dates are held at midnight";
    COleDateTime dtNow = COleDateTime::GetCurrentTime();
    // Built from year, month and day with a zero time, since the value under test has no time of
    // day: 14:20 today is compared as 00:00 today.
    EXPECT_EQ(COleDateTime(dtNow.GetYear(), dtNow.GetMonth(), dtNow.GetDay(), 0, 0, 0), pTask->m_pTask->m_dtDate64)
        << "a task without a first date reads as today";
    delete pTask;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MessageTest, ClassNamesGiveKindsAndItemTypes)
{
    // A note's item type follows from the end of its class name. The REMINDER row is a note whose
    // ending gives no type, and the rows that are not notes give none either.
    const struct {
        const char* cls;
        long kind;
        long itemType;
    } cases[] = {
        {"GW.MESSAGE.NOTE.TALQO.TASK", eItemKindNote, eItemTypeTask},
        {"GW.MESSAGE.NOTE.TALQO.COMPANY", eItemKindNote, eItemTypeCompany},
        {"GW.MESSAGE.NOTE.TALQO.GROUP", eItemKindNote, eItemTypeGroup},
        {"GW.MESSAGE.NOTE.TALQO.PROJECT", eItemKindNote, eItemTypeProject},
        {"GW.MESSAGE.NOTE.TALQO.REMINDER", eItemKindNote, eItemTypeNone},
        {"GW.MESSAGE.TASK", eItemKindTask, eItemTypeNone},
        {"GW.MESSAGE.PHONE", eItemKindPhone, eItemTypeNone},
        {"GW.MESSAGE.DOCUMENTREFERENCE", eItemKindDocumentReference, eItemTypeNone},
        {"GW.MESSAGE.MAIL", eItemKindMail, eItemTypeNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        CGWMessage* pNew = Create(c.cls);
        // The class name makes the subject unique. Items from earlier rounds stay in the same
        // mailbox, and a shared subject would make BySubject find several and fail.
        ASSERT_TRUE(pNew->SetSubject(CString("Kind ") + c.cls));
        CString strID = pNew->m_strMessageID;
        EXPECT_FALSE(strID.IsEmpty());
        // The creating wrapper goes away before the item is looked up, so the kind and type below
        // are worked out from what the server holds and not left over from creation.
        delete pNew;
        CGWMessage* pMessage = BySubject(CString("Kind ") + c.cls);
        ASSERT_NE(nullptr, pMessage);
        EXPECT_EQ(c.kind, pMessage->m_nKind);
        EXPECT_EQ(c.itemType, CGWMessage::GetItemType(pMessage));
        // Comparing two booleans checks both directions at once: a phone item has its phone child,
        // and an item of another kind has none.
        EXPECT_EQ(c.kind == eItemKindPhone, pMessage->m_pPhone != nullptr);
        EXPECT_EQ(c.kind == eItemKindDocumentReference, pMessage->m_pDocumentReference != nullptr);
        delete pMessage;
    }
    EXPECT_EQ(0, CGWMessage::GetItemType(nullptr));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MessageTest, CreatedItemKeepsWhatWasWritten)
{
    CGWMessage* pNew = Create("GW.MESSAGE.NOTE.TALQO.CONTACT");
    EXPECT_EQ(eItemKindNote, pNew->m_nKind);
    EXPECT_NE(nullptr, pNew->m_pNote);
    EXPECT_EQ(nullptr, pNew->m_pNote->m_pParentMessage) << "a new item's child is not linked";
    ASSERT_TRUE(pNew->SetSubject("Line one\r\nline two\n"));
    // Line breaks are removed from a subject without a space in their place, so "one", CR LF,
    // "line" closes up to "oneline". The lookup below has to use the joined text.
    EXPECT_STREQ("Line oneline two", (LPCSTR)pNew->m_strSubject);
    ASSERT_TRUE(pNew->SetMessageText("First\r\nSecond\n"));
    ASSERT_TRUE(pNew->SetFieldValue("PDA Record ID", "77"));
    // The first call adds the field and the second meets an existing one. The value must be
    // replaced, not added again: 77, then 78, reads back as 78.
    ASSERT_TRUE(pNew->SetFieldValue("PDA Record ID", "78"));
    // The id is copied out because the wrapper that holds it is deleted next.
    CString strID = pNew->m_strMessageID;
    delete pNew;

    CGWMessage* pMessage = BySubject("Line oneline two");
    ASSERT_NE(nullptr, pMessage);
    EXPECT_STREQ((LPCSTR)strID, (LPCSTR)pMessage->m_strMessageID);
    EXPECT_STREQ("Handheld", (LPCSTR)pMessage->m_strSecondText);
    EXPECT_TRUE(pMessage->m_bFlag19);
    // This call loads the value into m_nSlot29, so it has to come before the member is compared.
    EXPECT_TRUE(pMessage->GetLongSlot29());
    EXPECT_EQ(5, pMessage->m_nSlot29);
    ASSERT_TRUE(pMessage->GetMessageText());
    // The text ends in a bare LF, so the cut of a final CR LF seen in MailIsReadInFull does not
    // apply, and the CR LF in the middle is kept as well.
    EXPECT_STREQ("First\r\nSecond\n", (LPCSTR)pMessage->m_strMessageText) << "the text keeps its line breaks";
    EXPECT_STREQ("78", (LPCSTR)pMessage->GetFieldValue("PDA Record ID"));
    EXPECT_EQ(eItemTypeContact, pMessage->m_nItemType);

    delete pMessage;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MessageTest, AddNumbersAndClassChoice)
{
    // The result depends on both arguments: with 3 the mail class gives 4 and the note class 3,
    // while a note gives 4 for both 4 and 7.
    EXPECT_EQ(4, CGWMessages::AddNumberFor("GW.MESSAGE.MAIL", 3));
    EXPECT_EQ(3, CGWMessages::AddNumberFor("GW.MESSAGE.NOTE", 3));
    EXPECT_EQ(4, CGWMessages::AddNumberFor("GW.MESSAGE.NOTE", 4));
    EXPECT_EQ(4, CGWMessages::AddNumberFor("GW.MESSAGE.NOTE", 7));

    // A wrapper with a class name of its own sends that class.
    ASSERT_TRUE(Account()->GetMailbox());
    CGWFolder* pFolder = Account()->m_pMailbox;
    ASSERT_TRUE(pFolder->GetMessages());
    CGWMessage* pMessage = new CGWMessage;
    pMessage->m_strClassName = "GW.MESSAGE.PHONE";
    ASSERT_TRUE(pFolder->m_pMessages->Add(&pMessage, "GW.MESSAGE.MAIL", 3));
    // Add brings the count up to date. The figure includes the messages already in the sample
    // mailbox folder, so adding or removing one there changes it.
    EXPECT_EQ(3, pFolder->m_pMessages->m_nCount);
    EXPECT_STREQ("GW.MESSAGE.PHONE", (LPCSTR)pMessage->GetClassName());
    delete pMessage;
    // Add takes the address of the wrapper pointer, and the pointer behind it must already hold a
    // wrapper; a null one is refused with a box.
    CGWMessage* pNull = nullptr;
    EXPECT_FALSE(pFolder->m_pMessages->Add(&pNull, "GW.MESSAGE.MAIL", 3));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Message object"}, TakeBoxTexts());
}

TEST_F(MessageTest, CreateNeedsASessionAndAFolder)
{
    CGWMessage message;
    CGWFolder* pNoFolder = nullptr;
    // Session and folder are both missing here, yet just the session is reported, so the session
    // is checked first.
    EXPECT_FALSE(message.Create(nullptr, "", &pNoFolder, "GW.MESSAGE.MAIL", FALSE, 2, 4));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid application object"}, TakeBoxTexts());
    // With a session present, the missing folder fails the call by its return value alone, without
    // a box.
    EXPECT_FALSE(message.Create(m_pSession, "", &pNoFolder, "GW.MESSAGE.MAIL", FALSE, 2, 4));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MessageTest, Recipients)
{
    CGWMessage* pNew = Create("GW.MESSAGE.MAIL");
    ASSERT_TRUE(pNew->GetRecipients());
    CGWRecipients* pRecipients = pNew->m_pRecipients;
    EXPECT_EQ(0, pRecipients->m_nCount);
    CGWRecipient* pRecipient = nullptr;
    // The pointer is null going in and holds a wrapper afterwards, unlike the Item call below, for
    // which the test makes the wrapper itself.
    ASSERT_TRUE(pRecipients->Add("ann@example.org", 0, &pRecipient));
    EXPECT_STREQ("ann@example.org", (LPCSTR)pRecipient->m_strText7);
    ASSERT_TRUE(pRecipients->AddWithType("bob@example.org", 1, &pRecipient));
    EXPECT_EQ(1, pRecipient->m_nKind16);
    EXPECT_EQ(2, pRecipients->m_nCount);
    CGWRecipient* pFirst = new CGWRecipient;
    // Recipients count from 1 in the order they were added, so item 1 is still the first address
    // after the second was added.
    ASSERT_TRUE(pRecipients->Item(1, &pFirst));
    EXPECT_STREQ("ann@example.org", (LPCSTR)pFirst->m_strText7);
    delete pFirst;
    EXPECT_FALSE(pRecipients->Add("", 0, &pRecipient));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid name"}, TakeBoxTexts());
    EXPECT_EQ(2, pRecipients->m_nCount) << "nothing was asked of GroupWise";
    delete pRecipient;
    delete pNew;
}

TEST_F(MessageTest, FailedWritesAndDeletesAreReported)
{
    CGWMessage* pNew = Create("GW.MESSAGE.MAIL");
    // This write must succeed first, so that the field exists and the next call takes the path
    // that overwrites a value.
    ASSERT_TRUE(pNew->SetFieldValue("PDA Record ID", "77"));
    GwStandInSetFault("Field", 5, 0);
    EXPECT_FALSE(pNew->SetFieldValue("PDA Record ID", "78")) << "writing an existing field failed";
    // A fault stays in force until it is cleared with null. It is cleared before the read, which
    // then shows that the failed write left 77 in place.
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_STREQ("77", (LPCSTR)pNew->GetFieldValue("PDA Record ID"));
    GwStandInSetFault("Message", 50, 0);
    EXPECT_FALSE(pNew->InvokeSlot50()) << "the delete failed";
    GwStandInSetFault(nullptr, 0, 0);
    ASSERT_TRUE(Account()->GetTrash());
    ASSERT_TRUE(Account()->m_pTrash->GetEntries());
    // An empty trash shows that the failed delete moved nothing. Both failures are told by the
    // return value alone, as the check for boxes confirms.
    EXPECT_EQ(0, Account()->m_pTrash->m_pEntries->m_nCount);
    EXPECT_TRUE(Boxes().empty());
    delete pNew;
}

TEST_F(MessageTest, ChildrenWithoutTheirInterfaceAreDropped)
{
    CGWMessage* pNew = Create("GW.MESSAGE.MAIL");
    ASSERT_TRUE(Account()->GetTrash());
    CGWTrash* pTrash = Account()->m_pTrash;
    const struct {
        const IID* iid;      // refused; null: the call fails instead
        // Each function makes the call first and then looks at the member, in the left to right
        // order of &&. True means that the call failed and that no half-made child was left
        // behind.
        bool (*dropped)(CGWMessage*, CGWTrash*);
    } cases[] = {
        {&IID_IGWRecipients, [](CGWMessage* m, CGWTrash*) { return !m->GetRecipients() && !m->m_pRecipients; }},
        {&IID_IGWTrashEntries, [](CGWMessage*, CGWTrash* t) { return !t->GetEntries() && !t->m_pEntries; }},
        {nullptr, [](CGWMessage*, CGWTrash* t) {
             // This case sets its own fault because it has no interface to refuse; the loop clears
             // faults after every case, which changes nothing for the other two.
             GwStandInSetFault("Trash", 6, 0);
             return !t->GetEntries() && !t->m_pEntries;
         }},
    };
    for (const auto& c : cases) {
        if (c.iid)
            GwStandInRefuseIid(*c.iid, TRUE);
        EXPECT_TRUE(c.dropped(pNew, pTrash)) << (c.iid ? "a refused interface" : "a failed call");
        if (c.iid)
            GwStandInRefuseIid(*c.iid, FALSE);
        GwStandInSetFault(nullptr, 0, 0);
    }
    // The same wrappers succeed once nothing is refused, so a failed fetch is not remembered and
    // can be tried again.
    EXPECT_TRUE(pNew->GetRecipients());
    EXPECT_TRUE(pTrash->GetEntries());
    EXPECT_TRUE(Boxes().empty());
    delete pNew;
}

TEST_F(MessageTest, MessageListItemBounds)
{
    CGWMessageList* pList = new CGWMessageList;
    ASSERT_TRUE(Account()->m_pAllMessages->Find("(MAIL)", &pList));
    ASSERT_EQ(1, pList->m_nCount);
    CGWMessage* pMessage = new CGWMessage;
    // The list holds one item, so 0 and 2 lie just outside the range 1 to 1. Both fail quietly,
    // whereas a null wrapper or an empty formula below shows a box.
    EXPECT_FALSE(pList->Item(0, &pMessage, TRUE));
    EXPECT_FALSE(pList->Item(2, &pMessage, TRUE));
    EXPECT_TRUE(Boxes().empty());
    CGWMessage* pNull = nullptr;
    EXPECT_FALSE(pList->Item(1, &pNull, TRUE));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid message object"}, TakeBoxTexts());
    ASSERT_TRUE(pList->Item(1, &pMessage, FALSE));
    EXPECT_TRUE(pMessage->m_strSubject.IsEmpty()) << "not attached without the flag";
    EXPECT_FALSE(Account()->m_pAllMessages->Find("", &pList));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid formula"}, TakeBoxTexts());
    delete pMessage;
    delete pList;
}

TEST_F(MessageTest, DeletedItemsAreInTheTrash)
{
    CGWMessage* pNew = Create("GW.MESSAGE.MAIL");
    CString strID = pNew->m_strMessageID;
    // This call deletes the item on the server, where it moves to the trash under the same id. The
    // delete after it frees just the C++ wrapper.
    EXPECT_TRUE(pNew->InvokeSlot50());
    delete pNew;
    ASSERT_TRUE(Account()->GetTrash());
    ASSERT_TRUE(Account()->m_pTrash->GetEntries());
    EXPECT_EQ(1, Account()->m_pTrash->m_pEntries->m_nCount);
    CGWTrashEntry* pEntry = new CGWTrashEntry;
    EXPECT_TRUE(Account()->m_pTrash->m_pEntries->ItemByMessageID(strID, &pEntry));
    // An unknown id is an ordinary miss and stays quiet; an empty id is a wrong argument and shows
    // a box.
    EXPECT_FALSE(Account()->m_pTrash->m_pEntries->ItemByMessageID("no-such-id", &pEntry));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Account()->m_pTrash->m_pEntries->ItemByMessageID("", &pEntry));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid message id"}, TakeBoxTexts());
    delete pEntry;
}

TEST_F(MessageTest, QueryOverTheAccount)
{
    CGWQuery* pQuery = new CGWQuery;
    ASSERT_TRUE(Account()->CreateQuery(&pQuery));
    ASSERT_TRUE(pQuery->SetExpression("(APPOINTMENT OR TASK)"));
    ASSERT_TRUE(pQuery->GetLocations());
    // A local copy is needed because AddAccount takes the address of a pointer and Account()
    // returns its pointer by value.
    CGWAccount* pAccount = Account();
    ASSERT_TRUE(pQuery->m_pLocations->AddAccount(&pAccount));
    EXPECT_EQ(1, pQuery->m_pLocations->m_nCount);
    // GroupWise completes the query after a few polls, its results empty until then.
    GwStandInSetQueryPolls(3);
    ASSERT_TRUE(pQuery->Start());
    // Each IsCompleted call counts as one poll: with 3 set, calls one to three answer false and
    // the fourth true.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pQuery->IsCompleted()) << "poll " << i;
    ASSERT_TRUE(pQuery->IsCompleted());
    GwStandInSetQueryPolls(0);
    CGWMessageList* pList = new CGWMessageList;
    ASSERT_TRUE(pQuery->GetResults(&pList));
    // The expression matches two kinds, and the sample mailbox holds one appointment and one task.
    EXPECT_EQ(2, pList->m_nCount);
    // Locations count from 1, so 0 is refused with a box and 1 removes the one account added
    // above.
    EXPECT_FALSE(pQuery->m_pLocations->Remove(0));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Index"}, TakeBoxTexts());
    EXPECT_TRUE(pQuery->m_pLocations->Remove(1));
    EXPECT_EQ(0, pQuery->m_pLocations->m_nCount);
    delete pList;
    delete pQuery;

    CGWQuery* pNull = nullptr;
    EXPECT_FALSE(Account()->CreateQuery(&pNull));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Query object"}, TakeBoxTexts());
}

TEST_F(MessageTest, WithoutTheNewerMessageInterfaceTheDatesStayUnread)
{
    // SetUp has already logged in, and a session reads the API version when it starts. The old
    // session therefore ends first, the version is changed, and a new login picks it up.
    EndSession();
    GwStandInSetApiVersion(5, 0);
    ASSERT_TRUE(LoginSession());
    // Account() now leads to the new session's account, whose collection has to be fetched again
    // before BySubject can search it.
    ASSERT_TRUE(Account()->GetAllMessages());
    CGWMessage* pMessage = BySubject("Budget");
    ASSERT_NE(nullptr, pMessage);
    EXPECT_EQ(nullptr, pMessage->m_pMessage3);
    // The date keeps its zero value, which COleDateTime counts as 30 December 1899; the item
    // itself is still found and read.
    EXPECT_EQ(COleDateTime(0.0), pMessage->m_dtDate);
    EXPECT_FALSE(pMessage->GetDateSlot56());
    delete pMessage;
}

TEST_F(MessageTest, RefusedNewerInterfacesOfTheKinds)
{
    GwStandInRefuseIid(IID_IGWAppointment3, TRUE);
    CGWMessage* pAppointment = BySubject("Review");
    // The refusal covers just the reading of the item. It is lifted before the ASSERT, which could
    // leave the test early, and the calls below then show what the wrapper does without the
    // pointer.
    GwStandInRefuseIid(IID_IGWAppointment3, FALSE);
    ASSERT_NE(nullptr, pAppointment);
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Appointment3 Interface"}, TakeBoxTexts());
    // The item is usable without the newer interface, but this call needs it: it returns false and
    // leaves its member at 0.
    EXPECT_FALSE(pAppointment->m_pAppointment->InvokeSlot92());
    EXPECT_EQ(0, pAppointment->m_pAppointment->m_nSlot92);
    delete pAppointment;

    GwStandInRefuseIid(IID_IGWNote3, TRUE);
    CGWMessage* pNote = BySubject("Contact note");
    GwStandInRefuseIid(IID_IGWNote3, FALSE);
    ASSERT_NE(nullptr, pNote);
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Note3 Interface"}, TakeBoxTexts());
    delete pNote;
}

} // namespace
} // namespace gwtest
