/*
 * Wraps the GroupWise account interface and hands out its folders, trash, address books, filters,
 * messages and queries as wrappers. Attach takes the COM interfaces from a source object; Init
 * then stores the session, which the wrappers filled later receive, and reads the root folder, the
 * owner and the basic properties. FetchChild does the shared work of making a child wrapper and
 * filling it from a property of the account. The account owns its child wrappers and deletes them
 * in Release, while GetMessage and CreateQuery fill wrappers that belong to the caller.
 */
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWAddressBooks.h"
#include "GWAllMessages.h"
#include "GWFilters.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWMessage.h"
#include "GWQuery.h"
#include "GWSession.h"
#include "GWTrash.h"

static const char kInvalidApplicationInterface[] = "Error: Invalid application interface";
static const char kInvalidAccountInterface[] = "Error: Invalid Account interface";
static const char kInvalidMessageObject[] = "Error: Invalid Message object";
static const char kInvalidMessageID[] = "Error: Invalid message id";
static const char kInvalidQueryObject[] = "Error: Invalid Query object";
static const char kNoAllMessages[] = "Error: Unable to create new AllMessages object";
static const char kContactListFolder[] = "Contact List";

// Every pointer starts as null because the getters create a child only when its pointer is null,
// and the destructor runs Release even on an account that was never attached.
CGWAccount::CGWAccount()
    : m_pRootFolder(NULL), m_pOwnerAddress(NULL), m_dwTcpIpPort(0), m_bFirstFlag(FALSE), m_bSecondFlag(FALSE),
      m_pAddressBooks(NULL), m_pFolders(NULL), m_pAllMessages(NULL), m_pFilters(NULL), m_pTrash(NULL),
      m_pCalendar(NULL), m_pCabinet(NULL), m_pMailbox(NULL), m_pWorkFolder(NULL), m_pContactListFolder(NULL),
      m_pAccountInterface(NULL), m_pAccountInterface3(NULL), m_iid(IID_IGWAccount), m_pSession(NULL), m_pSource(NULL)
{
}

// Only major version 4 looks at the minor number: 4.0 gives IID_IGWAccount3, 4.1 gives
// IID_IGWAccount4.
const IID* CGWAccount::NewerInterfaceFor(long nMajor, long nMinor)
{
    if (nMajor == 2 || nMajor == 3)
        return &IID_IGWAccount2;
    if (nMajor == 4)
        return nMinor > 0 ? &IID_IGWAccount4 : &IID_IGWAccount3;
    return NULL;
}

BOOL CGWAccount::Attach(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver)
{
    if (!GWQueryOnce(pSource, IID_IGWAccount, m_pAccountInterface))
        return FALSE;
    // A newer interface that is already held ends a repeated Attach here, before the source would
    // be kept again.
    if (m_pAccountInterface3)
        return TRUE;
    // Without a session the version is unknown, and the base interface alone is enough.
    const IID* pNewer = pSession ? NewerInterfaceFor(pSession->m_nAPIMajor, pSession->m_nAPIMinor) : NULL;
    // When a newer interface is due but cannot be had, Attach fails although the base interface is
    // already held; Release gives that one back.
    if (pNewer && !GWQueryNewer(pSource, *pNewer, m_pAccountInterface3, m_iid))
        return FALSE;
    // With bHandOver the source is not kept here; otherwise m_pSource holds it until Release.
    if (!bHandOver)
        GWKeepInterface(m_pSource, pSource);
    return TRUE;
}

