/*
 * Wraps one GroupWise item: it obtains the COM interfaces, copies properties into members and
 * writes changes back. QueryMessage3 has to run before Attach, which reads the properties and, in
 * a full attach, builds a typed child chosen by class name. Create takes another path: the
 * folder's messages collection makes the object and calls QueryMessage3 on this wrapper before the
 * first properties are written. Child wrappers are made on demand, belong to the message and are
 * deleted in Release. The numbered Put methods change a cached member after the write has
 * succeeded, not before.
 */
#include "GWMessage.h"
#include "GWAddress.h"
#include "GWAppointment.h"
#include "GWDocumentReference.h"
#include "GWField.h"
#include "GWFields.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWFormattedText.h"
#include "GWMessages.h"
#include "GWNote.h"
#include "GWPhone.h"
#include "GWRecipients.h"
#include "GWSession.h"
#include "GWTask.h"


static const char kInvalidMessage3Interface[] = "Error: Invalid Message3 Interface";
static const char kInvalidApplicationObject[] = "Error: Invalid application object";
static const char kInvalidMessageInterface[] = "Error: Invalid Message Interface";
static const char kNoSubjectText[] = "Error: Unable to get subject text";
static const char kNoFieldsObject[] = "Error: Unable to get Fields Object";
static const char kNoEnclosingFolders[] = "Error: Unable to create new EnclosingFolders Object";
static const char kNoSenderAddress[] = "Error: Unable to create new Address object";

// Lookup and Add use the same type, so a field added by SetFieldValue is later searched for under
// the type it was made with.
static const long kFieldType = 1;

// Searched from top to bottom for a name contained in the item's class; the first hit wins. Mail
// has no entry and so gets no typed child.
static const struct
{
    const char* pszClass;
    long nKind;
} kKindsByClass[] = {
    {GW_CLASS_APPOINTMENT, eItemKindAppointment}, {GW_CLASS_NOTE, eItemKindNote},
    {GW_CLASS_TASK_ITEM, eItemKindTask},          {GW_CLASS_PHONE, eItemKindPhone},
    {GW_CLASS_DOCUMENT_REFERENCE, eItemKindDocumentReference},
};

// These names are matched inside a longer class name too. GW_CLASS_TASK here is the handheld's own
// record class, not GW_CLASS_TASK_ITEM from the table above.
static const struct
{
    const char* pszClass;
    long nItemType;
} kItemTypesByClass[] = {
    {GW_CLASS_CONTACT, eItemTypeContact}, {GW_CLASS_COMPANY, eItemTypeCompany}, {GW_CLASS_GROUP, eItemTypeGroup},
    {GW_CLASS_PROJECT, eItemTypeProject}, {GW_CLASS_TASK, eItemTypeTask},
};

// An item counts as mail until MakeTypedChild finds a kind for its class. The NULL children mean
// "not made yet" to the methods that create them on demand.
CGWMessage::CGWMessage()
    : m_nKind(eItemKindMail), m_bFlag26(FALSE), m_bFlag57(FALSE), m_bTypedFlag(FALSE), m_bFlag31(FALSE),
      m_pRecipients(NULL), m_pSubjectText(NULL), m_bFlag19(FALSE), m_bFlag41(FALSE), m_bFlag43(FALSE),
      m_bFlag12(FALSE), m_pAppointment(NULL), m_pNote(NULL), m_pTask(NULL), m_pPhone(NULL),
      m_pDocumentReference(NULL), m_nItemType(eItemTypeNone), m_nListIndex(0), m_pMessageTextObject(NULL),
      m_pFields(NULL), m_nSlot29(2), m_pMessage(NULL), m_pMessage3(NULL), m_iid(IID_IGWMessage), m_pSource(NULL),
      m_pSlot55(NULL), m_pSession(NULL), m_pEnclosingFolders(NULL), m_pSender(NULL), m_nSlot6(0), m_nSlot22(0),
      m_nSlot24(0), m_nSlot35(0), m_nSlot38(0)
{
}

