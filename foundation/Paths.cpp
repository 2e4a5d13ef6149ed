/*
 * Builds, splits and tests paths by text work on CString, and goes to the Win32 ANSI calls only
 * where the disk or a module has to answer. SplitPath and GetPathRoot are the base: full paths,
 * roots, existence tests and folder creation are worked out from the parts they return. A root is
 * either a drive such as C: or a share such as \\srv\share, and roots are tested with DriveReady
 * instead of a file search. Results come back as values, with an empty string or FALSE for
 * failure, and message boxes appear only where a flag allows them.
 */
#include "Paths.h"

#include <vector>

#include "AppServices.h"
#include "TextHelpers.h"

namespace
{
const char kErrCreateFolder[] = "Error: Unable to create directory:\n\n";
const char kAskCreateFolder1[] = "Directory ";
const char kAskCreateFolder2[] = " does not exist.  Do you want to create the directory?";
const char kErrChangeFolder[] = "Error: Unable to change to folder:\n\n";
const char kUncPrefix[] = "\\\\";
const int kMaxFolderPath = 260;

BOOL IsUncPath(const CString& strPath)
{
    return strPath.Left(2) == kUncPrefix;
}

BOOL IsPathRoot(const CString& strPath)
{
    return strPath.CompareNoCase(AddBackslash(GetPathRoot(strPath, FALSE))) == 0;
}

void InfoMessage(const CString& strText, UINT nType = MB_OK)
{
    AppMessageBox(strText, nType | MB_ICONINFORMATION, NULL, CString());
}
}

HMODULE GetOwnModuleHandle()
{
    // The address of this static lies inside the image it is linked into, which is how the system
    // finds the right module even when a DLL runs in another program.
    static const char s_cAnchor = 0;
    HMODULE hModule = NULL;
    // The reference count is left alone, so callers must not free the handle.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &s_cAnchor, &hModule);
    return hModule;
}

CString GetCurrentFolder()
{
    std::vector<char> buffer(MAX_PATH + 1);
    DWORD dwLength = GetCurrentDirectoryA((DWORD)buffer.size(), buffer.data());
    // When the buffer is too small the call returns the size needed, otherwise the length without
    // the closing NUL, so a result below the buffer size means success.
    if (dwLength >= buffer.size())
    {
        buffer.resize(dwLength + 1);
        dwLength = GetCurrentDirectoryA((DWORD)buffer.size(), buffer.data());
    }
    return dwLength ? CString(buffer.data()) : CString();
}

CString GetModulePath()
{
    HMODULE hModule = GetOwnModuleHandle();
    // A path that does not fit is cut off and the returned length equals the buffer size. The
    // buffer therefore doubles, 261, 522, 1044, until the length is strictly smaller.
    for (DWORD dwSize = MAX_PATH + 1;; dwSize *= 2)
    {
        std::vector<char> buffer(dwSize);
        DWORD dwLength = GetModuleFileNameA(hModule, buffer.data(), dwSize);
        if (dwLength == 0)
            return CString();
        if (dwLength < dwSize)
            return CString(buffer.data());
    }
}

CString GetModuleFolder(BOOL bTrailingBackslash)
{
    return GetFolderOfPath(GetModulePath(), bTrailingBackslash);
}

CString GetFolderOfPath(LPCSTR pszPath, BOOL bTrailingBackslash)
{
    if (!pszPath)
        return CString();
    CString strDrive, strFolder;
    SplitPath(pszPath, &strDrive, &strFolder, NULL, NULL, TRUE);
    CString strResult = strDrive + strFolder;
    return bTrailingBackslash ? AddBackslash(strResult) : RemoveBackslash(strResult);
}

