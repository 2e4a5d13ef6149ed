/*
 * Reads, writes, lists and deletes registry keys and values through the Win32 ANSI calls. Most
 * calls go through OpenRegKey or CreateRegKey, which also decide whether the user sees a message,
 * and the key is closed again on each way out. Single values come back as text or number;
 * ReadRegValues instead builds a list of heap records that the caller owns and must release with
 * FreeRegValues. Sizes asked from a key can be outdated by the time its data is read, so the
 * reading loops allow for data that has grown.
 */
#include "Registry.h"

#include <vector>

#include "AppServices.h"

const char kRegDefaultValueName[] = "(Default)";

namespace
{
const char kErrOpenDenied[] = "ERROR: Unable to open key due to insufficient user access rights.";
const char kErrCreateDenied[] =
    "ERROR: Unable to create key due to insufficient user access rights.";
const char kErrCreate[] = "ERROR: unable to create key.";
const char kErrNoMoreItems[] = "ERROR: No more items for Value: ";
const char kErrReading[] = "ERROR: Reading Registry  \n\nKey: ";
const char kErrNoValueObject[] = "ERROR: No RegValueObject";
const char kErrInvalidList[] = "Invalid list pointer for registry";
const char kKeyNotFound[] = "<Key Not Found in Registration Database>";
const char kSubkeyNotFound[] = "<Subkey Not Found in Registration Database>";
const char kValueNotSet[] = "(value not set)";
const DWORD kMinNameBuffer = 10;
// A value name holds at most 16383 characters, each at most 4 bytes in any code page.
const DWORD kMaxNameBuffer = 16384 * 4;
// A key name has at most 255 characters, which leaves one place for the NUL.
const DWORD kSubkeyNameBuffer = 256;

void RegistryMessage(LPCSTR pszText, UINT nIcon = MB_ICONEXCLAMATION)
{
    AppMessageBox(pszText, MB_OK | nIcon, NULL, CString());
}

// Restores the arrow on every way out when the wait cursor was shown.
class CWaitCursorScope
{
public:
    explicit CWaitCursorScope(BOOL bShow) : m_bShown(bShow)
    {
        if (m_bShown)
            ShowWaitCursor();
    }
    ~CWaitCursorScope()
    {
        if (m_bShown)
            RestoreCursor();
    }

private:
    BOOL m_bShown;
};

// Number of values and the size of the largest value data; FALSE when the query fails.
BOOL QueryValueInfo(HKEY hKey, DWORD* pdwValues, DWORD* pdwMaxName, DWORD* pdwMaxData)
{
    DWORD dwValues = 0, dwMaxName = 0, dwMaxData = 0;
    if (RegQueryInfoKeyA(hKey, NULL, NULL, NULL, NULL, NULL, NULL, &dwValues, &dwMaxName,
                         &dwMaxData, NULL, NULL) != ERROR_SUCCESS)
        return FALSE;
    if (pdwValues)
        *pdwValues = dwValues;
    if (pdwMaxName)
        *pdwMaxName = dwMaxName;
    if (pdwMaxData)
        *pdwMaxData = dwMaxData;
    return TRUE;
}

// Shared by both setters. Opening is tried first and creation only after it fails, so bQuiet
// matters just for the creation. When neither works the result is ERROR_CANTOPEN, not the status
// of the failed call.
LONG WriteValue(const CString& strSubKey, const CString& strValueName, DWORD dwType,
                const BYTE* pData, DWORD dwSize, HKEY hRoot, BOOL bFlush, BOOL bQuiet)
{
    HKEY hKey = NULL;
    if (!OpenRegKey(strSubKey, &hKey, hRoot, KEY_SET_VALUE) &&
        !CreateRegKey(strSubKey, &hKey, hRoot, KEY_SET_VALUE, bQuiet))
        return ERROR_CANTOPEN;
    LONG lStatus = RegSetValueExA(hKey, strValueName, 0, dwType, pData, dwSize);
    // Flushing waits until the change is on disk and is slow, so it is left to the caller's
    // choice. Its result does not affect the returned status.
    if (bFlush)
        RegFlushKey(hKey);
    CloseRegKey(hKey);
    return lStatus;
}
}