BOOL CGWAccount::Init(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pAccountInterface, kInvalidAccountInterface, kInvalidApplicationInterface))
        return FALSE;
    m_pSession = pSession;
    // A second Init fills the existing wrapper again, so pointers to it stay good.
    if (!m_pRootFolder)
        m_pRootFolder = new CGWFolder;
    IUnknown* pObject = NULL;
    // A root folder that cannot be fetched does not stop Init and leaves the wrapper unfilled;
    // only one that was fetched but cannot be filled does. The owner below follows the same rule.
    if (GWGetObject(m_pAccountInterface, &IGWAccount::get_RootFolder, pObject) &&
        !GWFillWrapper(m_pRootFolder, m_pSession, pObject))
        return FALSE;
    if (!m_pOwnerAddress)
        m_pOwnerAddress = new CGWAddress;
    if (GWGetObject(m_pAccountInterface, &IGWAccount::get_Owner, pObject) &&
        !GWFillWrapper(m_pOwnerAddress, m_pSession, pObject, TRUE))
        return FALSE;
    GWGetText(m_pAccountInterface, &IGWAccount::get_PathToPostOffice, m_strPostOfficePath);
    GWGetText(m_pAccountInterface, &IGWAccount::get_TCPIPAddress, m_strTcpIpAddress);
    // The port is read into a local, so a failed call leaves m_dwTcpIpPort as it was.
    ULONG nPort = 0;
    if (SUCCEEDED(GWNoteResult(m_pAccountInterface->get_TCPIPPort(&nPort))))
        m_dwTcpIpPort = nPort;
    GWGetBool(m_pAccountInterface, &IGWAccount::get_Flag23, m_bFirstFlag);
    GWGetBool(m_pAccountInterface, &IGWAccount::get_Flag24, m_bSecondFlag);
    return TRUE;
}

void CGWAccount::Refresh()
{
    // Of the child wrappers only the trash is refreshed along with the account.
    if (m_pTrash)
        m_pTrash->Refresh();
    GWInvoke(m_pAccountInterface, &IGWAccount::Refresh);
}

// Fetches an object of the account into a child wrapper, made when missing. An existing
// child keeps its interfaces and is attached again.
template <class T>
BOOL CGWAccount::FetchChild(T*& pChild, ObjectGetter getter, BOOL bHandOver, BOOL bDeleteOnFailure)
{
    if (!pChild)
        pChild = new T;
    IUnknown* pObject = NULL;
    // pChild can be set even though this failed, so callers must go by the result and not by the
    // pointer.
    if (GWGetObject(m_pAccountInterface, getter, pObject) && GWFillWrapper(pChild, m_pSession, pObject, bHandOver))
        return TRUE;
    // This also deletes a child left from an earlier successful call, so no copy of its pointer
    // may be used after a failure.
    if (bDeleteOnFailure)
        GWDelete(pChild);
    return FALSE;
}

BOOL CGWAccount::GetCalendar()
{
    // A failed fetch leaves m_pCalendar in place; the mailbox and the work folder are deleted in
    // that case.
    return FetchChild(m_pCalendar, &IGWAccount::get_Calendar, FALSE, FALSE);
}

BOOL CGWAccount::GetCabinet()
{
    return FetchChild(m_pCabinet, &IGWAccount::get_Cabinet, FALSE, FALSE);
}

BOOL CGWAccount::GetMailbox()
{
    return FetchChild(m_pMailbox, &IGWAccount::get_MailBox, FALSE, TRUE);
}

BOOL CGWAccount::GetWorkFolder()
{
    return FetchChild(m_pWorkFolder, &IGWAccount::get_WorkFolder, FALSE, TRUE);
}

BOOL CGWAccount::GetTrash()
{
    // An existing trash wrapper is refreshed before it is attached again.
    if (m_pTrash)
        m_pTrash->Refresh();
    return FetchChild(m_pTrash, &IGWAccount::get_Trash, TRUE, FALSE);
}

BOOL CGWAccount::GetAddressBooks()
{
    // Checked here so that a missing interface is reported with the account's own message.
    if (!m_pAccountInterface) {
        GWReportError(kInvalidAccountInterface);
        return FALSE;
    }
    return FetchChild(m_pAddressBooks, &IGWAccount::get_AddressBooks, TRUE, TRUE);
}

BOOL CGWAccount::GetFolders()
{
    // Fetched once. Later calls return FALSE while m_pFolders stays set, so FALSE does not mean
    // that there is no collection.
    if (m_pFolders)
        return FALSE;
    return FetchChild(m_pFolders, &IGWAccount::get_Folders, TRUE, FALSE);
}

BOOL CGWAccount::GetFilters()
{
    // The wrapper stays, but its old collection is given back before it is filled with the fresh
    // one.
    if (m_pFilters)
        GWReleaseInterface(m_pFilters->m_pFilters);
    return FetchChild(m_pFilters, &IGWAccount::get_Filters, TRUE, TRUE);
}

