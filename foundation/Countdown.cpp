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
    : m_nTimerId(0), m_dwSeconds(1), m_dwTimeout(0), m_dwStartTick(0), m_pClient(NULL)
{
}

CCountdown::~CCountdown()
{
    Stop();
}

void CCountdown::SetLength(DWORD dwSeconds)
{
    m_dwSeconds = dwSeconds < 1 ? 1 : dwSeconds;
    m_dwTimeout = (m_dwSeconds - 1) * kSecond;
}

BOOL CCountdown::Start(CCountdownClient* pClient)
{
    Stop();
    m_pClient = pClient;
    TimerLock().Lock();
    m_nTimerId = SetTimer(NULL, 0, g_dwSecondLength, &CCountdown::TimerProc);
    if (m_nTimerId)
        TimerMap().SetAt((void*)m_nTimerId, this);
    TimerLock().Unlock();
    m_dwStartTick = GetTickCount();
    return m_nTimerId != 0;
}

void CCountdown::Stop()
{
    if (!m_nTimerId)
        return;
    TimerLock().Lock();
    KillTimer(NULL, m_nTimerId);
    TimerMap().RemoveKey((void*)m_nTimerId);
    m_nTimerId = 0;
    TimerLock().Unlock();
}

DWORD CCountdown::GetElapsed() const
{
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
    return dwElapsed >= m_dwTimeout ? 0 : (m_dwTimeout - dwElapsed + kRounding) / kSecond;
}

BOOL CCountdown::TickWindow(HWND hWnd, int nId, HWND hButton, const CString& strCaption,
                            const CString& strUnit, CString* pstrTitle) const
{
    if (IsOver())
    {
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
    g_dwSecondLength = dwMilliseconds ? dwMilliseconds : kSecond;
}

DWORD CCountdown::GetSecondLength()
{
    return g_dwSecondLength;
}

void CALLBACK CCountdown::TimerProc(HWND, UINT, UINT_PTR nTimerId, DWORD)
{
    void* pFound = NULL;
    TimerLock().Lock();
    BOOL bKnown = TimerMap().Lookup((void*)nTimerId, pFound);
    TimerLock().Unlock();
    CCountdown* pCountdown = (CCountdown*)pFound;
    if (bKnown && pCountdown && pCountdown->m_pClient)
        pCountdown->m_pClient->OnCountdownTick();
}