// With a null phKey this is a mere test and the key is closed at once. On failure *phKey is not
// touched, so callers set their handle to NULL beforehand. On success the caller owns the handle
// and closes it with CloseRegKey.
BOOL OpenRegKey(const CString& strSubKey, HKEY* phKey, HKEY hRoot, REGSAM samDesired)
{
    HKEY hKey = NULL;
    LONG lStatus = RegOpenKeyExA(hRoot, strSubKey, 0, samDesired, &hKey);
    if (lStatus != ERROR_SUCCESS)
    {
        // Asked for writing and refused: the caller goes on to CreateRegKey, which
        // reports (or keeps quiet about) the refusal itself.
        if (lStatus == ERROR_ACCESS_DENIED && !(samDesired & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)))
            RegistryMessage(kErrOpenDenied);
        return FALSE;
    }
    if (phKey)
        *phKey = hKey;
    else
        RegCloseKey(hKey);
    return TRUE;
}

void CloseRegKey(HKEY hKey)
{
    if (hKey)
        RegCloseKey(hKey);
}

// Creates missing levels of the path as well, and opens the key if it already exists. Unlike
// OpenRegKey it clears *phKey first, so the handle is NULL after a failure.
BOOL CreateRegKey(const CString& strSubKey, HKEY* phKey, HKEY hRoot, REGSAM samDesired,
                  BOOL bQuiet)
{
    if (phKey)
        *phKey = NULL;
    if (!hRoot)
        return FALSE;
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    // Non-volatile keys are kept on disk and survive a restart.
    LONG lStatus = RegCreateKeyExA(hRoot, strSubKey, 0, NULL, REG_OPTION_NON_VOLATILE, samDesired,
                                   NULL, &hKey, &dwDisposition);
    if (lStatus != ERROR_SUCCESS)
    {
        if (bQuiet)
            return FALSE;
        if (lStatus == ERROR_ACCESS_DENIED)
        {
            // On the NT platform a refusal gives FALSE without a box even when bQuiet is not set;
            // other failures do show one.
            if (GetOsPlatform() != eOsPlatformWinNT)
                RegistryMessage(kErrCreateDenied);
        }
        else
            RegistryMessage(kErrCreate);
        return FALSE;
    }
    if (phKey)
        *phKey = hKey;
    else
        RegCloseKey(hKey);
    return TRUE;
}

// The first attempt asks for read access, so 1 means that the key could be opened for reading. No
// handle is kept in either case.
int EnsureRegKey(const CString& strSubKey, HKEY hRoot)
{
    if (OpenRegKey(strSubKey, NULL, hRoot))
        return 1;
    return CreateRegKey(strSubKey, NULL, hRoot, KEY_CREATE_SUB_KEY) ? 2 : 0;
}

// FALSE means that the key could not be opened for reading, which includes a refusal; OpenRegKey
// reports that one with a box.
BOOL RegKeyExists(const CString& strSubKey, HKEY hRoot)
{
    return OpenRegKey(strSubKey, NULL, hRoot);
}

// With bErrorText a missing key and a missing value give two different bracketed texts, otherwise
// both give an empty string. A key without a single value gives an empty string in both modes, as
// the read is then skipped.
CString GetRegString(const CString& strSubKey, const CString& strValueName, BOOL bErrorText,
                     HKEY hRoot)
{
    HKEY hKey = NULL;
    if (!OpenRegKey(strSubKey, &hKey, hRoot))
        return bErrorText ? CString(kKeyNotFound) : CString();

    CString strResult;
    DWORD dwValues = 0, dwMaxData = 0;
    if (QueryValueInfo(hKey, &dwValues, NULL, &dwMaxData) && dwValues > 0)
    {
        // The extra zero byte ends a text that was stored without its NUL; the size passed to the
        // call leaves it out so that it is not overwritten.
        std::vector<BYTE> buffer(dwMaxData + 1, 0);
        DWORD dwType = 0, dwSize = dwMaxData;
        LONG lStatus =
            RegQueryValueExA(hKey, strValueName, NULL, &dwType, buffer.data(), &dwSize);
        // The value has grown since the query. dwSize now holds the size needed, and one more
        // attempt is made with it.
        if (lStatus == ERROR_MORE_DATA)
        {
            buffer.assign(dwSize + 1, 0);
            lStatus = RegQueryValueExA(hKey, strValueName, NULL, &dwType, buffer.data(), &dwSize);
        }
        if (lStatus != ERROR_SUCCESS)
            strResult = bErrorText ? kSubkeyNotFound : "";
        else if (dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ)
            strResult = (LPCSTR)buffer.data();
    }
    CloseRegKey(hKey);
    return strResult;
}

