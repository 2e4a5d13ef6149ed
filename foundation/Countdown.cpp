/*
 * Runs countdowns on thread timers and tells each one's client about every tick. Start enters the
 * object in a map under its timer identifier; TimerProc, which receives only that identifier,
 * finds the object there, and Stop takes it out. The client normally answers a tick by calling
 * TickWindow, which reads the elapsed time and either updates a title or presses a button. With
 * the manual clock, Step takes the place of the timer and delivers the ticks itself.
 */
#include "Countdown.h"

#include <afxcoll.h>
#include <afxmt.h>

namespace
{
const char kTitleFormat[] = "%s (%lu %s)";
const DWORD kSecond = 1000;
// The seconds left are rounded so that a fresh countdown of n seconds shows n - 1.
const DWORD kRounding = 100;

DWORD g_dwSecondLength = kSecond;
BOOL g_bManualClock = FALSE;
// Milliseconds of the manual clock; moved by Step only.
volatile LONG g_nManualNow = 0;
// Kept per thread, so that a step on one thread does not block a step on another.
thread_local BOOL t_bStepping = FALSE;

CCriticalSection& TimerLock()
{
    static CCriticalSection s_lock;
    return s_lock;
}

CMapPtrToPtr& TimerMap()
{
    static CMapPtrToPtr s_map;
    return s_map;
}
}

CCountdown::CCountdown()
    : m_nTimerId(0), m_dwThreadId(0), m_bManual(FALSE), m_dwSeconds(1), m_dwTimeout(0), m_dwStartTick(0), m_pClient(NULL)
{
}

CCountdown::~CCountdown()
{
    Stop();
}

void CCountdown::SetLength(DWORD dwSeconds)
{
    // A length of 5 gives a timeout of 4000 ms. A length of 0 or 1 gives 0, so the countdown is
    // over at its first tick.
    m_dwSeconds = dwSeconds < 1 ? 1 : dwSeconds;
    m_dwTimeout = (m_dwSeconds - 1) * kSecond;
}

BOOL CCountdown::Start(CCountdownClient* pClient)
{
    // Ending a running timer first keeps one object from having two entries in the map.
    Stop();
    m_pClient = pClient;
    m_bManual = g_bManualClock;
    m_dwThreadId = GetCurrentThreadId();
    // A manual countdown keeps a timer for its identifier, one that never comes due.
    UINT nPeriod = m_bManual ? USER_TIMER_MAXIMUM : g_dwSecondLength;
    TimerLock().Lock();
    m_nTimerId = SetTimer(NULL, 0, nPeriod, &CCountdown::TimerProc);
    if (m_nTimerId)
        TimerMap().SetAt((void*)m_nTimerId, this);
    TimerLock().Unlock();
    m_dwStartTick = m_bManual ? (DWORD)g_nManualNow : GetTickCount();
    return m_nTimerId != 0;
}

void CCountdown::Stop()
{
    if (!m_nTimerId)
        return;
    TimerLock().Lock();
    KillTimer(NULL, m_nTimerId);
    // KillTimer does not withdraw a WM_TIMER that is already queued. With the key gone, TimerProc
    // finds nothing for such a late message and ignores it.
    TimerMap().RemoveKey((void*)m_nTimerId);
    m_nTimerId = 0;
    TimerLock().Unlock();
}

DWORD CCountdown::GetElapsed() const
{
    if (m_bManual)
        return (DWORD)g_nManualNow - m_dwStartTick;
    // The unsigned difference stays right when GetTickCount wraps to zero. The 64-bit value keeps
    // the product below from overflowing: with a second length of 10, 30 real milliseconds become
    // 30 * 1000 / 10 = 3000.
    ULONGLONG ullReal = (DWORD)(GetTickCount() - m_dwStartTick);
    return (DWORD)(ullReal * kSecond / g_dwSecondLength);
}

BOOL CCountdown::IsOver() const
{
    return GetElapsed() >= m_dwTimeout;
}

