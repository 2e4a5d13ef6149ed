// Maps from Win32 handles to the library's wrapper objects, shared by the process.
// Permanent entries belong to their objects (Attach/Detach); temporary wrappers are
// made on demand and freed once their handle is gone.
#pragma once

#include "afx.h"

#include <unordered_map>

template <class H, class T>
class CHandleMap {
public:
    typedef BOOL (*IsAliveFn)(H);
    typedef void (*DropFn)(T*);   // detaches and deletes a temporary wrapper

    CHandleMap(IsAliveFn isAlive, DropFn drop) : m_isAlive(isAlive), m_drop(drop) { ::InitializeCriticalSection(&m_cs); }

    T* LookupPermanent(H h)
    {
        Lock lock(m_cs);
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? NULL : it->second;
    }

    // The permanent wrapper, else a temporary one made by create().
    template <class Create>
    T* FromHandle(H h, Create create)
    {
        if (h == NULL)
            return NULL;
        Lock lock(m_cs);
        auto it = m_permanent.find(h);
        if (it != m_permanent.end())
            return it->second;
        auto tmp = m_temporary.find(h);
        if (tmp != m_temporary.end())
            return tmp->second;
        if (m_temporary.size() >= kPurgeAt)
            PurgeDead();
        T* p = create(h);
        m_temporary[h] = p;
        return p;
    }

    BOOL SetPermanent(H h, T* p)
    {
        Lock lock(m_cs);
        return m_permanent.emplace(h, p).second;
    }

    void RemovePermanent(H h, T* p)
    {
        Lock lock(m_cs);
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && (p == NULL || it->second == p))
            m_permanent.erase(it);
    }

    BOOL IsTemporary(H h, T* p)
    {
        Lock lock(m_cs);
        auto it = m_temporary.find(h);
        return it != m_temporary.end() && it->second == p;
    }

private:
    static const size_t kPurgeAt = 256;

    struct Lock {
        explicit Lock(CRITICAL_SECTION& cs) : m(cs) { ::EnterCriticalSection(&m); }
        ~Lock() { ::LeaveCriticalSection(&m); }
        CRITICAL_SECTION& m;
    };

    void PurgeDead()
    {
        for (auto it = m_temporary.begin(); it != m_temporary.end();) {
            if (!m_isAlive(it->first)) {
                m_drop(it->second);
                it = m_temporary.erase(it);
            } else {
                ++it;
            }
        }
    }

    CRITICAL_SECTION m_cs;
    std::unordered_map<H, T*> m_permanent;
    std::unordered_map<H, T*> m_temporary;
    IsAliveFn m_isAlive;
    DropFn m_drop;
};