// A missing key, a missing value and a value of another type all give FALSE, and *pdwValue is then
// left as it was.
BOOL GetRegNumber(const CString& strSubKey, const CString& strValueName, DWORD* pdwValue,
                  HKEY hRoot)
{
    HKEY hKey = NULL;
    if (!OpenRegKey(strSubKey, &hKey, hRoot))
        return FALSE;
    BOOL bFound = FALSE;
    DWORD dwValues = 0;
    if (QueryValueInfo(hKey, &dwValues, NULL, NULL) && dwValues > 0)
    {
        // The size limits the read to four bytes; longer data makes the call fail and counts as
        // not found.
        DWORD dwData = 0, dwType = 0, dwSize = sizeof(dwData);
        if (RegQueryValueExA(hKey, strValueName, NULL, &dwType, (BYTE*)&dwData, &dwSize) ==
                ERROR_SUCCESS &&
            (dwType == REG_DWORD || dwType == REG_DWORD_BIG_ENDIAN))
        {
            if (pdwValue)
                *pdwValue = dwData;
            bFound = TRUE;
        }
    }
    CloseRegKey(hKey);
    return bFound;
}

LONG SetRegString(const CString& strSubKey, const CString& strValueName, const CString& strText,
                  HKEY hRoot, DWORD dwType, BOOL bFlush, BOOL bQuiet)
{
    // The length includes the closing NUL, as the registry expects for text: "abc" is written as 4
    // bytes.
    return WriteValue(strSubKey, strValueName, dwType, (const BYTE*)(LPCSTR)strText,
                      strText.GetLength() + 1, hRoot, bFlush, bQuiet);
}

LONG SetRegNumber(const CString& strSubKey, const CString& strValueName, DWORD dwValue,
                  HKEY hRoot, DWORD dwType, BOOL bFlush, BOOL bQuiet)
{
    return WriteValue(strSubKey, strValueName, dwType, (const BYTE*)&dwValue, sizeof(dwValue),
                      hRoot, bFlush, bQuiet);
}

