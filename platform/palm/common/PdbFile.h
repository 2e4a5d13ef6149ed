// A record database in the standard Palm database file format (.pdb), held in memory.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

struct PdbRecord
{
    BYTE              m_bAttributes = 0;  // the file's attribute byte: flags and category or archived bit
    DWORD             m_dwId = 0;         // 24-bit unique id
    std::vector<BYTE> m_data;
    size_t            m_nIndex = 0;       // position in the record list, kept by the owner
};

class CPdbFile
{
public:
    static const size_t kHeaderSize = 78;
    static const size_t kEntrySize = 8;
    static const DWORD kMaxUniqueId = 0x00FFFFFF;

    std::string m_strName;
    WORD  m_wAttributes = 0;
    WORD  m_wVersion = 0;
    DWORD m_dwCreated = 0;    // seconds since 1904
    DWORD m_dwModified = 0;
    DWORD m_dwBackedUp = 0;
    DWORD m_dwModNumber = 0;
    DWORD m_dwType = 0;
    DWORD m_dwCreator = 0;
    DWORD m_dwUniqueIdSeed = 0;
    std::vector<BYTE> m_appInfo;   // empty: none
    std::vector<BYTE> m_sortInfo;  // empty: none
    std::vector<std::unique_ptr<PdbRecord>> m_records;

    // Reads a whole file image; false when it is not a well-formed record database.
    bool Parse(const BYTE* p, size_t n);
    std::vector<BYTE> Serialize() const;
};
