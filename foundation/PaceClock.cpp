/*
 * Paces work by GetTickCount; unsigned subtraction keeps elapsed time right across wraparound.
 */
#include "PaceClock.h"

BOOL CPaceClock::Due()
{
    const DWORD dwNow = GetTickCount();
    if (m_bStarted && dwNow - m_dwLast < m_dwInterval)
        return FALSE;
    m_bStarted = TRUE;
    m_dwLast = dwNow;
    return TRUE;
}
