#pragma once
// The interface-language library (a resource-only library beside the deliverable that
// supplies every resource loaded by identifier) and the install record.
#include <afx.h>

extern const char kDefaultLanguageCode[]; // "US"

// The code in upper case when it is 1 to 8 letters and digits, else "US".
CString CheckLanguageCode(const CString& strCode);
// Full path of pszBase + code + ".DLL" in this module's folder, upper case.
CString GetLanguageDllPath(LPCSTR pszBase, const CString& strCode);

// The checked code, or "US" (with *pbFellBack set) when the library pszBase + code
// beside this module is missing.
CString ResolveLanguageCode(LPCSTR pszBase, const CString& strCode, BOOL* pbFellBack);

// Loads the library as a resource image (no code in it runs) and makes it the source of
// every resource loaded by identifier. A name without a folder is taken from this
// module's folder. Null after a message when the file is missing or does not load.
HMODULE LoadLanguageDll(const CString& strPath);
BOOL FreeLanguageDll();
HMODULE GetLanguageDll();
// The string from the language library, or from the module's own table when none is
// loaded; empty when the source lacks it.
CString LoadResString(UINT nId);

// Default values of the subkeys "Exe Location", "Path" and "Version" under HKLM\strKey.
// Best effort: nothing is shown when the key is refused.
void WriteInstallRecord(const CString& strKey, const CString& strVersion);