// RegDeleteKeyA refuses a key that still has subkeys, so the tree is removed from the leaves
// upwards. A failure stops the work at once and what has been deleted by then stays deleted. A
// null or empty name opens hRoot itself, so the subkeys of hRoot are then removed.
LONG DeleteRegKeyTree(LPCSTR pszSubKey, HKEY hRoot)
{
    HKEY hKey = NULL;
    LONG lStatus = RegOpenKeyExA(hRoot, pszSubKey ? pszSubKey : "", 0, KEY_READ | KEY_WRITE, &hKey);
    if (lStatus != ERROR_SUCCESS)
        return lStatus;
    for (;;)
    {
        char szName[kSubkeyNameBuffer] = "";
        DWORD dwLength = kSubkeyNameBuffer;
        // The index stays 0 because each deletion moves the next subkey to the front. Counting up
        // would skip every second one.
        if (RegEnumKeyExA(hKey, 0, szName, &dwLength, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        lStatus = DeleteRegKeyTree(szName, hKey);
        // Going on here would fetch the same subkey at index 0 again and never end.
        if (lStatus != ERROR_SUCCESS)
        {
            RegCloseKey(hKey);
            return lStatus;
        }
    }
    // The handle is closed before the deletion, since a key stays in existence until its last
    // handle is gone.
    RegCloseKey(hKey);
    return RegDeleteKeyA(hRoot, pszSubKey ? pszSubKey : "");
}

LONG DeleteRegKey(const CString& strSubKey, HKEY hRoot)
{
    return DeleteRegKeyTree(strSubKey, hRoot);
}

// TRUE means that the key was opened, not that values were found: a failed size query also gives
// TRUE, with an empty list.
BOOL ReadRegValues(CPtrList* pList, const CString& strSubKey, HKEY hRoot, BOOL bWaitCursor)
{
    if (!pList)
        return FALSE;
    CWaitCursorScope cursor(bWaitCursor);
    // This drops the pointers without deleting the records, so a list that is used again has to go
    // through FreeRegValues first.
    pList->RemoveAll();

    HKEY hKey = NULL;
    if (!OpenRegKey(strSubKey, &hKey, hRoot))
        return FALSE;
    DWORD dwValues = 0, dwMaxName = 0, dwMaxData = 0;
    if (!QueryValueInfo(hKey, &dwValues, &dwMaxName, &dwMaxData))
    {
        CloseRegKey(hKey);
        return TRUE;
    }

    // The key counts the longest name in characters; in a multibyte code page the name
    // can take more bytes than that, and data can grow between the query and the read.
    DWORD dwNameBuffer = dwMaxName + 1 < kMinNameBuffer ? kMinNameBuffer : dwMaxName + 1;
    DWORD dwDataBuffer = dwMaxData;
    std::vector<char> name;
    std::vector<BYTE> data;
    BOOL bHasDefault = FALSE;
    // The buffer sizes live outside the loop, so what one value made them grow to also serves the
    // following ones.
    for (DWORD i = 0; i < dwValues; ++i)
    {
        DWORD dwType = 0, dwSize = 0;
        LONG lStatus;
        for (;;)
        {
            name.assign(dwNameBuffer, 0);
            data.assign(dwDataBuffer + 1, 0);
            DWORD dwNameLength = dwNameBuffer;
            dwSize = dwDataBuffer;
            lStatus = RegEnumValueA(hKey, i, name.data(), &dwNameLength, NULL, &dwType,
                                    data.data(), &dwSize);
            // Ends on success, on a different error, or once a name buffer of the largest useful
            // size has been tried.
            if (lStatus != ERROR_MORE_DATA || dwNameBuffer >= kMaxNameBuffer)
                break;
            dwNameBuffer *= 2;
            // The status does not tell which buffer was short, so both grow. The reported data
            // size is used if it is larger; otherwise the size doubles, and the + 1 gets it off
            // zero: 0, 1, 3, 7.
            dwDataBuffer = dwSize > dwDataBuffer ? dwSize : dwDataBuffer * 2 + 1;
        }
        // The value still does not fit at the largest size; it is left out and the listing goes
        // on.
        if (lStatus == ERROR_MORE_DATA)
            continue;
        // Values were removed after they were counted. The records read so far are kept and the
        // call still succeeds.
        if (lStatus == ERROR_NO_MORE_ITEMS)
        {
            RegistryMessage(CString(kErrNoMoreItems) + name.data());
            break;
        }
        if (lStatus != ERROR_SUCCESS)
        {
            CloseRegKey(hKey);
            RegistryMessage(CString(kErrReading) + strSubKey);
            // Records already read remain in the list, so the caller has to free them after FALSE
            // too.
            return FALSE;
        }

        RegValueObject* pValue = new RegValueObject;
        pValue->m_strValueName = name.data();
        // The registry keeps a key's default value under an empty name. It gets a readable name
        // here, and m_bDefault tells it apart from a value that really bears that name.
        if (pValue->m_strValueName.IsEmpty())
        {
            pValue->m_strValueName = kRegDefaultValueName;
            pValue->m_bDefault = TRUE;
            bHasDefault = TRUE;
        }
        pValue->m_nIndex = (int)i;
        pValue->m_dwType = dwType;
        switch (dwType)
        {
        case REG_NONE:
            break;
        case REG_SZ:
        case REG_EXPAND_SZ:
            // An empty text passes NULL, which gives a zeroed buffer of the same size.
            pValue->SetData(data[0] ? data.data() : NULL, dwSize);
            break;
        case REG_BINARY:
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
            pValue->SetData(data.data(), dwSize);
            break;
        default:
            // For other types, such as multi-strings, only the size is real: the buffer has that
            // length but holds zeros.
            pValue->SetData(NULL, dwSize);
            break;
        }
        InsertRegValueSorted(pList, pValue, TRUE);
    }

    // The list promises a default entry, so one is made up when the key has none. It has type
    // REG_NONE yet carries text, 15 characters and the NUL, and goes straight to the head.
    if (!bHasDefault)
    {
        RegValueObject* pDefault = new RegValueObject;
        pDefault->m_strValueName = kRegDefaultValueName;
        pDefault->m_bDefault = TRUE;
        pDefault->m_dwType = REG_NONE;
        pDefault->SetData((const BYTE*)kValueNotSet, sizeof(kValueNotSet));
        pList->AddHead(pDefault);
    }
    CloseRegKey(hKey);
    return TRUE;
}

void FreeRegValues(CPtrList* pList)
{
    if (!pList)
        return;
    while (!pList->IsEmpty())
        delete (RegValueObject*)pList->RemoveHead();
}

// Returns the number of names added. 0 stands for an empty key as well as for one that cannot be
// opened.
int ReadRegSubkeyNames(CStringList* pList, const CString& strSubKey, HKEY hRoot,
                       BOOL bWaitCursor)
{
    if (!pList)
        return 0;
    CWaitCursorScope cursor(bWaitCursor);
    pList->RemoveAll();
    HKEY hKey = NULL;
    if (!OpenRegKey(strSubKey, &hKey, hRoot))
        return 0;
    DWORD dwSubKeys = 0, dwMaxName = 0;
    if (RegQueryInfoKeyA(hKey, NULL, NULL, NULL, &dwSubKeys, &dwMaxName, NULL, NULL, NULL, NULL,
                         NULL, NULL) == ERROR_SUCCESS)
    {
        // The reported length does not count the NUL, hence the additional byte.
        std::vector<char> name(dwMaxName + 1);
        for (DWORD i = 0; i < dwSubKeys; ++i)
        {
            std::fill(name.begin(), name.end(), 0);
            // A name that cannot be read is skipped, so the list can be shorter than dwSubKeys.
            if (RegEnumKeyA(hKey, i, name.data(), dwMaxName + 1) == ERROR_SUCCESS)
                pList->AddTail(CString(name.data()));
        }
    }
    CloseRegKey(hKey);
    return (int)pList->GetCount();
}

// Expects a list that is already in order and takes over pValue on success; with a null argument
// nothing is stored and the record stays with the caller. Putting b into (Default), a, c passes
// the default entry and a, then goes in before c. With bSort off the record is simply appended.
void InsertRegValueSorted(CPtrList* pList, RegValueObject* pValue, BOOL bSort)
{
    if (!pList || !pValue)
    {
        RegistryMessage(kErrInvalidList);
        return;
    }
    if (bSort)
    {
        POSITION pos = pList->GetHeadPosition();
        while (pos)
        {
            // GetNext moves pos on, so the place of the current entry has to be kept for
            // InsertBefore. It also means that continue cannot get stuck on an entry.
            POSITION posAt = pos;
            RegValueObject* pEntry = (RegValueObject*)pList->GetNext(pos);
            if (!pEntry)
            {
                RegistryMessage(kErrNoValueObject, MB_ICONINFORMATION);
                continue;
            }
            if (pEntry->m_bDefault)
                continue;
            // The first ordinary entry is reached, so a default value goes to the head. If there
            // is none, the append at the end applies.
            if (pValue->m_bDefault)
            {
                pList->AddHead(pValue);
                return;
            }
            // The comparison is strict, so equal names keep the order in which they arrive.
            if (lstrcmpA(pValue->m_strValueName, pEntry->m_strValueName) < 0)
            {
                pList->InsertBefore(posAt, pValue);
                return;
            }
        }
    }
    pList->AddTail(pValue);
}
