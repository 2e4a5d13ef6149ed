// The address-book road of a HotSync session: the engine's session, the handheld
// database, the maintenance requests and the passes of the address-book engine.
#include "SyncConduitApp.h"

#include <HSLog.h>
#include <SyncMgr.h>

#include <AppServices.h>
#include <LanguageLibrary.h>
#include <Registry.h>
#include <AddressBookMapEntry.h>
#include <CategoryEntry.h>
#include <PDAAddressDatabase.h>
#include <SettingsStore.h>
#include <SyncEngine.h>

#include "AddressRoadIds.h"

namespace
{
const char kEnvironment[] = "Environment";
const char kRemoveAddresses[] = "Remove Addresses";
const char kRemoveAllAddresses[] = "Remove All Addresses";
const char kSectionDeleteAddresses[] = "Delete Address Records";
const char kSectionDeleteAllAddresses[] = "Delete All Address Records";
const char kSectionDeletePDARecords[] = "DeletePDARecords";
const char kPurgeCategory[] = "SyncPurgeAllRecsInCategory: ";
const char kPurgeAll[] = "SyncPurgeAllRecs";
const char kGWReadAborted[] = "*** Get Original GW Data Aborted";
const char kCancelledByUser[] = "*** Synchronization Cancelled By The User ***";
const char kRoadFailed[] = "*** Synchronization Failed ***";
const char kStampingSkipped[] =
    "GroupWise links not stamped: the GroupWise records did not all reach the handheld";
const char kHandheldNotSaved[] = "Error: the handheld database could not be saved; GroupWise links not stamped";

const int kIndentSection = 0;
const int kIndentDetail = 1;
// FindMappedName with 1: the GroupWise book mapped to a handheld category.
const int kMappedToGroupWise = 1;
const int kWriteFlag = 1;

// Purging needs an explicit Yes: the countdown answers No.
BOOL Confirmed(UINT nQuestionId)
{
    return ConduitMessageBox(LoadResString(nQuestionId), MB_YESNO | MB_ICONQUESTION, NULL, kConduitBoxSeconds, 0,
                             IDNO, NULL, NULL, TRUE) == IDYES;
}

// A one-shot request is cleared in the registry and in the store once taken up.
void ResetRequest(LPCSTR pszValue, void (*pfnSet)(DWORD))
{
    pfnSet(0);
    SetRegNumber(SettingsStore::GetSettingsKey() + kEnvironment, pszValue, 0, HKEY_CURRENT_USER);
}
} // namespace

int CSyncConduitApp::GetGWRecords()
{
    if (m_nConduitType != eConduitTypeAddressBook)
        return 1;
    return SettingsStore::GetAddressListType() == 1 ? m_pEngine->GetGWAddressRecords()
                                                     : m_pEngine->GetGWAddressBookRecords();
}

int CSyncConduitApp::ResolveConflicts()
{
    return m_pEngine->ResolveConflicts();
}

int CSyncConduitApp::UpdateGWRecords()
{
    if (m_nConduitType != eConduitTypeAddressBook)
        return 0;
    return m_pEngine->UpdateGWRecords();
}

// The end of a road whose pass stopped: by design (the "Contact Manager" type reads no
// GroupWise records) or by the user it is finished; any other stop is a failure.
CSyncConduitApp::RoadEnd CSyncConduitApp::StoppedPassEnd(BOOL bByDesign) const
{
    if (bByDesign)
        return eroadFinished;
    if (m_pEngine->m_bStoppedByUser || m_pEngine->CancelRequested())
        return eroadCancelled;
    return eroadFailed;
}

// "Remove Addresses", "Remove All Addresses" and "Delete PDA Records": TRUE when a request
// took the place of the synchronization (the road goes to its close-end).
BOOL CSyncConduitApp::RunMaintenanceRequests(BYTE* pHandle)
{
    CSyncEngine* pEngine = m_pEngine;
    if (m_nConduitType == eConduitTypeAddressBook && SettingsStore::GetRemoveAddresses())
    {
        if (!pEngine->m_pAddressBookMap)
            pEngine->m_pAddressBookMap = new AddressBookMapList(10);
        pEngine->ReadAddressBookMap(1);
        if (Confirmed(IDS_ROAD_REMOVE_ADDRESSES_QUESTION))
        {
            pEngine->LogSection(kSectionDeleteAddresses, TRUE);
            CMapStringToPtr* pList = pEngine->m_pPDAAddressBookList;
            for (POSITION pos = pList ? pList->GetStartPosition() : NULL; pos;)
            {
                CString strName;
                void* pValue = NULL;
                pList->GetNextAssoc(pos, strName, pValue);
                if (strName.IsEmpty() || pEngine->FindMappedName(strName, kMappedToGroupWise).IsEmpty())
                    continue;
                const int nIndex = pEngine->GetPDAAddressBookIndex(strName);
                if (nIndex == -1)
                    continue;
                pEngine->Log(kPurgeCategory + strName, kIndentDetail);
                SyncPurgeAllRecsInCategory(*pHandle, (short)nIndex);
            }
        }
        ResetRequest(kRemoveAddresses, &SettingsStore::SetRemoveAddresses);
        return TRUE;
    }
    if (m_nConduitType == eConduitTypeAddressBook && SettingsStore::GetRemoveAllAddresses())
    {
        if (Confirmed(IDS_ROAD_REMOVE_ALL_QUESTION))
        {
            pEngine->LogSection(kSectionDeleteAllAddresses, TRUE);
            pEngine->Log(kPurgeAll, kIndentDetail);
            SyncPurgeAllRecs(*pHandle);
        }
        ResetRequest(kRemoveAllAddresses, &SettingsStore::SetRemoveAllAddresses);
        return TRUE;
    }
    if (SettingsStore::GetDeletePDARecords())
    {
        if (!Confirmed(IDS_ROAD_DELETE_PDA_QUESTION))
            return TRUE;
        pEngine->LogSection(kSectionDeletePDARecords, TRUE);
        pEngine->Log(kPurgeAll, kIndentDetail);
        SyncPurgeAllRecs(*pHandle);
        return !SettingsStore::GetUnlinkGWRecords() && !SettingsStore::GetDeleteGWRecords();
    }
    return FALSE;
}

