#include "PdbFile.h"
#include <algorithm>
#include <cstring>

namespace {
const WORD kResourceDbFlag = 0x0001;
const size_t kNameField = 32;
const size_t kGapSize = 2;

DWORD Be32(const BYTE* p) { return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | p[3]; }
WORD Be16(const BYTE* p) { return WORD((p[0] << 8) | p[1]); }
void Put32(BYTE* p, DWORD v) { p[0] = BYTE(v >> 24); p[1] = BYTE(v >> 16); p[2] = BYTE(v >> 8); p[3] = BYTE(v); }
void Put16(BYTE* p, WORD v) { p[0] = BYTE(v >> 8); p[1] = BYTE(v); }

struct Block
{
    size_t offset;
    size_t order;                // appinfo, sortinfo, then records in list order
    std::vector<BYTE>* target;
};
}

bool CPdbFile::Parse(const BYTE* p, size_t n)
{
    if (!p || n < kHeaderSize)
        return false;
    const BYTE* nul = std::find(p, p + kNameField, BYTE(0));
    if (nul == p + kNameField)
        return false;
    m_strName.assign(reinterpret_cast<const char*>(p), nul - p);
    m_wAttributes = Be16(p + 32);
    m_wVersion = Be16(p + 34);
    m_dwCreated = Be32(p + 36);
    m_dwModified = Be32(p + 40);
    m_dwBackedUp = Be32(p + 44);
    m_dwModNumber = Be32(p + 48);
    const DWORD appInfoOffset = Be32(p + 52);
    const DWORD sortInfoOffset = Be32(p + 56);
    m_dwType = Be32(p + 60);
    m_dwCreator = Be32(p + 64);
    m_dwUniqueIdSeed = Be32(p + 68);
    const DWORD nextList = Be32(p + 72);
    const size_t count = Be16(p + 76);
    if ((m_wAttributes & kResourceDbFlag) || nextList != 0)
        return false;
    const size_t listEnd = kHeaderSize + count * kEntrySize;
    if (listEnd > n)
        return false;

    m_appInfo.clear();
    m_sortInfo.clear();
    m_records.clear();
    m_records.reserve(count);
    std::vector<Block> blocks;
    blocks.reserve(count + 2);
    if (appInfoOffset)
        blocks.push_back({appInfoOffset, 0, &m_appInfo});
    if (sortInfoOffset)
        blocks.push_back({sortInfoOffset, 1, &m_sortInfo});
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = p + kHeaderSize + i * kEntrySize;
        std::unique_ptr<PdbRecord> rec(new PdbRecord);
        rec->m_bAttributes = e[4];
        rec->m_dwId = (DWORD(e[5]) << 16) | (DWORD(e[6]) << 8) | e[7];
        blocks.push_back({Be32(e), 2 + i, &rec->m_data});
        m_records.push_back(std::move(rec));
    }
    for (const Block& b : blocks)
        if (b.offset < listEnd || b.offset > n)
            return false;
    // A block ends where the next one in the file begins.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.offset < b.offset; });
    for (size_t i = 0; i < blocks.size(); ++i) {
        const size_t end = i + 1 < blocks.size() ? blocks[i + 1].offset : n;
        blocks[i].target->assign(p + blocks[i].offset, p + end);
    }
    return true;
}

std::vector<BYTE> CPdbFile::Serialize() const
{
    size_t total = kHeaderSize + m_records.size() * kEntrySize + kGapSize + m_appInfo.size() + m_sortInfo.size();
    for (const auto& r : m_records)
        total += r->m_data.size();
    std::vector<BYTE> out(total, 0);
    BYTE* p = out.data();
    memcpy(p, m_strName.data(), std::min(m_strName.size(), kNameField - 1));
    Put16(p + 32, m_wAttributes);
    Put16(p + 34, m_wVersion);
    Put32(p + 36, m_dwCreated);
    Put32(p + 40, m_dwModified);
    Put32(p + 44, m_dwBackedUp);
    Put32(p + 48, m_dwModNumber);
    size_t pos = kHeaderSize + m_records.size() * kEntrySize + kGapSize;
    Put32(p + 52, m_appInfo.empty() ? 0 : DWORD(pos));
    pos += m_appInfo.size();
    Put32(p + 56, m_sortInfo.empty() ? 0 : DWORD(pos));
    pos += m_sortInfo.size();
    Put32(p + 60, m_dwType);
    Put32(p + 64, m_dwCreator);
    Put32(p + 68, m_dwUniqueIdSeed);
    Put16(p + 76, WORD(m_records.size()));
    size_t at = kHeaderSize + m_records.size() * kEntrySize + kGapSize;
    if (!m_appInfo.empty())
        memcpy(p + at, m_appInfo.data(), m_appInfo.size());
    at += m_appInfo.size();
    if (!m_sortInfo.empty())
        memcpy(p + at, m_sortInfo.data(), m_sortInfo.size());
    at += m_sortInfo.size();
    for (size_t i = 0; i < m_records.size(); ++i) {
        const PdbRecord& r = *m_records[i];
        BYTE* e = p + kHeaderSize + i * kEntrySize;
        Put32(e, DWORD(at));
        e[4] = r.m_bAttributes;
        e[5] = BYTE(r.m_dwId >> 16);
        e[6] = BYTE(r.m_dwId >> 8);
        e[7] = BYTE(r.m_dwId);
        if (!r.m_data.empty())
            memcpy(p + at, r.m_data.data(), r.m_data.size());
        at += r.m_data.size();
    }
    return out;
}
