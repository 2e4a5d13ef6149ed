// handheld.ini of the handheld folder: the user and system information.
#pragma once
#include <windows.h>
#include <string>

struct HandheldInfo
{
    std::string m_strUserName;
    DWORD       m_dwUserId = 0;
    bool        m_bPasswordSet = false;
    DWORD       m_dwLastSyncPC = 0;
    LONG        m_tLastSync = 0;
    DWORD       m_dwRomVersion = 0;
    std::string m_strProductId;
    DWORD       m_dwLocale = 0;
    LONG        m_tClock = 0;
    DWORD       m_dwRamSize = 0;
    DWORD       m_dwFreeRam = 0;
    bool        m_bLinkLost = false;
    DWORD       m_dwLinkLostAfterReads = 0; // 0: never
};

class CHandheldIni
{
public:
    // Every value missing from the file takes its default.
    static HandheldInfo Read(const std::string& dir);
    static bool WriteLastSync(const std::string& dir, LONG tLastSync, DWORD dwPC);
    // "4.1" or "4.1.2" in the handheld's encoding, or a number as it stands.
    static DWORD ParseRomVersion(const std::string& text);
};
