/*
 * Builds the surroundings that the tests run in: folders, registry paths, database images and
 * child processes. The scratch objects publish a folder or a key through an environment variable,
 * which code in this process and children started by RunProcess can read, and their destructors
 * remove both again. The variables belong to the whole process, so two live objects of one class
 * would get in each other's way: the later name wins, and either destructor clears it. Database
 * images are assembled in memory and written out as plain bytes.
 */
#include "PalmTestUtil.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
// Numbers in a .pdb are stored high byte first: 0x44415441 becomes 44 41 54 41, which reads "DATA"
// in the file. The bytes must already exist, because operator[] does not grow the vector.
void Put32(std::vector<BYTE>& v, size_t at, DWORD x)
{
    v[at] = BYTE(x >> 24); v[at + 1] = BYTE(x >> 16); v[at + 2] = BYTE(x >> 8); v[at + 3] = BYTE(x);
}
void Put16(std::vector<BYTE>& v, size_t at, WORD x) { v[at] = BYTE(x >> 8); v[at + 1] = BYTE(x); }
void Append(std::vector<BYTE>& v, const std::string& s) { v.insert(v.end(), s.begin(), s.end()); }

// Empties a folder before removing it, since RemoveDirectoryA refuses one that still has entries.
// Failures are ignored.
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            // The search also returns these two entries. Recursing into ".." would climb out of
            // the folder and delete its neighbours.
            if (name == "." || name == "..")
                continue;
            const std::string path = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        // The search must be closed before the folder is removed, because an open search handle
        // keeps the folder in use.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}
}

// Offsets are taken from the current size just before each block is appended, so the order of the
// steps is the order in the file: header and list, application info, sort info, records. The name
// should stay below 32 bytes; the zero fill supplies its end, and a longer one would run into the
// fields behind it.
std::vector<BYTE> BuildPdb(const PdbLayout& layout)
{
    const size_t n = layout.m_records.size();
    // Header, 8 bytes per record and 2 bytes of padding: three records give 78 + 24 + 2 = 104. The
    // zero fill also means "no block" for offsets that are not set below.
    std::vector<BYTE> v(78 + 8 * n + 2, 0);
    memcpy(v.data(), layout.m_strName.data(), layout.m_strName.size());
    Put16(v, 32, layout.m_wAttributes);
    Put16(v, 34, 1);
    Put32(v, 36, 0xC0000000);
    Put32(v, 40, 0xC0000001);
    Put32(v, 48, 7);
    Put32(v, 60, layout.m_dwType);
    Put32(v, 64, layout.m_dwCreator);
    Put32(v, 68, layout.m_dwSeed);
    Put16(v, 76, WORD(n));
    if (!layout.m_strAppInfo.empty()) {
        Put32(v, 52, DWORD(v.size()));
        Append(v, layout.m_strAppInfo);
    }
    if (!layout.m_strSortInfo.empty()) {
        Put32(v, 56, DWORD(v.size()));
        Append(v, layout.m_strSortInfo);
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t e = 78 + 8 * i;
        Put32(v, e, DWORD(v.size()));
        v[e + 4] = layout.m_records[i].m_bAttributes;
        // Three bytes hold the id, so 0x010203 is stored as 01 02 03 and anything above 24 bits is
        // lost.
        v[e + 5] = BYTE(layout.m_records[i].m_dwId >> 16);
        v[e + 6] = BYTE(layout.m_records[i].m_dwId >> 8);
        v[e + 7] = BYTE(layout.m_records[i].m_dwId);
        Append(v, layout.m_records[i].m_strData);
    }
    return v;
}

std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // A missing file gives an empty vector, the same as an empty file.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& data)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// Folders count as existing too.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

CScratchHandheld::CScratchHandheld()
{
    static LONG counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    char name[64];
    // The process id separates test programs running side by side, the counter separates objects
    // within one, and the tick count helps against folders left by an earlier process with the
    // same id.
    snprintf(name, sizeof(name), "palm%lu_%ld_%lu", GetCurrentProcessId(), InterlockedIncrement(&counter),
             GetTickCount());
    m_strDir = std::string(temp) + name;
    CreateDirectoryA(m_strDir.c_str(), nullptr);
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_strDir.c_str());
}

CScratchHandheld::~CScratchHandheld()
{
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", nullptr);
    RemoveTree(m_strDir);
}

std::vector<std::string> CScratchHandheld::Files() const
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((m_strDir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    do {
        // Subfolders are left out of the list.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return files;
}

CScratchConduitKey::CScratchConduitKey()
{
    static LONG counter = 0;
    // The key is named here but not created; it appears with the first registration, if there is
    // one.
    m_strKey = "Software\\HotSync\\Test" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(InterlockedIncrement(&counter));
    SetEnvironmentVariableA("HOTSYNC_CONDUITS_KEY", m_strKey.c_str());
}

CScratchConduitKey::~CScratchConduitKey()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, m_strKey.c_str());
    SetEnvironmentVariableA("HOTSYNC_CONDUITS_KEY", nullptr);
}

DWORD RunProcess(const std::string& commandLine, std::string& output)
{
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &sa, 0);
    // The child inherits the write end but has no use for the read end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a writable, zero-terminated buffer, which a const string cannot
    // provide.
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back('\0');
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return DWORD(-1);
    }
    // The parent's copy of the write end must go before reading starts. While it is open the pipe
    // has a writer, and ReadFile would wait for ever after the child has ended.
    CloseHandle(writeEnd);
    output.clear();
    char buf[4096];
    DWORD n = 0;
    // Output is drained before waiting for the process. The other way round, a child that fills
    // the pipe would block on writing while this side waits for it to exit.
    while (ReadFile(readEnd, buf, sizeof(buf), &n, nullptr) && n > 0)
        output.append(buf, n);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

std::string ModuleFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string s = path;
    // The result has no trailing backslash; callers add their own.
    return s.substr(0, s.find_last_of('\\'));
}
