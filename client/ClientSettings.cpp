/*
 * Holds the client library's login and logging settings in variables private to this file, reached
 * through static accessors. One set serves the whole process, so a setter changes what later
 * callers read anywhere in it. Values are stored as given, without checks.
 */
#include "ClientSettings.h"

namespace
{
// Nothing here locks, so setting a value while another thread reads it needs protection by the
// caller. The getters return strings by value, so a later set does not change a string already
// handed out.
CString g_strLoginUserID;
CString g_strLoginPassword;
CString g_strLoginIPAddress;
WORD g_wLoginIPPort = 0;
CString g_strLoginCachingPath;
CString g_strLoginOther;
DWORD g_dwEnableLogging = 0;
}

CString ClientSettings::GetLoginUserID() { return g_strLoginUserID; }
void ClientSettings::SetLoginUserID(const CString& strValue) { g_strLoginUserID = strValue; }
CString ClientSettings::GetLoginPassword() { return g_strLoginPassword; }
void ClientSettings::SetLoginPassword(const CString& strValue) { g_strLoginPassword = strValue; }
CString ClientSettings::GetLoginIPAddress() { return g_strLoginIPAddress; }
void ClientSettings::SetLoginIPAddress(const CString& strValue) { g_strLoginIPAddress = strValue; }
WORD ClientSettings::GetLoginIPPort() { return g_wLoginIPPort; }
void ClientSettings::SetLoginIPPort(WORD wValue) { g_wLoginIPPort = wValue; }
CString ClientSettings::GetLoginCachingPath() { return g_strLoginCachingPath; }
void ClientSettings::SetLoginCachingPath(const CString& strValue) { g_strLoginCachingPath = strValue; }
CString ClientSettings::GetLoginOther() { return g_strLoginOther; }
void ClientSettings::SetLoginOther(const CString& strValue) { g_strLoginOther = strValue; }
DWORD ClientSettings::GetEnableLogging() { return g_dwEnableLogging; }
void ClientSettings::SetEnableLogging(DWORD dwValue) { g_dwEnableLogging = dwValue; }
