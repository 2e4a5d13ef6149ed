/*
 * Serves one database from a parsed image in memory: m_file holds the records in order, and m_byId
 * finds them by id. Load or InitNew fills the image before other calls; reads copy into the
 * caller's record, while changes stay in memory and set m_bChanged until Save writes the whole
 * file. Removing records renumbers those behind them and adjusts m_nNext, the position of the next
 * reads. The class takes no lock of its own; the session calls it under its mutex.
 */
#include "SyncDatabase.h"
#include "FileIO.h"
#include "PalmTime.h"
#include <algorithm>
#include <cstring>

namespace {
const BYTE kFlagMask = 0xF0;
const BYTE kCategoryMask = 0x0F;
const BYTE kNoCategory = SYNC_REC_DELETED | SYNC_REC_BUSY;  // records whose low bits hold the archived bit
const size_t kMaxRecords = 0xFFFF;
const short kMaxCategory = 15;

bool HasNoCategory(BYTE attributes) { return (attributes & kNoCategory) != 0; }

// The file's attribute byte carries the category, or the archived bit of a deleted record.
BYTE Encode(BYTE attributes, short category)
{
    // The low four bits have two meanings: for a deleted or busy record only the archived bit is
    // kept there, for the others they hold the category.
    if (HasNoCategory(attributes))
        return BYTE((attributes & kFlagMask) | (attributes & SYNC_REC_ARCHIVED));
    return BYTE((attributes & kFlagMask) | (category & kCategoryMask));
}
}

CSyncDatabase::CSyncDatabase(BYTE bHandle, const std::string& path, BYTE bMode)
    : m_bHandle(bHandle), m_strPath(path), m_bMode(bMode)
{
}

bool CSyncDatabase::Load(const std::vector<BYTE>& image)
{
    if (!m_file.Parse(image.data(), image.size()))
        return false;
    Reindex();
    return true;
}

void CSyncDatabase::InitNew(const SyncCreateDbInfo& info)
{
    m_file.m_strName.assign(info.m_szName, strnlen(info.m_szName, sizeof(info.m_szName)));
    m_file.m_wAttributes = info.m_wFlags;
    m_file.m_wVersion = info.m_wVersion;
    m_file.m_dwCreated = m_file.m_dwModified = CPalmTime::ToPalm(CPalmTime::Now());
    m_file.m_dwType = info.m_dwType;
    m_file.m_dwCreator = info.m_dwCreator;
    m_bChanged = true;
    Reindex();
}

void CSyncDatabase::Reindex()
{
    m_byId.clear();
    m_bDuplicateIds = false;
    DWORD maxId = m_file.m_dwUniqueIdSeed & CPdbFile::kMaxUniqueId;
    for (size_t i = 0; i < m_file.m_records.size(); ++i) {
        PdbRecord* r = m_file.m_records[i].get();
        r->m_nIndex = i;
        // emplace keeps the entry already there, so the first record of an id stays the one that
        // FindById returns.
        if (!m_byId.emplace(r->m_dwId, r).second)
            m_bDuplicateIds = true;
        maxId = std::max(maxId, r->m_dwId);
    }
    // With a seed of 100 and a highest id of 120 the next id is 121. Taking the old value into
    // account keeps a rebuild after a delete from moving the counter back to ids already given
    // out.
    m_dwNextId = std::max(m_dwNextId, maxId + 1);
}

PdbRecord* CSyncDatabase::FindById(DWORD dwId) const
{
    auto it = m_byId.find(dwId);
    return it == m_byId.end() ? nullptr : it->second;
}

DWORD CSyncDatabase::NewId()
{
    // The counter wraps from the largest id to 1 and skips ids in use; the bound on the tries ends
    // the search once each id has been looked at. 0 means that none is free, which Write reports
    // as SYNCERR_REMOTE_MEM.
    for (DWORD tries = 0; tries <= CPdbFile::kMaxUniqueId; ++tries) {
        if (m_dwNextId == 0 || m_dwNextId > CPdbFile::kMaxUniqueId)
            m_dwNextId = 1;
        const DWORD id = m_dwNextId++;
        if (!FindById(id))
            return id;
    }
    return 0;
}

long CSyncDatabase::Count(WORD* pwCount) const
{
    if (!pwCount)
        return SYNCERR_REMOTE_BAD_ARG;
    *pwCount = WORD(m_file.m_records.size());
    return SYNCERR_NONE;
}

long CSyncDatabase::ResetIndex()
{
    m_nNext = 0;
    return SYNCERR_NONE;
}

