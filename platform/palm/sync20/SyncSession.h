// The Sync Manager's process-wide state: conduit registrations and open databases.
#pragma once
#include "SyncDatabase.h"
#include <map>
#include <memory>
#include <mutex>
#include <set>

class CSyncSession
{
public:
    static CSyncSession& Instance();

    long Register(DWORD* pdwHandle);
    long Unregister(DWORD dwHandle);
    long Open(const char* pszName, int nCardNo, BYTE* pbHandle, BYTE bMode);
    long Create(SyncCreateDbInfo* pInfo);
    long Close(BYTE bHandle);
    long DeleteDb(const char* pszName, int nCardNo);

    // Counts one record read; false once the reads that handheld.ini allows since the
    // latest open or create (LinkLostAfterReads) are used up.
    bool CountRecordRead();

    // Runs f on the open database of the handle, under the session's lock.
    template <class F> long WithDb(BYTE bHandle, F f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_open.find(bHandle);
        return it == m_open.end() ? SYNCERR_NO_FILES_OPEN : f(*it->second);
    }

private:
    // The database file of a name on the handheld, or an error code.
    long PathOf(const char* pszName, int nCardNo, std::string& path) const;
    bool IsOpen(const std::string& path) const;
    DWORD ReadLimit() const;
    void SetReadLimit(DWORD dwLimit);
    long NewHandle(BYTE& bHandle) const;

    std::mutex m_mutex;
    std::map<BYTE, std::unique_ptr<CSyncDatabase>> m_open;
    std::set<DWORD> m_registrations;
    DWORD m_dwNextRegistration = 1;
    DWORD m_dwReadLimit = 0;
    DWORD m_dwReads = 0;
};
