#pragma once
// Registry access: every call opens the key it needs and closes it before returning.
// Keys are opened for reading where a call only reads, for writing where it writes.
#include <afx.h>
#include <afxcoll.h>

#include "RegValueObject.h"

extern const char kRegDefaultValueName[]; // "(Default)"

BOOL OpenRegKey(const CString& strSubKey, HKEY* phKey, HKEY hRoot, REGSAM samDesired = KEY_READ);
void CloseRegKey(HKEY hKey);
BOOL CreateRegKey(const CString& strSubKey, HKEY* phKey, HKEY hRoot,
                  REGSAM samDesired = KEY_ALL_ACCESS, BOOL bQuiet = FALSE);
// 1 the key existed, 2 it was created, 0 neither.
int EnsureRegKey(const CString& strSubKey, HKEY hRoot);
BOOL RegKeyExists(const CString& strSubKey, HKEY hRoot);

CString GetRegString(const CString& strSubKey, const CString& strValueName, BOOL bErrorText,
                     HKEY hRoot);
BOOL GetRegNumber(const CString& strSubKey, const CString& strValueName, DWORD* pdwValue,
                  HKEY hRoot);
// Both return the Win32 status of the write (0 = success). bQuiet: no message box when
// the key can be neither opened nor created.
LONG SetRegString(const CString& strSubKey, const CString& strValueName, const CString& strText,
                  HKEY hRoot, DWORD dwType = REG_SZ, BOOL bFlush = FALSE, BOOL bQuiet = FALSE);
LONG SetRegNumber(const CString& strSubKey, const CString& strValueName, DWORD dwValue,
                  HKEY hRoot, DWORD dwType = REG_DWORD, BOOL bFlush = FALSE, BOOL bQuiet = FALSE);

LONG DeleteRegKeyTree(LPCSTR pszSubKey, HKEY hRoot);
LONG DeleteRegKey(const CString& strSubKey, HKEY hRoot);

// Fills the list with new RegValueObject records: the default value first ("(Default)",
// "(value not set)" when the key has none), then the others in lstrcmpA order.
BOOL ReadRegValues(CPtrList* pList, const CString& strSubKey, HKEY hRoot, BOOL bWaitCursor);
// Deletes every RegValueObject of the list and empties it.
void FreeRegValues(CPtrList* pList);
int ReadRegSubkeyNames(CStringList* pList, const CString& strSubKey, HKEY hRoot,
                       BOOL bWaitCursor);
void InsertRegValueSorted(CPtrList* pList, RegValueObject* pValue, BOOL bSort);
