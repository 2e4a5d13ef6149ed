// Fixtures of the handheld stand-in tests: a scratch handheld folder and .pdb images built by hand.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct PdbRecordSpec
{
    BYTE        m_bAttributes;   // the file's attribute byte
    DWORD       m_dwId;
    std::string m_strData;
};

struct PdbLayout
{
    std::string m_strName = "TestDB";
    DWORD       m_dwType = 0x44415441;      // 'DATA'
    DWORD       m_dwCreator = 0x74657374;   // 'test'
    WORD        m_wAttributes = 0;
    DWORD       m_dwSeed = 0;
    std::string m_strAppInfo;
    std::string m_strSortInfo;
    std::vector<PdbRecordSpec> m_records;
};

// A .pdb image written independently of the stand-in's own writer.
std::vector<BYTE> BuildPdb(const PdbLayout& layout);

std::vector<BYTE> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<BYTE>& data);
void WriteText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

// A fresh handheld folder in %TEMP%, named by the environment variable of SYNC20 while it lives.
class CScratchHandheld
{
public:
    CScratchHandheld();
    ~CScratchHandheld();
    const std::string& Dir() const { return m_strDir; }
    std::string Path(const std::string& file) const { return m_strDir + "\\" + file; }
    std::string DbPath(const std::string& name) const { return Path(name + ".pdb"); }
    void AddDb(const PdbLayout& layout) const { WriteBytes(DbPath(layout.m_strName), BuildPdb(layout)); }
    void WriteIni(const std::string& text) const { WriteText(Path("handheld.ini"), text); }
    std::vector<std::string> Files() const;

private:
    std::string m_strDir;
};

// A registry key of its own for the conduit registrations of one test (CONDMGR and hotsync.exe).
class CScratchConduitKey
{
public:
    CScratchConduitKey();
    ~CScratchConduitKey();
    const std::string& Key() const { return m_strKey; }

private:
    std::string m_strKey;
};

// Runs a command line, returns its exit code and collects its standard output.
DWORD RunProcess(const std::string& commandLine, std::string& output);
std::string ModuleFolder();