BOOL CGWAccount::GetContactListFolder(BOOL bCreate)
{
    if (!m_pContactListFolder)
        m_pContactListFolder = new CGWFolder;
    // The result is ignored on purpose: it is FALSE when the collection was already there, so
    // m_pFolders is tested instead.
    GetFolders();
    if (m_pFolders && m_pFolders->ItemByName(this, kContactListFolder, &m_pContactListFolder, bCreate, FALSE))
        return TRUE;
    // After a failed lookup the wrapper goes, so an unfilled contact folder is not left behind.
    GWDelete(m_pContactListFolder);
    return FALSE;
}

BOOL CGWAccount::GetMessage(LPCSTR pszMessageID, CGWMessage** ppMessage)
{
    // The wrapper must exist already; none is created here.
    if (!ppMessage || !*ppMessage) {
        GWReportError(kInvalidMessageObject);
        return FALSE;
    }
    if (!m_pAccountInterface) {
        GWReportError(kInvalidAccountInterface);
        return FALSE;
    }
    if (!pszMessageID || !*pszMessageID) {
        GWReportError(kInvalidMessageID);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    BSTR bstrID = StringToBstr(pszMessageID);
    BOOL bOk = GWTakeObject(m_pAccountInterface->GetMessage(bstrID, &pObject), pObject);
    // The id string is freed before the result is looked at, so success and failure both pass
    // here.
    SysFreeString(bstrID);
    if (!bOk)
        return FALSE;
    bOk = (*ppMessage)->QueryMessage3(m_pSession, pObject, FALSE);
    // QueryMessage3 is called directly and not through GWFillWrapper, so the reference from the
    // lookup is given back here whatever the outcome.
    pObject->Release();
    return bOk;
}

BOOL CGWAccount::GetAllMessages()
{
    // Each call starts with a new wrapper, so a pointer copied from m_pAllMessages before is no
    // longer usable.
    GWDelete(m_pAllMessages);
    m_pAllMessages = new CGWAllMessages;
    IUnknown* pObject = NULL;
    // An account that gives no such object still returns TRUE, with an empty wrapper in
    // m_pAllMessages. FALSE is kept for an object that cannot be filled in.
    if (!GWGetObject(m_pAccountInterface, &IGWAccount::get_AllMessages, pObject))
        return TRUE;
    if (!GWFillWrapper(m_pAllMessages, m_pSession, pObject, TRUE)) {
        GWReportError(kNoAllMessages);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWAccount::CreateQuery(CGWQuery** ppQuery)
{
    if (!m_pAccountInterface) {
        GWReportError(kInvalidAccountInterface);
        return FALSE;
    }
    // As with GetMessage, the caller supplies the query wrapper and goes on owning it.
    if (!ppQuery || !*ppQuery) {
        GWReportError(kInvalidQueryObject);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pAccountInterface, &IGWAccount::CreateQuery, pObject))
        return FALSE;
    return GWFillWrapper(*ppQuery, m_pSession, pObject, TRUE);
}

void CGWAccount::Release()
{
    // The children go first, while the account's interfaces and session are still there.
    GWDelete(m_pRootFolder);
    GWDelete(m_pOwnerAddress);
    GWDelete(m_pAddressBooks);
    GWDelete(m_pFolders);
    GWDelete(m_pAllMessages);
    GWDelete(m_pFilters);
    GWDelete(m_pTrash);
    GWDelete(m_pCalendar);
    GWDelete(m_pCabinet);
    GWDelete(m_pMailbox);
    GWDelete(m_pWorkFolder);
    GWDelete(m_pContactListFolder);
    GWReleaseInterface(m_pAccountInterface);
    GWReleaseInterface(m_pAccountInterface3);
    GWReleaseInterface(m_pSource);
    // Back to the base id, as in the constructor, so a later Attach starts from the same state.
    m_iid = IID_IGWAccount;
    m_pSession = NULL;
    m_strPostOfficePath.Empty();
    m_strTcpIpAddress.Empty();
}