// C:\dir\a.tar.gz splits into C:, \dir\, a.tar and .gz. The folder keeps its closing slash and the
// extension its dot, so the four parts joined give the split path again. The return value is the
// path as passed in, even when bFullPath made the parts come from the completed one.
CString SplitPath(LPCSTR pszPath, CString* pstrDrive, CString* pstrFolder, CString* pstrName,
                  CString* pstrExtension, BOOL bFullPath)
{
    CString strPath = pszPath ? pszPath : "";
    CString strSplit = bFullPath ? MakeFullPath(strPath) : strPath;

    CString strDrive;
    if (strSplit.GetLength() >= 2 && strSplit[1] == ':')
    {
        strDrive = strSplit.Left(2);
        strSplit = strSplit.Mid(2);
    }
    // Both slash kinds separate folders. With no slash nSlash stays -1, which makes the folder
    // empty and the whole rest the file name.
    int nSlash = -1;
    for (int i = 0; i < strSplit.GetLength(); ++i)
        if (strSplit[i] == '\\' || strSplit[i] == '/')
            nSlash = i;
    CString strFolder = strSplit.Left(nSlash + 1);
    CString strFile = strSplit.Mid(nSlash + 1);
    // The dot is looked for in the file part only, so a dot in a folder name never starts an
    // extension.
    int nDot = strFile.ReverseFind('.');
    CString strName = nDot < 0 ? strFile : strFile.Left(nDot);
    CString strExtension = nDot < 0 ? CString() : strFile.Mid(nDot);

    if (pstrDrive)
        *pstrDrive = strDrive;
    if (pstrFolder)
        *pstrFolder = strFolder;
    if (pstrName)
        *pstrName = strName;
    if (pstrExtension)
        *pstrExtension = strExtension;
    return strPath;
}

// Puts the current folder in front of a path that has neither drive nor server. Nothing is
// normalised: dots stay in the text, and a path with a drive comes back unchanged.
CString MakeFullPath(const CString& strPath)
{
    if (strPath.IsEmpty())
        return strPath;
    CString strDrive, strFolder;
    // FALSE is essential here, because SplitPath with TRUE calls this method and the two would
    // recurse without end.
    SplitPath(strPath, &strDrive, &strFolder, NULL, NULL, FALSE);
    // For \\srv\share the folder part is \\srv\, which is longer than the two leading backslashes
    // and so counts as a network path.
    BOOL bNetwork = strFolder.GetLength() > 2 && IsUncPath(strFolder);
    if (strDrive.IsEmpty() && !bNetwork)
        return AddBackslash(GetCurrentFolder()) + strPath;
    return strPath;
}

// A drive root comes back in upper case and without a backslash, so callers add one. bFullPath
// lets a relative path take the drive of the current folder; without it such a path has an empty
// root.
CString GetPathRoot(const CString& strPath, BOOL bFullPath)
{
    if (strPath.IsEmpty())
        return CString();
    if (strPath[0] != '\\')
    {
        CString strUpper = strPath;
        strUpper.MakeUpper();
        CString strDrive;
        SplitPath(strUpper, &strDrive, NULL, NULL, NULL, bFullPath);
        return strDrive;
    }
    CString strServer = ExtractBetween(strPath, kUncPrefix, "\\");
    return CString(kUncPrefix) + AddBackslash(strServer) + GetUncShareName(strPath);
}

CString GetUncShareName(LPCSTR pszPath)
{
    if (!pszPath)
        return CString();
    CString strPath = pszPath;
    if (!IsUncPath(strPath))
        return CString();
    CString strServer = ExtractBetween(strPath, kUncPrefix, "\\");
    int nEnd = 0;
    // The 3 covers the two leading backslashes and the one after the server: in \\srv\share the
    // share starts at index 3 + 3 = 6.
    return TextBetween(strPath, CString(), "\\", strServer.GetLength() + 3, &nEnd);
}