CSyncConduitApp::RoadEnd CSyncConduitApp::RunRoadSteps(HotSyncProperties& props, CPDAAddressDatabase& database,
                                                       BYTE* pHandle)
{
    CSyncEngine* pEngine = m_pEngine;
    if (props.m_pRemoteDbList && props.m_dwRemoteCount > 0)
    {
        if (props.m_pRemoteDbList[0].m_szName[0] == '\0')
            return eroadClose;
        database.SetPDADatabaseKind(&props.m_pRemoteDbList[0]);
    }

    if (RunMaintenanceRequests(pHandle))
        return eroadClose;

    // A connection that fails is a failure of the session.
    if (pEngine->ConnectToGroupWise(0) == 0 || !pEngine->m_bConnected)
        return eroadFailed;
    YieldToSync(NULL);

    if (SettingsStore::GetUnlinkGWRecords())
    {
        if (m_nConduitType == eConduitTypeAddressBook)
        {
            if (SettingsStore::GetAddressListType() == 1)
                pEngine->UnlinkGWAddressRecords(0);
            else
                pEngine->UnlinkGWAddressBookRecords(0);
        }
        return eroadClose;
    }
    if (SettingsStore::GetDeleteGWRecords())
        return eroadClose;

    const DWORD dwDirection = (DWORD)pEngine->m_nDirection;
    const BOOL bAddAll = SettingsStore::GetConflictType() == esyncAddAll;
    YieldToSync(NULL);
    YieldToSync(NULL);
    if (!(dwDirection == esyncPCtoPDA && bAddAll) && database.GetPDARecords(pHandle) == 1)
        return StoppedPassEnd(FALSE);

    YieldToSync(NULL);
    if (!(dwDirection == esyncPDAtoPC && bAddAll) && GetGWRecords() == 1)
    {
        pEngine->Log(kGWReadAborted, kIndentSection);
        return StoppedPassEnd(m_nConduitType != eConduitTypeAddressBook);
    }

    YieldToSync(NULL);
    if (ResolveConflicts() == 1)
        return StoppedPassEnd(FALSE);

    YieldToSync(NULL);
    const int nToHandheld = database.PutGroupWiseRecordsToPDA(pHandle, kWriteFlag);
    YieldToSync(NULL);
    database.PutPDARecordsToGroupWise(pHandle, kWriteFlag);
    YieldToSync(NULL);
    // After a failed handheld write the GroupWise side keeps its old links, so that no
    // change that never reached the handheld is stamped as carried. The handheld keeps what
    // a session wrote only once the database is closed: it is saved (closed and opened
    // again) before GroupWise is told which handheld records its entries are linked to.
    if (nToHandheld != 0)
        pEngine->Log(kStampingSkipped, kIndentDetail);
    else if (database.ClosePDADatabase(pHandle) != 0 || database.OpenPDADatabase(props, pHandle) != 0)
    {
        pEngine->Log(kHandheldNotSaved, kIndentDetail);
        return eroadFailed;
    }
    else
        UpdateGWRecords();
    YieldToSync(NULL);
    database.UpdatePDARecords(pHandle);
    if (SettingsStore::GetResolveAddresses())
    {
        YieldToSync(NULL);
        database.ResolveAddressRecords(pHandle);
    }
    return eroadClose;
}

int CSyncConduitApp::SyncAddressBooks(HotSyncProperties& props, BOOL& bSuccess)
{
    bSuccess = FALSE;
    HotSyncLog(CString(), HSLOG_ACT_SYNC_START);
    if (m_pEngine->StartSync() == 1)
        return -1;
    CPDAAddressDatabase database(m_pEngine, m_context.m_pSyncProps, m_nPDADatabaseKind);
    BYTE bHandle = 0;
    const int nOpened = database.OpenPDADatabase(props, &bHandle);
    if (nOpened != 0)
        return nOpened;
    m_context.m_pSyncProps = &props;

    const RoadEnd end = RunRoadSteps(props, database, &bHandle);
    if (end == eroadCancelled)
        m_pEngine->Log(kCancelledByUser, kIndentSection);
    else if (end == eroadFailed)
        m_pEngine->Log(kRoadFailed, kIndentSection);
    YieldToSync(NULL);
    const int nClosed = database.ClosePDADatabase(&bHandle);
    switch (end)
    {
    case eroadClose:
        bSuccess = nClosed == 0;
        return nClosed;
    case eroadFinished:
    case eroadCancelled:
        bSuccess = TRUE;
        return 0;
    case eroadFailed:
        break;
    }
    return -1;
}
