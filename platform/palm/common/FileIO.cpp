#include "FileIO.h"

namespace {
const char* const kTempSuffix = ".tmp~";

class CHandle
{
public:
    explicit CHandle(HANDLE h) : m_h(h) {}
    ~CHandle() { if (IsValid()) CloseHandle(m_h); }
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }
private:
    HANDLE m_h;
};

bool WriteAllTo(HANDLE h, const BYTE* p, size_t n)
{
    while (n > 0) {
        DWORD chunk = n > 0x40000000 ? 0x40000000 : DWORD(n), done = 0;
        if (!WriteFile(h, p, chunk, &done, nullptr) || done == 0)
            return false;
        p += done;
        n -= done;
    }
    return true;
}
}

bool CFileIO::Exists(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD CFileIO::ReadAll(const std::string& path, std::vector<BYTE>& data)
{
    CHandle f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.IsValid())
        return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(f.Get(), &size))
        return GetLastError();
    if (size.QuadPart > 0x7FFFFFFF)
        return ERROR_FILE_TOO_LARGE;
    data.resize(size_t(size.QuadPart));
    size_t got = 0;
    while (got < data.size()) {
        DWORD done = 0;
        if (!ReadFile(f.Get(), data.data() + got, DWORD(data.size() - got), &done, nullptr))
            return GetLastError();
        if (done == 0)
            break;
        got += done;
    }
    data.resize(got);
    return ERROR_SUCCESS;
}

bool CFileIO::WriteAtomic(const std::string& path, const std::vector<BYTE>& data)
{
    const std::string temp = path + kTempSuffix;
    bool written;
    {
        CHandle f(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
        written = f.IsValid() && WriteAllTo(f.Get(), data.data(), data.size()) && FlushFileBuffers(f.Get());
    }
    if (written && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temp.c_str());
    return false;
}

bool CFileIO::Append(const std::string& path, const std::string& text)
{
    CHandle f(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    return f.IsValid() && WriteAllTo(f.Get(), reinterpret_cast<const BYTE*>(text.data()), text.size());
}
