#pragma once
// The handheld side of the address-book road: the Address Book database with its
// categories (the handheld address books) in the application-information block, the
// database kind, the category lookup and the guarded writing of one record. The conduit's
// application object forwards its handheld operations here.
#include <afx.h>
#include <ConduitEntry.h>
#include <SyncMgr.h>

#include "SyncEngine.h"

class CPDAAddressDatabase
{
public:
    // rpSyncProps: the conduit context's HotSync properties of the running call;
    // rnDatabaseKind: the application object's database kind.
    CPDAAddressDatabase(CSyncEngine* pEngine, HotSyncProperties*& rpSyncProps, int& rnDatabaseKind);

    // Sync Manager codes: 0 success.
    int OpenPDADatabase(HotSyncProperties& props, BYTE* pHandle);
    int ClosePDADatabase(BYTE* pHandle);
    // 1 when the entry's name is empty, else 0.
    int SetPDADatabaseKind(const HotSyncDbEntry* pEntry);
    int AddPDACategory(const CString& strName);
    int AddNewAddressCategories();
    int UpdatePDACategories(HotSyncProperties& props);
    // 1 when a row maps a category of index nWanted; *ppEntry and strBook receive it.
    int GetCategoryIndex(int nWanted, AddressBookMapList* pRows, CategoryEntry** ppEntry,
                         CString& strBook, BOOL bSkipUnmapped);
    // 0x100 when the handheld's free memory is short.
    int WriteRecord(SyncRawRecord& record);

    // The handheld passes of the address-book road (1 = aborted for the read pass; the
    // others' results are not examined). They come with the road; until then each
    // reads and writes nothing.
    int GetPDARecords(BYTE* pHandle);
    // Files every record of the open database in the engine's handheld map; with
    // bMappedOnly, only those of mapped categories. 0, or the Sync Manager code of a failed
    // count or read (the map is then partial).
    int ReadPDARecords(BYTE* pHandle, BOOL bMappedOnly);
    int PutGroupWiseRecordsToPDA(BYTE* pHandle, int bFlag);
    int PutPDARecordsToGroupWise(BYTE* pHandle, int bFlag);
    int UpdatePDARecords(BYTE* pHandle);
    int ResolveAddressRecords(BYTE* pHandle);

private:
    int ReadCategoryBlock(BYTE bHandle, SyncBlockInfo& info);
    void RebuildCategoryList(const BYTE* pBlock);
    BOOL BlockSkipped(const HotSyncProperties& props) const;

    CSyncEngine* m_pEngine;
    HotSyncProperties*& m_rpSyncProps;
    int& m_rnDatabaseKind;
};
