// Settings persistence: the settings store to and from the registry, per handheld user
// and conduit type, with the lists of handheld address books, categories and folders.
#include "SyncConduitApp.h"

#include <AppServices.h>
#include <ProtectedText.h>
#include <Registry.h>
#include <RegValueObject.h>
#include <TextHelpers.h>
#include <SettingsStore.h>
#include <SyncEngine.h>
#include <GWQuerySettings.h>
#include <CategoryEntry.h>

namespace
{
const char kBaseKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm";
const char kDefaultUser[] = "Default User";
const char kKeyEscape = '%';
const char kKeyEscapeFormat[] = "%%%02X";
const char kEnvironment[] = "Environment";
const char kPalmAddressBooks[] = "Palm Address Books";
const char kCategories[] = "Categories";
const char kFolders[] = "Folders";
const char kGWCategoriesKey[] = "Software\\Talqo\\GroupWise\\Categories";
const char kDefaultValueName[] = "(Default)";
const char kNoCategory[] = " <No Category>";
const char kLastConnection[] = "Last Connection";
const char kLoginPassword[] = "Login Password";
const char kHHAddressBooks[] = "HH Address Books";
const char kDefaultHHAddressBook[] = "Default HH Address Book";
const DWORD kNotAnIndex = 0xFF;

BOOL IsNamed(const SettingInfo& def, const char* pszName)
{
    return strcmp(def.pszName, pszName) == 0;
}

// Read for the "Address Book" type only, after the others; written for every type.
BOOL IsAddressBookSetting(const SettingInfo& def)
{
    return IsNamed(def, kHHAddressBooks) || IsNamed(def, kDefaultHHAddressBook);
}

// The settings key whose stored password was still in the older scrambled form, and
// that password: the next write of that key stores it protected.
CString g_strLegacyPasswordKey;
CString g_strLegacyPassword;

BOOL IsDefaultValueName(const CString& strName)
{
    return strName.CompareNoCase(kDefaultValueName) == 0;
}

// The one reader of registry lists: every value of the key but "(Default)", in the
// reader's order, and with bSkipNoCategory also without " <No Category>" (exact).
void ForEachListedValue(const CString& strKey, BOOL bSkipNoCategory,
                        void (*pfnVisit)(const RegValueObject& value, void* pContext),
                        void* pContext)
{
    CPtrList values;
    if (ReadRegValues(&values, strKey, HKEY_CURRENT_USER, TRUE))
    {
        for (POSITION pos = values.GetHeadPosition(); pos != NULL;)
        {
            const RegValueObject* pValue = static_cast<RegValueObject*>(values.GetNext(pos));
            if (pValue == NULL || IsDefaultValueName(pValue->m_strValueName))
                continue;
            if (bSkipNoCategory && pValue->m_strValueName == kNoCategory)
                continue;
            pfnVisit(*pValue, pContext);
        }
    }
    FreeRegValues(&values);
}

void AppendValueName(const RegValueObject& value, void* pContext)
{
    static_cast<CStringList*>(pContext)->AddTail(value.m_strValueName);
}

void ReadNameList(const CString& strKey, CStringList* pList)
{
    pList->RemoveAll();
    ForEachListedValue(strKey, TRUE, &AppendValueName, pList);
}

// The index is the stored number; one that does not fit a byte, or a value that holds no
// number, keeps the index 255, which no handheld category has, so the engine refuses it.
void AddAddressBook(const RegValueObject& value, void* pContext)
{
    DWORD dwIndex = kNotAnIndex;
    if (value.m_dwType == REG_DWORD && value.m_pData != NULL &&
        value.m_dwDataSize >= sizeof(DWORD))
        memcpy(&dwIndex, value.m_pData, sizeof(DWORD));
    if (dwIndex > kNotAnIndex)
        dwIndex = kNotAnIndex;
    CMapStringToPtr* pMap = static_cast<CMapStringToPtr*>(pContext);
    void* pOld = NULL;
    if (pMap->Lookup(value.m_strValueName, pOld))
        delete static_cast<CategoryEntry*>(pOld);
    pMap->SetAt(value.m_strValueName,
                new CategoryEntry(value.m_strValueName, static_cast<BYTE>(dwIndex & 0xFF)));
}

// Deletes the subkey and writes the list's names, taken off its head, as empty texts.
void WriteNameList(const CString& strKey, CStringList* pList)
{
    DeleteRegKeyTree(strKey, HKEY_CURRENT_USER);
    while (!pList->IsEmpty())
    {
        CString strName = pList->RemoveHead();
        if (!strName.IsEmpty())
            SetRegString(strKey, strName, CString(), HKEY_CURRENT_USER);
    }
}

void ReadSetting(const CString& strKey, const SettingInfo& def)
{
    if (def.nKind == eSettingText)
    {
        def.pfnSetText(GetRegString(strKey, def.pszName, FALSE, HKEY_CURRENT_USER));
        return;
    }
    DWORD dwValue = 0;
    if (GetRegNumber(strKey, def.pszName, &dwValue, HKEY_CURRENT_USER))
        def.pfnSetNumber(def.nKind == eSettingWord ? (dwValue & 0xFFFF) : dwValue);
}

void WriteSetting(const CString& strKey, const SettingInfo& def)
{
    if (def.nKind == eSettingText)
        SetRegString(strKey, def.pszName, def.pfnGetText(), HKEY_CURRENT_USER);
    else
        SetRegNumber(strKey, def.pszName,
                     def.pfnGetNumber() & (def.nKind == eSettingWord ? 0xFFFFu : ~0u),
                     HKEY_CURRENT_USER);
}

void ReadLoginPassword(const CString& strSettingsKey, const CString& strKey)
{
    CString strStored = GetRegString(strKey, kLoginPassword, FALSE, HKEY_CURRENT_USER);
    if (strStored.IsEmpty())
        return;
    BOOL bLegacy = FALSE;
    CString strPassword = UnprotectText(strStored, &bLegacy);
    SettingsStore::SetLoginPassword(strPassword);
    if (bLegacy && !strPassword.IsEmpty())
    {
        g_strLegacyPasswordKey = strSettingsKey;
        g_strLegacyPassword = strPassword;
    }
}

void WriteLoginPassword(const CString& strKey, const CString& strPassword)
{
    SetRegString(strKey, kLoginPassword,
                 strPassword.IsEmpty() ? CString() : ProtectText(strPassword),
                 HKEY_CURRENT_USER);
}

// The user name as one key name that no other name gives: the escape character and the
// key separator are written as '%' and two hex digits; every other name stays as it is.
// Names that differ only in letter case share their key, as before: the registry
// compares key names without regard to case.
CString UserKeyName(const CString& strUserName)
{
    CString strKey;
    for (int i = 0; i < strUserName.GetLength(); ++i)
    {
        const char c = strUserName[i];
        if (IsDBCSLeadByte((BYTE)c) && i + 1 < strUserName.GetLength())
        {
            // A trail byte is part of its character, even where it has the separator's code.
            strKey += c;
            strKey += strUserName[++i];
        }
        else if (c == kKeyEscape || c == '\\')
        {
            CString strCode;
            strCode.Format(kKeyEscapeFormat, (unsigned)(BYTE)c);
            strKey += strCode;
        }
        else
            strKey += c;
    }
    return strKey;
}

BOOL HasAddressBookList(int nConduitType)
{
    return nConduitType == eConduitTypeAddressBook || nConduitType == eConduitTypeContactManager;
}
}

