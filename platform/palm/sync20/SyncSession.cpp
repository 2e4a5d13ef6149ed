/*
 * Keeps the registrations and open databases of the process behind one mutex and turns names and
 * handles into CSyncDatabase objects. Open and Create resolve the name to a path, take the lock,
 * pick a free handle and put the database in m_open; Close saves it and frees the handle. IsOpen,
 * NewHandle and SetReadLimit expect the caller to hold the lock, which is not recursive. Opening
 * or creating also restarts the count of reads that CountRecordRead checks.
 */
#include "SyncSession.h"
#include "FileIO.h"
#include "HandheldFolder.h"
#include "HandheldIni.h"
#include <cstring>

namespace {
const size_t kMaxOpen = 32;
const BYTE kResourceDbFlag = 0x01;
}

CSyncSession& CSyncSession::Instance()
{
    static CSyncSession session;
    return session;
}

long CSyncSession::Register(DWORD* pdwHandle)
{
    if (!pdwHandle)
        return SYNCERR_REMOTE_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    // 0 is skipped when the counter wraps, so it never stands for a registration.
    if (m_dwNextRegistration == 0)
        m_dwNextRegistration = 1;
    *pdwHandle = m_dwNextRegistration++;
    m_registrations.insert(*pdwHandle);
    return SYNCERR_NONE;
}

long CSyncSession::Unregister(DWORD dwHandle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown handle leaves here, so a stray call cannot reach the clean-up below.
    if (!m_registrations.erase(dwHandle))
        return SYNCERR_REMOTE_BAD_ARG;
    // The session is over: databases still open are dropped, their files stay as they were.
    if (m_registrations.empty())
        m_open.clear();
    return SYNCERR_NONE;
}

long CSyncSession::PathOf(const char* pszName, int nCardNo, std::string& path) const
{
    std::string dir;
    if (!CHandheldFolder::Get(dir))
        return SYNCERR_COMM_NOT_INIT;
    if (!CHandheldFolder::IsValidDbName(pszName))
        return SYNCERR_REMOTE_BAD_ARG;
    if (nCardNo != 0)
        return SYNCERR_NOT_FOUND;
    path = CHandheldFolder::DatabasePath(dir, pszName);
    return SYNCERR_NONE;
}

bool CSyncSession::IsOpen(const std::string& path) const
{
    // Compared without case, as Windows file names are: two spellings of one name must not open
    // the same file twice.
    for (const auto& db : m_open)
        if (lstrcmpiA(db.second->Path().c_str(), path.c_str()) == 0)
            return true;
    return false;
}

long CSyncSession::NewHandle(BYTE& bHandle) const
{
    if (m_open.size() >= kMaxOpen)
        return SYNCERR_TOO_MANY_OPEN;
    // Gives the lowest free handle; 0 is never given out.
    for (unsigned h = 1; h <= 0xFF; ++h)
        if (!m_open.count(BYTE(h))) {
            bHandle = BYTE(h);
            return SYNCERR_NONE;
        }
    return SYNCERR_TOO_MANY_OPEN;
}

DWORD CSyncSession::ReadLimit() const
{
    std::string dir;
    return CHandheldFolder::Get(dir) ? CHandheldIni::Read(dir).m_dwLinkLostAfterReads : 0;
}

void CSyncSession::SetReadLimit(DWORD dwLimit)
{
    m_dwReadLimit = dwLimit;
    m_dwReads = 0;
}

bool CSyncSession::CountRecordRead()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dwReadLimit)
        return true;
    // With a limit of 3 the first three reads pass, and later ones fail until Open or Create
    // resets the count; a limit of 0 means none.
    if (m_dwReads < m_dwReadLimit) {
        ++m_dwReads;
        return true;
    }
    return false;
}

long CSyncSession::Open(const char* pszName, int nCardNo, BYTE* pbHandle, BYTE bMode)
{
    if (!pbHandle)
        return SYNCERR_REMOTE_BAD_ARG;
    std::string path;
    long err = PathOf(pszName, nCardNo, path);
    if (err)
        return err;
    const DWORD dwReadLimit = ReadLimit();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (IsOpen(path))
        return SYNCERR_ALREADY_OPEN;
    BYTE handle = 0;
    if ((err = NewHandle(handle)) != SYNCERR_NONE)
        return err;
    std::vector<BYTE> image;
    const DWORD read = CFileIO::ReadAll(path, image);
    if (read == ERROR_FILE_NOT_FOUND || read == ERROR_PATH_NOT_FOUND)
        return SYNCERR_NOT_FOUND;
    if (read != ERROR_SUCCESS)
        return SYNCERR_REMOTE_SYS;
    std::unique_ptr<CSyncDatabase> db(new CSyncDatabase(handle, path, bMode));
    if (!db->Load(image))
        return SYNCERR_BAD_DB_FILE;
    // Reached only on success: a failed open leaves the old limit and count in place and the
    // handle free.
    m_open[handle] = std::move(db);
    SetReadLimit(dwReadLimit);
    *pbHandle = handle;
    return SYNCERR_NONE;
}

long CSyncSession::Create(SyncCreateDbInfo* pInfo)
{
    if (!pInfo || !memchr(pInfo->m_szName, 0, sizeof(pInfo->m_szName)))
        return SYNCERR_REMOTE_BAD_ARG;
    std::string path;
    long err = PathOf(pInfo->m_szName, pInfo->m_bCardNo, path);
    if (err)
        return err;
    if (pInfo->m_wFlags & kResourceDbFlag)
        return SYNCERR_BAD_OPERATION;
    const DWORD dwReadLimit = ReadLimit();
    std::lock_guard<std::mutex> lock(m_mutex);
    // A created database has no file until it is closed, so both the open databases and the folder
    // have to be searched.
    if (IsOpen(path) || CFileIO::Exists(path))
        return SYNCERR_ALREADY_EXISTS;
    BYTE handle = 0;
    if ((err = NewHandle(handle)) != SYNCERR_NONE)
        return err;
    std::unique_ptr<CSyncDatabase> db(new CSyncDatabase(handle, path, SYNC_OPEN_READ | SYNC_OPEN_WRITE));
    db->InitNew(*pInfo);
    m_open[handle] = std::move(db);
    SetReadLimit(dwReadLimit);
    pInfo->m_bFileHandle = handle;
    return SYNCERR_NONE;
}

long CSyncSession::Close(BYTE bHandle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_open.find(bHandle);
    if (it == m_open.end())
        return SYNCERR_NO_FILES_OPEN;
    const long err = it->second->Save();
    // The handle is released even when Save fails; the caller gets the error but cannot close
    // again.
    m_open.erase(it);
    return err;
}

long CSyncSession::DeleteDb(const char* pszName, int nCardNo)
{
    std::string path;
    const long err = PathOf(pszName, nCardNo, path);
    if (err)
        return err;
    const DWORD dwReadLimit = ReadLimit();
    std::lock_guard<std::mutex> lock(m_mutex);
    // An open database with changes would write its file again on Close, so it must be closed
    // before its file is deleted.
    if (IsOpen(path))
        return SYNCERR_ALREADY_OPEN;
    if (!CFileIO::Exists(path))
        return SYNCERR_NOT_FOUND;
    return DeleteFileA(path.c_str()) ? SYNCERR_NONE : SYNCERR_REMOTE_SYS;
}