// Interfaces already held are kept, so a second call with another object does not rebind the
// message; Release has to come first.
BOOL CGWMessage::QueryMessage3(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver)
{
    if (!m_pMessage) {
        if (!GWQueryOnce(pSource, m_iid, m_pMessage))
            return FALSE;
        // Attach needs the kept source to build a typed child. A source that is handed over is not
        // stored, so Attach then makes no child.
        if (!bHandOver)
            GWKeepInterface(m_pSource, pSource);
    }
    long nMajor = GWApiMajor(pSession);
    // Any other major, such as 1 or 5, still succeeds but leaves m_pMessage3 NULL, and the two
    // date getters then return FALSE.
    if (!m_pMessage3 && nMajor >= 2 && nMajor <= 4) {
        if (!GWQueryNewer(pSource, IID_IGWMessage3, m_pMessage3, m_iid)) {
            GWReportError(kInvalidMessage3Interface);
            return FALSE;
        }
        if (!bHandOver)
            GWKeepInterface(m_pSource, pSource);
    }
    return TRUE;
}

// The subject is the one property whose failure ends the attach. The results of the other reads
// are not looked at, so TRUE does not prove that each member was refreshed.
BOOL CGWMessage::Attach(CGWSession* pSession, BOOL bSecondDate, BOOL bFull)
{
    if (!GWCanAttach(pSession, m_pMessage, kInvalidMessageInterface, kInvalidApplicationObject))
        return FALSE;
    // Set before the reads below, because FetchText and GetRecipients pass m_pSession on to the
    // child wrappers.
    m_pSession = pSession;
    GWGetText(m_pMessage, &IGWMessage::get_Text17, m_strSecondText);
    if (!GetSubject()) {
        GWReportError(kNoSubjectText);
        return FALSE;
    }
    GetDateSlot11();
    if (bSecondDate)
        GetDateSlot56();
    // GetClassName must run before CreateTypedChild, which chooses the kind from m_strClassName.
    if (bFull) {
        GetClassName();
        GetStringSlot21();
        GetBoolSlot19();
        GetBoolSlot31();
    }
    GetRecipients();
    GWGetBool(m_pMessage, &IGWMessage::get_Flag26, m_bFlag26);
    GWGetBool(m_pMessage3, &IGWMessage3::get_Flag57, m_bFlag57);
    GWGetBool(m_pMessage, &IGWMessage::get_Flag41, m_bFlag41);
    GWGetBool(m_pMessage, &IGWMessage::get_Flag43, m_bFlag43);
    GWGetBool(m_pMessage, &IGWMessage::get_Flag12, m_bFlag12);
    if (bFull && m_pSource)
        return CreateTypedChild();
    return TRUE;
}

// Creates the child on first use and returns the same one afterwards. The pointer is taken by
// reference so that a new child lands in the message's member, where Release finds it.
template <class T>
static T* TypedChild(T*& pChild)
{
    if (!pChild)
        pChild = new T;
    return pChild;
}

// Has to run before the child attaches, since CGWNote::Attach reaches its parent through this
// pointer. It is a plain back pointer: the parent owns the child, not the other way round.
template <class T>
static void LinkTypedChild(T* pChild, CGWMessage* pParent)
{
    pChild->m_pParentMessage = pParent;
    pChild->m_strClassName = pParent->m_strClassName;
}

// The source is not handed over, because the parent goes on holding it in m_pSource. Results are
// dropped here, so a child that exists may still lack its interfaces.
template <class T>
static void FillTypedChild(T* pChild, CGWSession* pSession, IUnknown* pSource, BOOL bAttach)
{
    pChild->QueryInterfaces(pSession, pSource, FALSE);
    if (bAttach)
        pChild->Attach(pSession);
}

// With bAttach set, for an item being read, the child is also attached and, for four of the five
// kinds, linked to its parent. With it clear, for an item just created, the child gets its
// interfaces but no properties are read. A class without a kind is a success, not an error.
BOOL CGWMessage::MakeTypedChild(BOOL bAttach)
{
    long nKind = 0;
    // GW.MESSAGE.NOTE.TALQO.CONTACT misses the appointment entry, then matches the note entry at
    // position 0, so nKind becomes 4; that is why the test is >= 0. The search is case-sensitive,
    // and Create stores the name as passed, so a lowercase name there finds no kind.
    for (const auto& k : kKindsByClass)
        if (m_strClassName.Find(k.pszClass) >= 0) {
            nKind = k.nKind;
            break;
        }
    // Zero can stand for "no match" because the item kinds start at 1. m_nKind then keeps its
    // present value.
    if (nKind == 0)
        return TRUE;
    m_nKind = nKind;
    switch (nKind) {
    case eItemKindAppointment:
        if (bAttach)
            LinkTypedChild(TypedChild(m_pAppointment), this);
        FillTypedChild(TypedChild(m_pAppointment), m_pSession, m_pSource, bAttach);
        break;
    case eItemKindNote:
        if (bAttach)
            LinkTypedChild(TypedChild(m_pNote), this);
        FillTypedChild(TypedChild(m_pNote), m_pSession, m_pSource, bAttach);
        break;
    case eItemKindTask:
        if (bAttach)
            LinkTypedChild(TypedChild(m_pTask), this);
        FillTypedChild(TypedChild(m_pTask), m_pSession, m_pSource, bAttach);
        break;
    case eItemKindPhone:
        if (bAttach)
            LinkTypedChild(TypedChild(m_pPhone), this);
        FillTypedChild(TypedChild(m_pPhone), m_pSession, m_pSource, bAttach);
        break;
    // The document reference is the one table entry without a case of its own. It gets no parent
    // link and no class name, even when it is attached.
    default:
        FillTypedChild(TypedChild(m_pDocumentReference), m_pSession, m_pSource, bAttach);
        break;
    }
    return TRUE;
}

