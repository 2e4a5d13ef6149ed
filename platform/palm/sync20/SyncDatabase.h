// One database open in the Sync Manager's session, held in memory until it is closed.
#pragma once
#include "PdbFile.h"
#include "SyncMgr.h"
#include <string>
#include <unordered_map>

class CSyncDatabase
{
public:
    CSyncDatabase(BYTE bHandle, const std::string& path, BYTE bMode);

    bool Load(const std::vector<BYTE>& image);
    void InitNew(const SyncCreateDbInfo& info);

    BYTE Handle() const { return m_bHandle; }
    const std::string& Path() const { return m_strPath; }

    long Count(WORD* pwCount) const;
    long ResetIndex();
    long ReadByIndex(SyncRawRecord& rec) const;
    long ReadById(SyncRawRecord& rec) const;
    long ReadNextInCategory(SyncRawRecord& rec);
    long ReadNextModified(SyncRawRecord& rec);
    long Write(SyncRawRecord& rec);
    long Delete(DWORD dwId);
    long PurgeAll();
    long PurgeCategory(short sCategory);
    long ReadAppInfo(SyncBlockInfo& info) const;
    long WriteAppInfo(const SyncBlockInfo& info);
    // Writes the file back when the session changed or created the database.
    long Save();

private:
    bool CanWrite() const { return (m_bMode & SYNC_OPEN_WRITE) != 0; }
    PdbRecord* FindById(DWORD dwId) const;
    DWORD NewId();
    void Reindex();
    long Fill(SyncRawRecord& rec, const PdbRecord& r) const;
    template <class Match> long ReadNext(SyncRawRecord& rec, Match match);
    template <class Match> long Purge(Match match);

    BYTE m_bHandle;
    std::string m_strPath;
    BYTE m_bMode;
    CPdbFile m_file;
    std::unordered_map<DWORD, PdbRecord*> m_byId;  // first record of each id
    bool m_bDuplicateIds = false;
    size_t m_nNext = 0;                            // position of the "next" reads
    DWORD m_dwNextId = 1;
    bool m_bChanged = false;
};
