// afxlite: synchronisation objects.
#ifndef AFXLITE_AFXMT_H
#define AFXLITE_AFXMT_H

#include "afx.h"

// Puts Win32 synchronisation objects behind one Lock and Unlock interface, with CSingleLock as a
// scoped holder. The base keeps the handle and a Lock with a timeout; derived classes supply
// Unlock, since each kind of object is released differently. CSingleLock keeps a plain pointer, so
// the object must outlive it, and m_bAcquired is what IsLocked reports.
class AFXLITE_API CSyncObject : public CObject {
public:
    explicit CSyncObject(LPCTSTR pstrName);
    virtual ~CSyncObject();
    operator HANDLE() const { return m_hObject; }
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = NULL);
    HANDLE m_hObject;
};

class AFXLITE_API CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    virtual ~CCriticalSection();
    operator CRITICAL_SECTION*() { return &m_sect; }
    BOOL Lock();
    virtual BOOL Lock(DWORD dwTimeout);
    // Declaring Unlock here hides the base overloads; the using line below brings the counted one
    // back.
    virtual BOOL Unlock();
    using CSyncObject::Unlock;
    // A critical section is not a kernel object and has no handle, so wait functions can't take
    // it.
    CRITICAL_SECTION m_sect;
};

class AFXLITE_API CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCTSTR lpszName = NULL, LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
    virtual BOOL Unlock();
    using CSyncObject::Unlock;
};

class AFXLITE_API CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = NULL,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
    BOOL SetEvent();
    BOOL PulseEvent();
    BOOL ResetEvent();
    virtual BOOL Unlock();
    using CSyncObject::Unlock;
};

class AFXLITE_API CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCTSTR pstrName = NULL,
                        LPSECURITY_ATTRIBUTES lpsaAttributes = NULL);
    virtual BOOL Unlock();
    // Both Unlock forms are declared here, so no using line is needed.
    virtual BOOL Unlock(LONG lCount, LPLONG lprevCount = NULL);
};

class AFXLITE_API CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    BOOL Lock(DWORD dwTimeOut = INFINITE);
    BOOL Unlock();
    BOOL Unlock(LONG lCount, LPLONG lPrevCount = NULL);
    BOOL IsLocked() { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    HANDLE m_hObject;
    BOOL m_bAcquired;
};

#endif