BOOL CGWMessage::CreateTypedChild()
{
    return MakeTypedChild(TRUE);
}

// Needs an empty wrapper. QueryMessage3 would keep an interface already held instead of taking the
// new item, and Add prefers a class name already in m_strClassName to the one passed here. The
// folder is given by pointer to pointer, and either level may be NULL, which returns FALSE.
BOOL CGWMessage::Create(CGWSession* pSession, LPCSTR pszSecondText, CGWFolder** ppFolder, CString strClassName,
                        BOOL bFlag, long nNumber, long nAddNumber)
{
    if (!pSession) {
        GWReportError(kInvalidApplicationObject);
        return FALSE;
    }
    m_pSession = pSession;
    if (!ppFolder || !*ppFolder)
        return FALSE;
    CGWFolder* pFolder = *ppFolder;
    if (!pFolder->GetMessages())
        return FALSE;
    // Add wants the address of a message pointer, and the address of "this" cannot be taken, so a
    // local copy stands in.
    CGWMessage* pThis = this;
    if (!pFolder->m_pMessages->Add(&pThis, strClassName, nAddNumber))
        return FALSE;
    // Add fills m_pMessage through QueryMessage3; the puts below depend on it.
    if (!m_pMessage) {
        GWReportError(kInvalidMessageInterface);
        return FALSE;
    }
    GWGetText(m_pMessage, &IGWMessage::get_MessageID, m_strMessageID);
    GWPutText(m_pMessage, &IGWMessage::put_ClassName, strClassName);
    m_strClassName = strClassName;
    GWPutText(m_pMessage, &IGWMessage::put_Text17, pszSecondText);
    m_strSecondText = pszSecondText;
    GWPutBool(m_pMessage, &IGWMessage::put_Flag19, bFlag);
    m_bFlag19 = bFlag;
    GWPutLong(m_pMessage, &IGWMessage::put_Long29, nNumber);
    m_nSlot29 = nNumber;
    // m_pSource is set by now, because Add calls QueryMessage3 without handing the object over.
    return MakeTypedChild(FALSE);
}

// Uppercased because both class tables hold uppercase names and CString::Find respects case.
CString CGWMessage::GetClassName()
{
    GWGetText(m_pMessage, &IGWMessage::get_ClassName, m_strClassName);
    m_strClassName.MakeUpper();
    return m_strClassName;
}

// Reads the class name again, then stores the type in the message as well as returning it.
// GW.MESSAGE.NOTE.TALQO.PROJECT gives 120. A class outside the table returns whatever m_nItemType
// held before, which is 0 on a new message.
long CGWMessage::GetItemType(CGWMessage* pMessage)
{
    if (!pMessage)
        return 0;
    CString strClass = pMessage->GetClassName();
    for (const auto& t : kItemTypesByClass)
        if (strClass.Find(t.pszClass) >= 0) {
            pMessage->m_nItemType = t.nItemType;
            break;
        }
    return pMessage->m_nItemType;
}

// Not a pure read: the item is committed first and the ID is fetched afterwards. A full Attach
// therefore commits the item too.
CString CGWMessage::GetStringSlot21()
{
    GWInvoke(m_pMessage, &IGWMessage::Commit);
    GWGetText(m_pMessage, &IGWMessage::get_MessageID, m_strMessageID);
    return m_strMessageID;
}

