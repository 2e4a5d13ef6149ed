#pragma once
// The connection to the installed GroupWise client: checks its build and API version,
// creates its application object in-process and logs in to an account.
#include "GWCall.h"

class CGWAccount;

class CGWSession
{
public:
    CGWSession();
    ~CGWSession();

    void SetRequirements(long nRequiredMajor, long nRequiredMinor, DWORD dwMinClientBuild);
    BOOL Start(BOOL bSkipCreation, BOOL bCOMInitialized);
    BOOL LoginPrimary(CString strUserId, CString strCommandLine, CString strPassword, short nPromptMode,
                      BOOL bBringToFront);
    BOOL LoginSecondary(CString strUserId, CString strCommandLine, CString strPassword, short nPromptMode,
                        BOOL bBringToFront, CString strFifth);
    // pAccount is borrowed: the session takes references of its own.
    BOOL Connect(IUnknown* pAccount, BOOL bBringToFront);
    BOOL Restart();
    void Shutdown();

    // The client name that the version message gives for a required API version.
    static CString ClientNameForVersion(long nMajor, long nMinor);

    BOOL m_bConnected;
    long m_nAPIMajor;
    long m_nAPIMinor;
    long m_nRequiredMajor;
    long m_nRequiredMinor;
    DWORD m_dwClientBuild;
    DWORD m_dwMinClientBuild;
    BOOL m_bCOMInitialized;
    CGWAccount* m_pAccount;
    CGWAccount* m_pPrimaryAccount;
    IID m_iidApplication;
    IGWApplication* m_pApplication;
    IGWAccount* m_pAccountInterface;
    IGWAccount* m_pAccountInterface3;
    // Set while a CoInitialize of the session's own is outstanding.
    BOOL m_bOwnsCOM;

private:
    void DropAccounts();
};

// The API major version of a session, 0 without one.
inline long GWApiMajor(const CGWSession* pSession)
{
    return pSession ? pSession->m_nAPIMajor : 0;
}
