#pragma once
// A collection of folders: the account's top-level folders, a folder's sub-folders, or
// the folders that hold a message.
#include "GWCall.h"

class CGWSession;
class CGWAccount;
class CGWFolder;

class CGWFolders
{
public:
    CGWFolders();
    ~CGWFolders() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Item(long nIndex, CGWFolder** ppFolder);
    BOOL ItemByName(CGWAccount* pAccount, LPCSTR pszName, CGWFolder** ppFolder, BOOL bCreate, BOOL bReset);
    BOOL ItemByFolderID(LPCSTR pszFolderID, CGWFolder** ppFolder);
    BOOL Add(CString strName, CGWFolder** ppFolder, BOOL bReset);
    void Release();

    long m_nCount;
    IGWFolders* m_pFolders;
    IID m_iid;
    CGWSession* m_pSession;

private:
    BOOL CheckItemArgs(CGWFolder** ppFolder);
    BOOL FillFolder(CGWFolder* pFolder, IUnknown* pObject);
};
