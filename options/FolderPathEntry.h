#pragma once
// One folder chosen on the Folders page: its name, its path below the account's root
// folder and its GroupWise folder identifier.
#include <afx.h>

struct FolderPathEntry
{
    FolderPathEntry(const CString& strPath, const CString& strFolderID, const CString& strName)
        : m_strName(strName), m_strPath(strPath), m_strFolderID(strFolderID)
    {
    }

    CString m_strName;
    CString m_strPath;
    CString m_strFolderID;
};