long CSyncDatabase::Fill(SyncRawRecord& rec, const PdbRecord& r) const
{
    if (!rec.m_pBuffer && rec.m_wBufferSize > 0)
        return SYNCERR_REMOTE_BAD_ARG;
    rec.m_dwRecordId = r.m_dwId;
    rec.m_wRecordIndex = WORD(r.m_nIndex);
    if (HasNoCategory(r.m_bAttributes)) {
        rec.m_bAttributes = BYTE((r.m_bAttributes & kFlagMask) | (r.m_bAttributes & SYNC_REC_ARCHIVED));
        rec.m_sCategory = 0;
    } else {
        rec.m_bAttributes = BYTE(r.m_bAttributes & kFlagMask);
        rec.m_sCategory = short(r.m_bAttributes & kCategoryMask);
    }
    // The full size is reported even when the copy is cut: a 100-byte record read into 40 bytes
    // gives size 100, 40 bytes of data and SYNCERR_NONE, so the caller has to compare the sizes.
    rec.m_dwRecordSize = DWORD(r.m_data.size());
    const size_t n = std::min(r.m_data.size(), size_t(rec.m_wBufferSize));
    if (n > 0)
        memcpy(rec.m_pBuffer, r.m_data.data(), n);
    return SYNCERR_NONE;
}

long CSyncDatabase::ReadByIndex(SyncRawRecord& rec) const
{
    if (rec.m_wRecordIndex >= m_file.m_records.size())
        return SYNCERR_NOT_FOUND;
    return Fill(rec, *m_file.m_records[rec.m_wRecordIndex]);
}

long CSyncDatabase::ReadById(SyncRawRecord& rec) const
{
    const PdbRecord* r = FindById(rec.m_dwRecordId);
    return r ? Fill(rec, *r) : SYNCERR_NOT_FOUND;
}

template <class Match> long CSyncDatabase::ReadNext(SyncRawRecord& rec, Match match)
{
    while (m_nNext < m_file.m_records.size()) {
        // The position moves on before the test, so the next call starts after the record
        // returned; both kinds of next read share it.
        const PdbRecord& r = *m_file.m_records[m_nNext++];
        if (match(r))
            return Fill(rec, r);
    }
    return SYNCERR_NOT_FOUND;
}

long CSyncDatabase::ReadNextInCategory(SyncRawRecord& rec)
{
    if (rec.m_sCategory < 0 || rec.m_sCategory > kMaxCategory)
        return SYNCERR_REMOTE_BAD_ARG;
    const short category = rec.m_sCategory;
    return ReadNext(rec, [category](const PdbRecord& r) {
        return !HasNoCategory(r.m_bAttributes) && (r.m_bAttributes & kCategoryMask) == category;
    });
}

long CSyncDatabase::ReadNextModified(SyncRawRecord& rec)
{
    return ReadNext(rec, [](const PdbRecord& r) {
        return (r.m_bAttributes & (SYNC_REC_MODIFIED | SYNC_REC_DELETED)) != 0;
    });
}

long CSyncDatabase::Write(SyncRawRecord& rec)
{
    if (!CanWrite())
        return SYNCERR_READ_ONLY;
    const BYTE attributes = BYTE(rec.m_bAttributes & (kFlagMask | SYNC_REC_ARCHIVED));
    // The arguments are checked before the first change, so a write refused here alters nothing.
    // The category of a deleted or busy record is not checked, as Encode does not store it.
    if (rec.m_dwRecordSize > SYNC_MAX_RECORD_SIZE || (rec.m_dwRecordSize > 0 && !rec.m_pBuffer) ||
        rec.m_dwRecordId > CPdbFile::kMaxUniqueId ||
        (!HasNoCategory(attributes) && (rec.m_sCategory < 0 || rec.m_sCategory > kMaxCategory)))
        return SYNCERR_REMOTE_BAD_ARG;
    // A known id replaces that record in place; an unknown one is added under that id, and 0 asks
    // for a new id.
    PdbRecord* r = rec.m_dwRecordId ? FindById(rec.m_dwRecordId) : nullptr;
    if (!r) {
        // The limit keeps the count and the record indexes within a WORD.
        if (m_file.m_records.size() >= kMaxRecords)
            return SYNCERR_REMOTE_MEM;
        const DWORD id = rec.m_dwRecordId ? rec.m_dwRecordId : NewId();
        if (id == 0)
            return SYNCERR_REMOTE_MEM;
        std::unique_ptr<PdbRecord> added(new PdbRecord);
        added->m_dwId = id;
        added->m_nIndex = m_file.m_records.size();
        r = added.get();
        m_file.m_records.push_back(std::move(added));
        m_byId.emplace(id, r);
    }
    r->m_bAttributes = Encode(attributes, rec.m_sCategory);
    r->m_data.assign(rec.m_pBuffer, rec.m_pBuffer + rec.m_dwRecordSize);
    rec.m_dwRecordId = r->m_dwId;
    rec.m_wRecordIndex = WORD(r->m_nIndex);
    m_bChanged = true;
    return SYNCERR_NONE;
}

