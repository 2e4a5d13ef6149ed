/*
 * Declares the wrapper that holds an account's COM interfaces and the child wrappers fetched
 * through them. Attach comes first, then Init, then the getters; Release, also run by the
 * destructor, frees it all. The members are plain owning pointers, so an account must not be
 * copied: both copies would free the same objects.
 */
#pragma once
// The logged-in GroupWise account: the root from which every other wrapper is reached.
#include "GWCall.h"

// Declarations are enough for the pointers below; deleting the objects needs the full types, which
// the source file includes.
class CGWSession;
class CGWFolder;
class CGWFolders;
class CGWAddress;
class CGWAddressBooks;
class CGWAllMessages;
class CGWFilters;
class CGWTrash;
class CGWMessage;
class CGWQuery;

class CGWAccount
{
public:
    CGWAccount();
    ~CGWAccount() { Release(); }

    BOOL Attach(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Init(CGWSession* pSession);
    void Refresh();
    BOOL GetCalendar();
    BOOL GetCabinet();
    BOOL GetMailbox();
    BOOL GetWorkFolder();
    BOOL GetTrash();
    BOOL GetAddressBooks();
    BOOL GetFolders();
    BOOL GetFilters();
    BOOL GetContactListFolder(BOOL bCreate);
    BOOL GetMessage(LPCSTR pszMessageID, CGWMessage** ppMessage);

    // Operations of the client-synchronization library.
    BOOL GetAllMessages();
    BOOL CreateQuery(CGWQuery** ppQuery);

    void Release();

    CGWFolder* m_pRootFolder;
    CGWAddress* m_pOwnerAddress;
    CString m_strPostOfficePath;
    CString m_strTcpIpAddress;
    DWORD m_dwTcpIpPort;
    BOOL m_bFirstFlag;
    BOOL m_bSecondFlag;
    CGWAddressBooks* m_pAddressBooks;
    CGWFolders* m_pFolders;
    CGWAllMessages* m_pAllMessages;
    CGWFilters* m_pFilters;
    CGWTrash* m_pTrash;
    CGWFolder* m_pCalendar;
    CGWFolder* m_pCabinet;
    CGWFolder* m_pMailbox;
    CGWFolder* m_pWorkFolder;
    CGWFolder* m_pContactListFolder;
    IGWAccount* m_pAccountInterface;
    // Holds whichever interface NewerInterfaceFor chose, from IID_IGWAccount2 to IID_IGWAccount4,
    // in spite of its type.
    IGWAccount* m_pAccountInterface3;
    IID m_iid;
    // Borrowed: Release clears the pointer and does not delete the session.
    CGWSession* m_pSession;
    // Set only when Attach was called without bHandOver.
    IUnknown* m_pSource;

    // The newer account interface for an API version; none below 2.0 and above 4.x.
    static const IID* NewerInterfaceFor(long nMajor, long nMinor);

private:
    // The shape shared by the account's object properties, which lets FetchChild serve them all.
    typedef HRESULT (STDMETHODCALLTYPE IGWAccount::*ObjectGetter)(IUnknown**);
    template <class T>
    BOOL FetchChild(T*& pChild, ObjectGetter getter, BOOL bHandOver, BOOL bDeleteOnFailure);
};
