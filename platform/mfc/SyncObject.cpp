// Synchronisation objects over the Win32 kernel objects and critical sections.
#include "afxmt.h"

// Wraps mutexes, events, semaphores and critical sections behind one Lock/Unlock interface, with a
// guard that releases on destruction. The kernel object classes create their handle in the
// constructor and throw if that fails; the base class waits on the handle and closes it. Critical
// sections have no handle and replace the locking methods with their own. The guard keeps a plain
// pointer to its object, which therefore must outlive it.
CSyncObject::CSyncObject(LPCTSTR) : m_hObject(NULL) {}
CSyncObject::~CSyncObject()
{
    if (m_hObject != NULL)
        ::CloseHandle(m_hObject);
}
BOOL CSyncObject::Lock(DWORD dwTimeout) { return ::WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0; }
BOOL CSyncObject::Unlock(LONG, LPLONG) { return TRUE; }

CCriticalSection::CCriticalSection() : CSyncObject(NULL) { ::InitializeCriticalSection(&m_sect); }
CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }
BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}
BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    if (dwTimeout == INFINITE)
        return Lock();
    // A critical section has no timed wait, so it is polled about once per millisecond; a timeout
    // of 0 makes a single attempt.
    DWORD dwStart = ::GetTickCount();
    while (!::TryEnterCriticalSection(&m_sect)) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (::GetTickCount() - dwStart >= dwTimeout)
            return FALSE;
        ::Sleep(1);
    }
    return TRUE;
}
BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsa) : CSyncObject(lpszName)
{
    m_hObject = ::CreateMutexA(lpsa, bInitiallyOwn, lpszName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}
BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsa)
    : CSyncObject(lpszName)
{
    // For an event, bInitiallyOwn sets the initial state: TRUE creates it signalled.
    m_hObject = ::CreateEventA(lpsa, bManualReset, bInitiallyOwn, lpszName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}
BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
BOOL CEvent::Unlock() { return TRUE; }

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCTSTR pstrName, LPSECURITY_ATTRIBUTES lpsa)
    : CSyncObject(pstrName)
{
    m_hObject = ::CreateSemaphoreA(lpsa, lInitialCount, lMaxCount, pstrName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}
BOOL CSemaphore::Unlock() { return Unlock(1, NULL); }
BOOL CSemaphore::Unlock(LONG lCount, LPLONG lpPrevCount) { return ::ReleaseSemaphore(m_hObject, lCount, lpPrevCount); }

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject ? pObject->m_hObject : NULL), m_bAcquired(FALSE)
{
    if (bInitialLock)
        Lock();
}
CSingleLock::~CSingleLock() { Unlock(); }
BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    if (m_pObject == NULL)
        return FALSE;
    // A guard that already holds the object does not lock it again, so one Unlock balances
    // repeated calls.
    if (!m_bAcquired)
        m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}
BOOL CSingleLock::Unlock()
{
    // The flag stays set if the release fails, and clearing it on success keeps the destructor
    // from releasing twice.
    if (m_bAcquired && m_pObject != NULL)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    if (m_bAcquired && m_pObject != NULL)
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}
