/*
 * Finds, loads and releases the one language library in use and reads strings from it. A code is
 * checked, turned into a file path beside the module and, if that file is missing, replaced by the
 * default. LoadLanguageDll then keeps the handle in g_hLanguageDll and points MFC's resource
 * lookup at it, and FreeLanguageDll undoes both. LoadResString works at any time, using the
 * module's own strings while no library is loaded.
 */
#include "LanguageLibrary.h"

#include <afxwin.h>

#include "AppServices.h"
#include "Paths.h"
#include "Registry.h"
#include "TextHelpers.h"

const char kDefaultLanguageCode[] = "US";

namespace
{
const char kErrPrefix[] = "Error: ";
const char kErrNotFound[] = "Interface Language DLL not found.\n\n";
const char kErrNoLoad[] = "Unable to load Interface Language DLL.\n\n";
const char kDllExtension[] = ".dll";
const char kInstallExeLocation[] = "Exe Location";
const char kInstallPath[] = "Path";
const char kInstallVersion[] = "Version";
const int kMaxLanguageCode = 8;

// Null means that the module's own resources are in use. It changes together with MFC's resource
// handle.
HMODULE g_hLanguageDll = NULL;

void LanguageMessage(LPCSTR pszWhat, const CString& strPath)
{
    CString strText = CString(kErrPrefix) + pszWhat + "\"" + strPath + "\"";
    AppMessageBox(strText, MB_OK | MB_ICONINFORMATION, NULL, CString());
}

BOOL HasFolder(const CString& strPath)
{
    // The colon makes a drive-relative name such as C:x.dll count as having a folder.
    return strPath.Find('\\') >= 0 || strPath.Find('/') >= 0 || strPath.Find(':') >= 0;
}
}

CString CheckLanguageCode(const CString& strCode)
{
    int nLength = strCode.GetLength();
    if (nLength < 1 || nLength > kMaxLanguageCode)
        return kDefaultLanguageCode;
    for (int i = 0; i < nLength; ++i)
    {
        char c = strCode[i];
        // Plain ASCII ranges keep separators and dots out of the file name built from the code:
        // "de" gives "DE", "pt-br" gives "US".
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return kDefaultLanguageCode;
    }
    CString strUpper = strCode;
    strUpper.MakeUpper();
    return strUpper;
}

CString GetLanguageDllPath(LPCSTR pszBase, const CString& strCode)
{
    CString strName = CString(pszBase ? pszBase : "") + CheckLanguageCode(strCode) + kDllExtension;
    // Only the file name is raised, "Lang" and "de" giving LANGDE.DLL; the folder keeps its case.
    strName.MakeUpper();
    return GetModuleFolder(TRUE) + strName;
}

CString ResolveLanguageCode(LPCSTR pszBase, const CString& strCode, BOOL* pbFellBack)
{
    CString strChecked = CheckLanguageCode(strCode);
    // The default code is not looked up on disk, so it comes back without the fallback flag even
    // if its library is absent.
    BOOL bFellBack = strChecked != kDefaultLanguageCode &&
                     !PathExists(GetLanguageDllPath(pszBase, strChecked));
    if (pbFellBack)
        *pbFellBack = bFellBack;
    return bFellBack ? CString(kDefaultLanguageCode) : strChecked;
}

HMODULE LoadLanguageDll(const CString& strPath)
{
    // The old library goes first, so after a failed load the module's own resources are in force.
    FreeLanguageDll();
    CString strFull = HasFolder(strPath) ? strPath : GetModuleFolder(TRUE) + strPath;
    if (!PathExists(strFull))
    {
        LanguageMessage(kErrNotFound, strFull);
        return NULL;
    }
    HMODULE hModule = LoadLibraryExA(strFull, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!hModule)
    {
        LanguageMessage(kErrNoLoad, strFull);
        return NULL;
    }
    g_hLanguageDll = hModule;
    AfxSetResourceHandle(hModule);
    return hModule;
}

BOOL FreeLanguageDll()
{
    if (g_hLanguageDll)
    {
        // MFC must stop using the library before it is unmapped, or its next resource lookup would
        // use a dead handle.
        AfxSetResourceHandle(GetOwnModuleHandle());
        FreeLibrary(g_hLanguageDll);
        g_hLanguageDll = NULL;
    }
    return TRUE;
}

HMODULE GetLanguageDll()
{
    return g_hLanguageDll;
}

CString LoadResString(UINT nId)
{
    HMODULE hSource = g_hLanguageDll ? g_hLanguageDll : GetOwnModuleHandle();
    LPCWSTR pszText = NULL;
    // With a size of 0, LoadStringW stores a pointer to the resource text itself and returns its
    // length. That text need not end in a null, so the length is passed on explicitly below, and
    // no fixed buffer limits the string.
    int nLength = LoadStringW(hSource, LOWORD(nId), (LPWSTR)&pszText, 0);
    CString strText;
    if (nLength <= 0 || !pszText)
        return strText;
    int nBytes = WideCharToMultiByte(CP_ACP, 0, pszText, nLength, NULL, 0, NULL, NULL);
    if (nBytes > 0)
    {
        WideCharToMultiByte(CP_ACP, 0, pszText, nLength, strText.GetBuffer(nBytes), nBytes, NULL,
                            NULL);
        strText.ReleaseBuffer(nBytes);
    }
    return strText;
}

void WriteInstallRecord(const CString& strKey, const CString& strVersion)
{
    // No result is checked between the three writes, so a refused one does not stop the next.
    CString strBase = AddBackslash(strKey);
    SetRegString(strBase + kInstallExeLocation, CString(), GetModulePath(), HKEY_LOCAL_MACHINE,
                 REG_SZ, FALSE, TRUE);
    SetRegString(strBase + kInstallPath, CString(), GetModuleFolder(FALSE), HKEY_LOCAL_MACHINE,
                 REG_SZ, FALSE, TRUE);
    SetRegString(strBase + kInstallVersion, CString(), strVersion, HKEY_LOCAL_MACHINE, REG_SZ,
                 FALSE, TRUE);
}