CString CSyncConduitApp::BuildSettingsSubKey(const CString& strUserName, int nConduitType)
{
    CString strPart =
        AddBackslash(strUserName.IsEmpty() ? CString(kDefaultUser) : UserKeyName(strUserName));
    if (nConduitType == eConduitTypeAddressBook || nConduitType == eConduitTypeContactManager ||
        nConduitType == eConduitTypeKWGroupWiseClient)
        strPart += GetConduitTypeName(nConduitType);
    return AddBackslash(strPart);
}

void CSyncConduitApp::ReadSettings(const CString& strUserName)
{
    const int nType = static_cast<int>(SettingsStore::GetConduitType());
    m_strSettingsSubKey = BuildSettingsSubKey(strUserName, nType);
    const CString strSettingsKey = AddBackslash(kBaseKey) + m_strSettingsSubKey;
    const CString strEnvironment = strSettingsKey + kEnvironment;

    // Nothing of another user's or type's settings may survive this read.
    SettingsStore::ResetToDefaults();
    if (g_strLegacyPasswordKey != strSettingsKey)
    {
        g_strLegacyPasswordKey.Empty();
        g_strLegacyPassword.Empty();
    }
    if (!RegKeyExists(strEnvironment, HKEY_CURRENT_USER))
        SettingsStore::SetResyncAllPDA(1);
    SettingsStore::SetSettingsKey(strSettingsKey);

    int nCount = 0;
    const SettingInfo* pTable = SettingsStore::GetSettingTable(&nCount);
    for (int i = 0; i < nCount; ++i)
    {
        if (IsNamed(pTable[i], kLoginPassword))
            ReadLoginPassword(strSettingsKey, strEnvironment);
        else if (!IsAddressBookSetting(pTable[i]))
            ReadSetting(strEnvironment, pTable[i]);
    }
    if (SettingsStore::GetAddressListType() == 1 && SettingsStore::GetMultiSelectDisabled() != 0)
        SettingsStore::SetAddressListType(0);

    if (nType == eConduitTypeAddressBook)
    {
        for (int i = 0; i < nCount; ++i)
            if (IsAddressBookSetting(pTable[i]))
                ReadSetting(strEnvironment, pTable[i]);
    }
    if (HasAddressBookList(nType))
    {
        m_pEngine->EnsurePDAAddressBookList();
        m_pEngine->ClearPDAAddressBookList();
        ForEachListedValue(strSettingsKey + kPalmAddressBooks, FALSE, &AddAddressBook,
                           m_pEngine->m_pPDAAddressBookList);
    }
    if (nType == eConduitTypeAddressBook)
    {
        // Read once per user and type: another user's pending categories never stay.
        if (m_pEngine->m_pNewAddressCategories == NULL || m_pEngine->NewCategoriesReadForAnotherKey())
            m_pEngine->ReadNewAddressCategories(0);
    }
    else
    {
        ReadNameList(strSettingsKey + kCategories, m_pEngine->m_pQuerySettings->m_pCategories);
        ReadNameList(strSettingsKey + kFolders, m_pEngine->m_pQuerySettings->m_pFolders);
    }
}

