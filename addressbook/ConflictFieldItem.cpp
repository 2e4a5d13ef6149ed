/*
 * Decides which text and label a field shows for a GroupWise entry, depending on the entry's
 * object kind. Both conflict dialogs build their rows from these static methods, which keep no
 * state and accept a null entry or engine. Values come from the engine, except where the entry's
 * name stands in for a field.
 */
#include "ConflictFieldItem.h"

#include "ConflictDialogIds.h"
#include "EngineIds.h"
#include "FieldMapEntry.h"
#include "GWAddressBookEntry.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"

namespace
{
const int kFieldLastName = 0;
const int kFieldCompany = 2;
const int kFieldWorkPhone = 3;
const long kKindResource = 2;
const long kKindGroup = 3;

// Kind 5 and kinds from 7 up count as having no fields; kind 6 does have them.
BOOL CarriesNoFields(long nKind)
{
    return nKind == 5 || nKind > 6;
}
}

long ConflictFieldItem::EntryKind(const SyncRecordEntry* pGW)
{
    return pGW && pGW->m_pGWBookEntry ? pGW->m_pGWBookEntry->m_nObjectKind : 0;
}

CString ConflictFieldItem::EntryName(const SyncRecordEntry* pGW)
{
    return pGW && pGW->m_pGWBookEntry ? pGW->m_pGWBookEntry->m_strName : CString();
}

BOOL ConflictFieldItem::IsListed(long nKind, int nIndex)
{
    return CSyncEngine::CarriesField(nKind, nIndex);
}

CString ConflictFieldItem::Label(long nKind, int nIndex)
{
    if (CarriesNoFields(nKind))
        return CString();
    if (nKind == kKindGroup && nIndex == kFieldLastName)
        return LoadResString(IDS_ENGINE_GW_NAME_FIELD);
    return LoadResString(IDS_CONFLICT_FIELD_LABEL_FIRST + nIndex);
}

CString ConflictFieldItem::GWText(CSyncEngine* pEngine, const SyncRecordEntry* pGW, int nIndex)
{
    const long nKind = EntryKind(pGW);
    if (!pEngine || !pGW || !pGW->m_pGWBookEntry || CarriesNoFields(nKind))
        return CString();
    // A resource's company and a group's last name are replaced by the entry's name, without
    // asking the engine.
    if ((nKind == kKindResource && nIndex == kFieldCompany) || (nKind == kKindGroup && nIndex == kFieldLastName))
        return EntryName(pGW);
    if (nIndex == kFieldWorkPhone)
        return pEngine->GetGWFieldValue(pGW, CSyncEngine::WorkPhoneIndex(nKind));
    CString strText = pEngine->GetGWFieldValue(pGW, nIndex);
    // An entry without a last name shows its name instead, so the row is not blank. Resources are
    // left out, as their name already appears as the company.
    if (nIndex == kFieldLastName && strText.IsEmpty() && nKind != kKindResource)
        strText = EntryName(pGW);
    return strText;
}

// A null engine or field map gives 0, so loops over the fields end at once.
int ConflictFieldItem::FieldCount(const CSyncEngine* pEngine)
{
    return pEngine && pEngine->m_pFieldMap ? (int)pEngine->m_pFieldMap->GetCount() : 0;
}

CSyncEngine* ConflictFieldItem::ConduitEngine()
{
    CSyncConduitApp* pApp = GetConduitApp();
    return pApp ? pApp->m_pEngine : NULL;
}

DWORD ConflictFieldItem::ClientBuild(const CSyncEngine* pEngine)
{
    return pEngine && pEngine->m_pGWSession ? pEngine->m_pGWSession->m_dwClientBuild : 0;
}