long CSyncDatabase::Delete(DWORD dwId)
{
    if (!CanWrite())
        return SYNCERR_READ_ONLY;
    PdbRecord* r = FindById(dwId);
    if (!r)
        return SYNCERR_NOT_FOUND;
    const size_t index = r->m_nIndex;
    m_file.m_records.erase(m_file.m_records.begin() + index);
    // Keeps the next reads at the same record: with the position at 5, deleting index 2 makes it
    // 4.
    if (m_nNext > index)
        --m_nNext;
    // When ids repeat, another record may have to take over this id in m_byId, which takes a
    // rebuild; otherwise one entry goes and the later records move down by one.
    if (m_bDuplicateIds) {
        Reindex();
    } else {
        m_byId.erase(dwId);
        for (size_t i = index; i < m_file.m_records.size(); ++i)
            m_file.m_records[i]->m_nIndex = i;
    }
    m_bChanged = true;
    return SYNCERR_NONE;
}

template <class Match> long CSyncDatabase::Purge(Match match)
{
    if (!CanWrite())
        return SYNCERR_READ_ONLY;
    auto& records = m_file.m_records;
    const size_t before = records.size();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const std::unique_ptr<PdbRecord>& r) { return match(*r); }),
                  records.end());
    // The erased records are freed, so m_byId holds dangling pointers until Reindex has run; the
    // next reads start over.
    if (records.size() != before) {
        m_bChanged = true;
        m_nNext = 0;
        Reindex();
    }
    return SYNCERR_NONE;
}

long CSyncDatabase::PurgeAll()
{
    return Purge([](const PdbRecord&) { return true; });
}

long CSyncDatabase::PurgeCategory(short sCategory)
{
    if (sCategory < 0 || sCategory > kMaxCategory)
        return SYNCERR_REMOTE_BAD_ARG;
    return Purge([sCategory](const PdbRecord& r) {
        return !HasNoCategory(r.m_bAttributes) && (r.m_bAttributes & kCategoryMask) == sCategory;
    });
}

long CSyncDatabase::ReadAppInfo(SyncBlockInfo& info) const
{
    const std::vector<BYTE>& block = m_file.m_appInfo;
    // Set before the checks, so a caller with too small a buffer learns the size it needs.
    info.m_wBytes = WORD(std::min(block.size(), size_t(0xFFFF)));
    if (block.empty())
        return SYNCERR_NOT_FOUND;
    if (block.size() > info.m_wBufferSize)
        return SYNCERR_BUFFER_TOO_SMALL;
    if (!info.m_pBuffer)
        return SYNCERR_REMOTE_BAD_ARG;
    memcpy(info.m_pBuffer, block.data(), block.size());
    return SYNCERR_NONE;
}

long CSyncDatabase::WriteAppInfo(const SyncBlockInfo& info)
{
    if (!CanWrite())
        return SYNCERR_READ_ONLY;
    if (info.m_wBytes > 0 && !info.m_pBuffer)
        return SYNCERR_REMOTE_BAD_ARG;
    m_file.m_appInfo.assign(info.m_pBuffer, info.m_pBuffer + info.m_wBytes);
    m_bChanged = true;
    return SYNCERR_NONE;
}

long CSyncDatabase::Save()
{
    if (!m_bChanged)
        return SYNCERR_NONE;
    m_file.m_dwModified = CPalmTime::ToPalm(CPalmTime::Now());
    ++m_file.m_dwModNumber;
    // The seed saved is one below the next id, 120 when that is 121, and is never lowered.
    m_file.m_dwUniqueIdSeed = std::max(m_file.m_dwUniqueIdSeed, m_dwNextId - 1);
    if (!CFileIO::WriteAtomic(m_strPath, m_file.Serialize()))
        return SYNCERR_REMOTE_SYS;
    m_bChanged = false;
    return SYNCERR_NONE;
}