void CSyncConduitApp::WriteSettings(const CString& strUserName, BOOL bAllValues)
{
    if (strUserName.IsEmpty())
        return;
    const int nType = static_cast<int>(SettingsStore::GetConduitType());
    const CString strSettingsKey = AddBackslash(kBaseKey) + BuildSettingsSubKey(strUserName, nType);
    const CString strEnvironment = strSettingsKey + kEnvironment;

    SetRegString(strEnvironment, kLastConnection, SettingsStore::GetLastConnection(),
                 HKEY_CURRENT_USER);

    if (!bAllValues)
    {
        // A password still in the scrambled form is stored again, protected.
        if (g_strLegacyPasswordKey == strSettingsKey)
        {
            WriteLoginPassword(strEnvironment, g_strLegacyPassword);
            g_strLegacyPasswordKey.Empty();
            g_strLegacyPassword.Empty();
        }
        if (HasAddressBookList(nType))
            WritePalmAddressBooks(strSettingsKey);
        return;
    }

    int nCount = 0;
    const SettingInfo* pTable = SettingsStore::GetSettingTable(&nCount);
    for (int i = 0; i < nCount; ++i)
    {
        if (IsNamed(pTable[i], kLoginPassword))
            WriteLoginPassword(strEnvironment, SettingsStore::GetLoginPassword());
        else if (!IsNamed(pTable[i], kLastConnection))
            WriteSetting(strEnvironment, pTable[i]);
    }
    if (g_strLegacyPasswordKey == strSettingsKey)
    {
        g_strLegacyPasswordKey.Empty();
        g_strLegacyPassword.Empty();
    }

    if (HasAddressBookList(nType))
        WritePalmAddressBooks(strSettingsKey);
    if (nType != eConduitTypeAddressBook)
    {
        WriteNameList(strSettingsKey + kCategories, m_pEngine->m_pQuerySettings->m_pCategories);
        WriteNameList(strSettingsKey + kFolders, m_pEngine->m_pQuerySettings->m_pFolders);
    }
}

void CSyncConduitApp::WritePalmAddressBooks(const CString& strSettingsKey)
{
    const CString strKey = strSettingsKey + kPalmAddressBooks;
    DeleteRegKeyTree(strKey, HKEY_CURRENT_USER);
    CMapStringToPtr* pMap = m_pEngine->m_pPDAAddressBookList;
    if (pMap == NULL)
        return;
    for (POSITION pos = pMap->GetStartPosition(); pos != NULL;)
    {
        CString strName;
        void* pValue = NULL;
        pMap->GetNextAssoc(pos, strName, pValue);
        CategoryEntry* pEntry = static_cast<CategoryEntry*>(pValue);
        if (pEntry != NULL && !pEntry->m_strName.IsEmpty())
            SetRegNumber(strKey, pEntry->m_strName, pEntry->m_nNumber, HKEY_CURRENT_USER);
        delete pEntry;
    }
    pMap->RemoveAll();
}

void CSyncConduitApp::ReadGWCategories()
{
    if (m_pEngine->m_pGWCategories == NULL)
        m_pEngine->m_pGWCategories = new CStringList;
    ReadNameList(kGWCategoriesKey, m_pEngine->m_pGWCategories);
}

DWORD CountdownSeconds()
{
    DWORD dwSeconds = SettingsStore::GetTimeout();
    return dwSeconds < 1 ? 1 : dwSeconds;
}