// This date exists on the Message3 interface alone. Without that interface the call returns FALSE
// and m_dtDate is left as it was.
BOOL CGWMessage::GetDateSlot11()
{
    return m_pMessage3 && GWGetDate(m_pMessage3, &IGWMessage3::get_Date11, m_dtDate);
}

BOOL CGWMessage::GetDateSlot56()
{
    return m_pMessage3 && GWGetDate(m_pMessage3, &IGWMessage3::get_Date56, m_dtChanged);
}

// Makes a formatted-text child from the object at nSlot. With bRefetchInterfaces clear
// an existing child keeps the interfaces of its first object.
BOOL CGWMessage::FetchText(CGWFormattedText*& pText, HRESULT (STDMETHODCALLTYPE IGWMessage::*method)(IUnknown**), BOOL bRefetchInterfaces)
{
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pMessage, method, pObject))
        return FALSE;
    // Remembered before pText is set, since it decides the cleanup too: a child that fails its
    // first query is deleted, while one made by an earlier call survives a failed query.
    BOOL bNew = pText == NULL;
    if (bNew)
        pText = new CGWFormattedText;
    BOOL bOk = TRUE;
    if (bNew || bRefetchInterfaces)
        bOk = pText->QueryInterfaces(m_pSession, pObject, TRUE);
    // The reference from GWGetObject is dropped whether the query succeeded, failed or was
    // skipped.
    pObject->Release();
    if (!bOk && bNew)
        GWDelete(pText);
    return bOk;
}

// Later calls reuse the text child with the interfaces it has, and attach it again before its text
// is copied.
BOOL CGWMessage::GetSubject()
{
    if (!m_pMessage || !FetchText(m_pSubjectText, &IGWMessage::get_Subject, FALSE))
        return FALSE;
    m_pSubjectText->Attach(m_pSession);
    m_strSubject = m_pSubjectText->m_strText;
    return TRUE;
}

BOOL CGWMessage::SetSubject(CString strSubject)
{
    if (!m_pMessage) {
        GWReportError(kInvalidMessageInterface);
        return FALSE;
    }
    if (!FetchText(m_pSubjectText, &IGWMessage::get_Subject, TRUE))
        return FALSE;
    // The subject is kept to one line. The breaks are removed, not replaced by spaces, so
    // "Call\r\nback" becomes "Callback". strSubject is a copy, so the caller's string does not
    // change.
    strSubject.Remove('\r');
    strSubject.Remove('\n');
    m_strSubject = strSubject;
    m_pSubjectText->SetText(strSubject);
    return TRUE;
}

// Attach does not read the body. m_strMessageText stays empty until this method or SetBodyText
// fills it.
BOOL CGWMessage::GetMessageText()
{
    if (!m_pMessage || !FetchText(m_pMessageTextObject, &IGWMessage::get_BodyText, TRUE))
        return FALSE;
    m_pMessageTextObject->Attach(m_pSession);
    m_strMessageText = m_pMessageTextObject->m_strText;
    return TRUE;
}

BOOL CGWMessage::SetBodyText(LPCSTR pszText)
{
    if (!m_pMessage) {
        GWReportError(kInvalidMessageInterface);
        return FALSE;
    }
    if (!FetchText(m_pMessageTextObject, &IGWMessage::get_BodyText, TRUE))
        return FALSE;
    m_strMessageText = pszText;
    m_pMessageTextObject->SetText(pszText);
    return TRUE;
}

// The collection is fetched once and then reused until Release, so repeated field lookups do not
// ask the item for it again.
BOOL CGWMessage::GetFields()
{
    if (m_pFields)
        return TRUE;
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pMessage, &IGWMessage::get_Fields, pObject)) {
        GWReportError(kNoFieldsObject);
        return FALSE;
    }
    m_pFields = new CGWFields;
    return GWFillChild(m_pFields, m_pSession, pObject, TRUE);
}

// TRUE means that the search was made, not that a field was found. Callers set *ppField to NULL
// beforehand, test it afterwards and delete the field they receive.
BOOL CGWMessage::FindField(CGWField** ppField, LPCSTR pszName, long nFieldType)
{
    if (!ppField || !GetFields())
        return FALSE;
    m_pFields->Find(ppField, pszName, nFieldType);
    return TRUE;
}

