#pragma once
// Paths and folders: the module's own file, path splitting (drive and \\server\share
// paths), existence tests, folder creation, the current folder and library loading.
#include <afx.h>
#include <afxdisp.h>

// The module (deliverable or test program) this code is linked into.
HMODULE GetOwnModuleHandle();
CString GetCurrentFolder();
// Full path of the module this code is linked into, not that of the host program.
CString GetModulePath();
CString GetModuleFolder(BOOL bTrailingBackslash);
CString GetFolderOfPath(LPCSTR pszPath, BOOL bTrailingBackslash);
// Splits like the run-time's path splitting; any out pointer may be null.
CString SplitPath(LPCSTR pszPath, CString* pstrDrive, CString* pstrFolder, CString* pstrName,
                  CString* pstrExtension, BOOL bFullPath);
CString MakeFullPath(const CString& strPath);
CString GetPathRoot(const CString& strPath, BOOL bFullPath);
CString GetUncShareName(LPCSTR pszPath);
BOOL PathExists(const CString& strPath, BOOL bFolderOnly = FALSE);
BOOL DriveReady(const CString& strPath);
BOOL CreateFolder(LPCSTR pszPath, BOOL bShowError);
BOOL EnsureFolder(const CString& strPath, BOOL bAsk, BOOL bCreate);
BOOL CreateFolderTree(const CString& strPath, BOOL bAsk, BOOL bCreate);
BOOL SetCurrentFolder(LPCSTR pszPath, BOOL bShowError);
BOOL GetFileModifiedTime(LPCSTR pszPath, COleDateTime& dtModified);
// Null after showing the system's error text; bQuiet: no box, the last error is kept
// for the caller.
HMODULE LoadDll(const CString& strPath, BOOL bQuiet = FALSE);