DWORD CCountdown::GetSecondsLeft() const
{
    DWORD dwElapsed = GetElapsed();
    // For a length of 5, the start gives (4000 + 100) / 1000 = 4. A tick at 1050 ms gives 3050 /
    // 1000 = 3, so a tick up to 100 ms late still shows the expected number.
    return dwElapsed >= m_dwTimeout ? 0 : (m_dwTimeout - dwElapsed + kRounding) / kSecond;
}

BOOL CCountdown::TickWindow(HWND hWnd, int nId, HWND hButton, const CString& strCaption,
                            const CString& strUnit, CString* pstrTitle) const
{
    if (IsOver())
    {
        // The click is posted, not sent, so its handler runs after this tick has returned and not
        // inside it.
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)hButton);
        return TRUE;
    }
    CString strTitle = FormatTitle(strCaption, GetSecondsLeft(), strUnit);
    if (pstrTitle)
        *pstrTitle = strTitle;
    SetWindowTextA(hWnd, strTitle);
    return FALSE;
}

CString CCountdown::FormatTitle(const CString& strCaption, DWORD dwSeconds, const CString& strUnit)
{
    CString strTitle;
    strTitle.Format(kTitleFormat, (LPCSTR)strCaption, (unsigned long)dwSeconds, (LPCSTR)strUnit);
    return strTitle;
}

void CCountdown::SetSecondLength(DWORD dwMilliseconds)
{
    // Zero restores the normal length; GetElapsed divides by this value.
    g_dwSecondLength = dwMilliseconds ? dwMilliseconds : kSecond;
}

DWORD CCountdown::GetSecondLength()
{
    return g_dwSecondLength;
}

void CCountdown::SetManualClock(BOOL bManual)
{
    g_bManualClock = bManual;
}

BOOL CCountdown::IsManualClock()
{
    return g_bManualClock;
}

int CCountdown::Step()
{
    if (!g_bManualClock || t_bStepping)
        return 0;
    InterlockedExchangeAdd(&g_nManualNow, (LONG)kSecond);

    // The due countdowns are copied out first, because a client may start or stop countdowns and
    // so change the map during the walk. One started by a tick waits for the next step.
    CMapPtrToPtr due;
    DWORD dwThread = GetCurrentThreadId();
    TimerLock().Lock();
    for (POSITION pos = TimerMap().GetStartPosition(); pos;)
    {
        void* pId = NULL;
        void* pCountdown = NULL;
        TimerMap().GetNextAssoc(pos, pId, pCountdown);
        CCountdown* p = (CCountdown*)pCountdown;
        if (p->m_bManual && p->m_dwThreadId == dwThread)
            due.SetAt(pId, pCountdown);
    }
    TimerLock().Unlock();

    // A tick may stop or end another countdown: each is looked up again before its tick.
    int nTicked = 0;
    t_bStepping = TRUE;
    for (POSITION pos = due.GetStartPosition(); pos;)
    {
        void* pId = NULL;
        void* pWanted = NULL;
        due.GetNextAssoc(pos, pId, pWanted);
        void* pFound = NULL;
        TimerLock().Lock();
        // The pointer is compared as well as the key, since a freed timer identifier may already
        // belong to another countdown.
        BOOL bLive = TimerMap().Lookup(pId, pFound) && pFound == pWanted;
        TimerLock().Unlock();
        CCountdown* pCountdown = (CCountdown*)pFound;
        if (bLive && pCountdown->m_pClient)
        {
            pCountdown->m_pClient->OnCountdownTick();
            ++nTicked;
        }
    }
    t_bStepping = FALSE;
    return nTicked;
}

int CCountdown::GetRunningCount()
{
    TimerLock().Lock();
    int nCount = (int)TimerMap().GetCount();
    TimerLock().Unlock();
    return nCount;
}

void CALLBACK CCountdown::TimerProc(HWND, UINT, UINT_PTR nTimerId, DWORD)
{
    void* pFound = NULL;
    TimerLock().Lock();
    BOOL bKnown = TimerMap().Lookup((void*)nTimerId, pFound);
    // The lock is released before the client is called, so a long tick does not hold up countdowns
    // on other threads.
    TimerLock().Unlock();
    CCountdown* pCountdown = (CCountdown*)pFound;
    if (bKnown && pCountdown && pCountdown->m_pClient)
        pCountdown->m_pClient->OnCountdownTick();
}
