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

    // The handheld read pass: 1 = the road stops (the map is not the whole database).
    int GetPDARecords(BYTE* pHandle);
    // Files every record of the open database in the engine's handheld map; with
    // bMappedOnly, only those of mapped categories. 0, or the Sync Manager code of a failed
    // count or read (the map is then partial).
    int ReadPDARecords(BYTE* pHandle, BOOL bMappedOnly);

    // The writing passes of the address-book road. GroupWise changes to the handheld: 0,
    // the code of the write that failed, or 0x100A without a record buffer.
    int PutGroupWiseRecordsToPDA(BYTE* pHandle, int bFlag = 1);
    // Handheld changes to GroupWise: 0.
    int PutPDARecordsToGroupWise(BYTE* pHandle, int bFlag = 1);
    // Deletes and rewrites the handheld records that the synchronization settled: 0, 1 a
    // write failed, 0x100A without a record buffer.
    int UpdatePDARecords(BYTE* pHandle);
    // "Resolve Addresses": deletes every handheld record that has an identical twin. 0.
    int ResolveAddressRecords(BYTE* pHandle);
    // 1 when another record of the handheld map is identical to the entry's (the entry
    // is then marked), else 0.
    int IsDuplicatePDARecord(SyncRecordEntry* pEntry);

    // The session-log line of a handheld deletion with the Sync Manager's result; the
    // update pass writes its error lines with a second blank before the parenthesis.
    static CString DeletionLine(long nCode, int nCount, DWORD dwRecordId, const CString& strFirstName,
                                const CString& strLastName, BOOL bUpdatePass);

private:
    int ReadCategoryBlock(BYTE bHandle, SyncBlockInfo& info);
    void RebuildCategoryList(const BYTE* pBlock);
    BOOL BlockSkipped(const HotSyncProperties& props) const;
    // Write passes.
    BOOL DeleteHandheldRecord(BYTE* pHandle, SyncRecordEntry* pEntry, int nCount, BOOL bUpdatePass,
                              int nIndent);
    int PutAddressBookRecord(SyncRecordEntry* pEntry, int nCount, BOOL& bMapChanged);
    int PutContactRecord(SyncRecordEntry* pEntry, int nCount);
    BOOL IsLinkedInGroupWise(const SyncRecordEntry* pEntry);
    void UnlinkGroupWiseEntries(const SyncRecordEntry* pEntry);
    template <class Action> BOOL ForEachLinkedEntry(const SyncRecordEntry* pEntry, Action action);

    CSyncEngine* m_pEngine;
    HotSyncProperties*& m_rpSyncProps;
    int& m_rnDatabaseKind;
};