// Files and folders both count unless bFolderOnly is set. The search call accepts wildcards, so a
// pattern exists when something matches it, and bFolderOnly then judges the first match alone.
BOOL PathExists(const CString& strPath, BOOL bFolderOnly)
{
    CString strTest = ReplaceText("\"", CString(), strPath);
    if (strTest.IsEmpty())
        return FALSE;
    // FindFirstFileA fails on a path ending in a backslash and cannot find a root folder, so a
    // root is answered by its volume and other paths lose the backslash.
    if (strTest[strTest.GetLength() - 1] == '\\')
    {
        if (IsPathRoot(strTest))
            return DriveReady(strTest) ? TRUE : FALSE;
        strTest = strTest.Left(strTest.GetLength() - 1);
    }
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA(strTest, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(hFind);
    if (bFolderOnly && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    return TRUE;
}

BOOL DriveReady(const CString& strPath)
{
    // GetVolumeInformationA needs the root with its closing backslash.
    CString strRoot = AddBackslash(GetPathRoot(strPath, FALSE));
    char szVolume[100] = "", szFileSystem[100] = "";
    DWORD dwMaxComponent = 0, dwFlags = 0;
    // Without this mode an empty removable drive would bring up a system box. The mode belongs to
    // the whole process, so the old one is put back right after the call.
    UINT nOldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BOOL bReady = GetVolumeInformationA(strRoot, szVolume, sizeof(szVolume), NULL,
                                        &dwMaxComponent, &dwFlags, szFileSystem,
                                        sizeof(szFileSystem));
    SetErrorMode(nOldMode);
    return bReady;
}

// Makes the last level only; the parents must exist. A folder that is already there counts as a
// failure, so callers test first. A null or overlong path is refused without a message, whatever
// bShowError says.
BOOL CreateFolder(LPCSTR pszPath, BOOL bShowError)
{
    if (!pszPath || lstrlenA(pszPath) > kMaxFolderPath)
        return FALSE;
    if (CreateDirectoryA(pszPath, NULL))
        return TRUE;
    if (bShowError)
        InfoMessage(CString(kErrCreateFolder) + pszPath);
    return FALSE;
}

BOOL EnsureFolder(const CString& strPath, BOOL bAsk, BOOL bCreate)
{
    CString strFolder = RemoveBackslash(strPath);
    // A backslash still present after RemoveBackslash may mark a root, which cannot be created,
    // only be ready or not.
    if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] == '\\' &&
        IsPathRoot(strFolder))
        return DriveReady(strFolder) ? TRUE : FALSE;
    if (PathExists(strFolder, TRUE))
        return TRUE;
    // The folder test has failed by now, so anything found here is a file that occupies the name
    // and rules out creation.
    if (PathExists(strFolder, FALSE) || !bCreate)
        return FALSE;
    if (bAsk)
    {
        CString strQuestion =
            CString(kAskCreateFolder1) + MakeFullPath(strFolder) + kAskCreateFolder2;
        if (AppMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION, NULL, CString()) != IDYES)
            return FALSE;
        // Only a user who agreed to the creation is told when it fails; the path without a
        // question stays silent.
        return CreateFolder(strFolder, TRUE);
    }
    return CreateFolder(strFolder, FALSE);
}

BOOL CreateFolderTree(const CString& strPath, BOOL bAsk, BOOL bCreate)
{
    CString strRoot = AddBackslash(GetPathRoot(strPath, TRUE));
    CString strRest = strPath.Mid(strRoot.GetLength());
    if (strRest.IsEmpty())
        return DriveReady(strRoot) ? TRUE : FALSE;
    for (int i = 0; i < strRest.GetLength(); ++i)
        if (strRest[i] == '\\')
            EnsureFolder(strRoot + strRest.Left(i), FALSE, bCreate);
    return EnsureFolder(strRoot + strRest, bAsk, bCreate);
}

// Changes the current folder of the whole process, and with it the meaning of relative paths in
// MakeFullPath. Null is treated as an empty path.
BOOL SetCurrentFolder(LPCSTR pszPath, BOOL bShowError)
{
    CString strFolder = RemoveBackslash(CString(pszPath ? pszPath : ""));
    if (SetCurrentDirectoryA(strFolder))
        return TRUE;
    if (bShowError)
        InfoMessage(CString(kErrChangeFolder) + strFolder);
    return FALSE;
}

// Gives the last write time in local time, to the second. dtModified is left untouched when FALSE
// is returned.
BOOL GetFileModifiedTime(LPCSTR pszPath, COleDateTime& dtModified)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!pszPath || !GetFileAttributesExA(pszPath, GetFileExInfoStandard, &data))
        return FALSE;
    FILETIME ftLocal;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &ftLocal) ||
        !FileTimeToSystemTime(&ftLocal, &st))
        return FALSE;
    dtModified.SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return TRUE;
}

HMODULE LoadDll(const CString& strPath, BOOL bQuiet)
{
    HMODULE hModule = LoadLibraryA(strPath);
    // The error text is fetched first, before another call can replace the last error set by
    // LoadLibraryA.
    if (!hModule && !bQuiet)
        InfoMessage(GetLastErrorText());
    return hModule;
}