// An empty result can mean a failed lookup, a missing field or an empty value; the caller cannot
// tell them apart.
CString CGWMessage::GetFieldValue(LPCSTR pszName)
{
    CString strValue;
    CGWField* pField = NULL;
    if (!FindField(&pField, pszName, kFieldType) || !pField)
        return strValue;
    pField->GetValue();
    strValue = pField->m_strValueText;
    delete pField;
    return strValue;
}

// Overwrites the field if it exists and adds it otherwise. The not-found test concerns the last
// GroupWise call, so it has to follow the lookup with no other call between them.
BOOL CGWMessage::SetFieldValue(LPCSTR pszName, LPCSTR pszValue)
{
    CGWField* pField = NULL;
    if (!FindField(&pField, pszName, kFieldType))
        return FALSE;
    if (pField) {
        BOOL bOk = pField->SetValue(pszValue, TRUE);
        delete pField;
        return bOk;
    }
    // Only a field that GroupWise reported missing is added; another failure adds nothing.
    if (!GWLastCallNotFound())
        return FALSE;
    // The wrapper serves just this call: the value is stored through Add, and the wrapper is
    // deleted whatever Add returns.
    pField = new CGWField;
    BOOL bOk = m_pFields->Add(&pField, pszName, kFieldType, pszValue);
    delete pField;
    return bOk;
}

// Unlike GetFields, this asks the item for its recipients on each call and refills the wrapper it
// already has.
BOOL CGWMessage::GetRecipients()
{
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pMessage, &IGWMessage::get_Recipients, pObject))
        return FALSE;
    if (!m_pRecipients)
        m_pRecipients = new CGWRecipients;
    return GWFillChild(m_pRecipients, m_pSession, pObject, TRUE);
}

BOOL CGWMessage::PutStringSlot18(LPCSTR pszText)
{
    if (!GWPutText(m_pMessage, &IGWMessage::put_Text17, pszText))
        return FALSE;
    m_strSecondText = pszText;
    return TRUE;
}

void CGWMessage::GetBoolSlot19()
{
    GWGetBool(m_pMessage, &IGWMessage::get_Flag19, m_bFlag19);
}

void CGWMessage::GetBoolSlot31()
{
    GWGetBool(m_pMessage, &IGWMessage::get_Flag31, m_bFlag31);
}

// Deletes the GroupWise item, not this wrapper, which holds its interfaces and cached values until
// Release.
BOOL CGWMessage::InvokeSlot50()
{
    return GWInvoke(m_pMessage, &IGWMessage::Delete);
}

// Each call invokes Send on the item, so this is no mere getter. The object returned by an earlier
// call is released first, because the pointer to it is about to be overwritten.
BOOL CGWMessage::GetSlot55()
{
    GWReleaseInterface(m_pSlot55);
    return GWGetObject(m_pMessage, &IGWMessage::Send, m_pSlot55);
}

BOOL CGWMessage::GetLongSlot6()
{
    return GWGetLong(m_pMessage, &IGWMessage::get_Long6, m_nSlot6);
}

BOOL CGWMessage::GetLongSlot22()
{
    return GWGetLong(m_pMessage, &IGWMessage::get_Long22, m_nSlot22);
}

BOOL CGWMessage::GetLongSlot24()
{
    return GWGetLong(m_pMessage, &IGWMessage::get_Long24, m_nSlot24);
}

BOOL CGWMessage::GetLongSlot29()
{
    return GWGetLong(m_pMessage, &IGWMessage::get_Long29, m_nSlot29);
}

BOOL CGWMessage::GetLongSlot35()
{
    return GWGetLong(m_pMessage, &IGWMessage::get_Long35, m_nSlot35);
}

BOOL CGWMessage::GetLongSlot38()
{
    return GWGetLong(m_pMessage, &IGWMessage::get_Long38, m_nSlot38);
}

// The number in a Put method's name is one above that of the property it writes and the member it
// updates: PutLongSlot23 writes Long22 and then sets m_nSlot22.
template <class I, class M>
BOOL CGWMessage::PutLong(I* p, M method, long n, long& nMember)
{
    if (!GWPutLong(p, method, n))
        return FALSE;
    nMember = n;
    return TRUE;
}

BOOL CGWMessage::PutLongSlot23(long n)
{
    return PutLong(m_pMessage, &IGWMessage::put_Long22, n, m_nSlot22);
}

BOOL CGWMessage::PutLongSlot25(long n)
{
    return PutLong(m_pMessage, &IGWMessage::put_Long24, n, m_nSlot24);
}

