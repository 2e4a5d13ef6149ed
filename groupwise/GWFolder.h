#pragma once
// One GroupWise folder, with its sub-folders, messages and parent.
#include "GWCall.h"

class CGWSession;
class CGWAccount;
class CGWFolders;
class CGWMessages;

class CGWFolder
{
public:
    CGWFolder();
    ~CGWFolder() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetSubFolders();
    void RefreshSubFolders();
    BOOL GetMessages();
    BOOL GetParent(CGWAccount* pAccount);
    CString GetPath(CGWAccount* pAccount);
    void Reset();
    void Release();

    // The folder type whose name is replaced by the account root folder's name in paths.
    enum { eFolderTypeRootAlias = 2 };

    CString m_strFolderID;
    CString m_strName;
    long m_nFolderType;
    long m_nFolderSubType;
    BOOL m_bFlag23;
    CGWFolders* m_pSubFolders;
    CGWMessages* m_pMessages;
    CGWFolder* m_pParent;
    CString m_strPath;
    long m_nMappedChildren; // never changed by the layer; free for counting sub-folders
    long m_nDepth;          // ancestor levels counted by GetPath
    BOOL m_bAncestorInMap;  // free for the client library
    IGWFolder* m_pFolder;
    IGWFolder3* m_pFolder3;
    IID m_iid;
    CGWSession* m_pSession;
    IUnknown* m_pSource;

private:
    void AliasRootName(CGWAccount* pAccount);
};
