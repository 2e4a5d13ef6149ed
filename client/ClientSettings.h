#pragma once
// The client library's own settings, copied from the parameter record at the start of
// every synchronization. Process-wide; strings start empty and numbers at 0.
#include <afx.h>

class ClientSettings
{
public:
    static CString GetLoginUserID();
    static void SetLoginUserID(const CString& strValue);
    static CString GetLoginPassword();
    static void SetLoginPassword(const CString& strValue);
    static CString GetLoginIPAddress();
    static void SetLoginIPAddress(const CString& strValue);
    static WORD GetLoginIPPort();
    static void SetLoginIPPort(WORD wValue);
    static CString GetLoginCachingPath();
    static void SetLoginCachingPath(const CString& strValue);
    static CString GetLoginOther();
    static void SetLoginOther(const CString& strValue);
    static DWORD GetEnableLogging();
    static void SetEnableLogging(DWORD dwValue);

private:
    ClientSettings();
};