BOOL CGWMessage::PutLongSlot30(long n)
{
    return PutLong(m_pMessage, &IGWMessage::put_Long29, n, m_nSlot29);
}

BOOL CGWMessage::PutLongSlot36(long n)
{
    return PutLong(m_pMessage, &IGWMessage::put_Long35, n, m_nSlot35);
}

BOOL CGWMessage::PutLongSlot39(long n)
{
    return PutLong(m_pMessage, &IGWMessage::put_Long38, n, m_nSlot38);
}

// The member is reduced to TRUE or FALSE, so an argument of 5 is cached as 1 and comparisons with
// TRUE hold.
template <class I, class M>
BOOL CGWMessage::PutBool(I* p, M method, BOOL b, BOOL& bMember)
{
    if (!GWPutBool(p, method, b))
        return FALSE;
    bMember = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CGWMessage::PutBoolSlot27(BOOL b)
{
    return PutBool(m_pMessage, &IGWMessage::put_Flag26, b, m_bFlag26);
}

BOOL CGWMessage::PutBoolSlot32(BOOL b)
{
    return PutBool(m_pMessage, &IGWMessage::put_Flag31, b, m_bFlag31);
}

// This flag belongs to Message3, which QueryMessage3 obtains for API majors 2 to 4.
BOOL CGWMessage::PutBoolSlot58(BOOL b)
{
    return PutBool(m_pMessage3, &IGWMessage3::put_Flag57, b, m_bFlag57);
}

// Builds the child anew on each call. A pointer taken earlier from m_pEnclosingFolders is invalid
// afterwards, even if the call fails.
BOOL CGWMessage::GetEnclosingFolders()
{
    IUnknown* pObject = NULL;
    GWDelete(m_pEnclosingFolders);
    if (GWGetObject(m_pMessage, &IGWMessage::get_EnclosingFolders, pObject)) {
        m_pEnclosingFolders = new CGWFolders;
        if (GWFillWrapper(m_pEnclosingFolders, m_pSession, pObject, TRUE))
            return TRUE;
        GWDelete(m_pEnclosingFolders);
    }
    GWReportError(kNoEnclosingFolders);
    return FALSE;
}

// Works like GetEnclosingFolders, except that a missing sender returns FALSE without an error
// report. FALSE alone therefore does not mean that something went wrong.
BOOL CGWMessage::GetSender()
{
    IUnknown* pObject = NULL;
    GWDelete(m_pSender);
    if (GWGetObject(m_pMessage, &IGWMessage::get_Sender, pObject)) {
        m_pSender = new CGWAddress;
        if (GWFillWrapper(m_pSender, m_pSession, pObject, TRUE))
            return TRUE;
        GWDelete(m_pSender);
    }
    else if (GWLastCallNotFound())
        return FALSE; // an item without a sender: nothing to tell
    GWReportError(kNoSenderAddress);
    return FALSE;
}

// Commits through the newer interface when the message has one, otherwise through the base
// interface.
BOOL CGWMessage::InvokeSlot52()
{
    return GWInvoke(m_pMessage3 ? m_pMessage3 : m_pMessage, &IGWMessage::Commit);
}

BOOL CGWMessage::InvokeSlot54()
{
    return GWInvoke(m_pMessage, &IGWMessage::Invoke54);
}

// For a note or phone child this runs twice on destruction: its own Release calls it, and then
// ~CGWMessage does. Each step must therefore accept members that are already cleared. Dates,
// flags, m_nKind, m_nItemType and m_nListIndex keep their values, unlike the strings and pointers.
void CGWMessage::Release()
{
    GWReleaseInterface(m_pSource);
    GWReleaseInterface(m_pSlot55);
    GWDelete(m_pAppointment);
    GWDelete(m_pNote);
    GWDelete(m_pTask);
    GWDelete(m_pPhone);
    GWDelete(m_pDocumentReference);
    GWDelete(m_pFields);
    GWDelete(m_pRecipients);
    GWDelete(m_pSubjectText);
    GWDelete(m_pMessageTextObject);
    GWDelete(m_pEnclosingFolders);
    GWDelete(m_pSender);
    GWReleaseInterface(m_pMessage);
    GWReleaseInterface(m_pMessage3);
    m_pSession = NULL;
    m_strMessageID.Empty();
    m_strSecondText.Empty();
    m_strSubject.Empty();
    m_strMessageText.Empty();
    m_strClassName.Empty();
}
