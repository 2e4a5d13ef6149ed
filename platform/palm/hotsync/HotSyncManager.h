// One HotSync session over a handheld folder: every registered conduit, or one of them.
#pragma once
#include "CondMgr.h"
#include "ConduitEntry.h"
#include <string>
#include <vector>

// Run fills the private members once per session; the registration calls are static because they
// use none of them.
class CHotSyncManager
{
public:
    // Process exit codes: kExitUsage also covers a missing folder, an unknown conduit and failed
    // registration calls.
    enum { kExitOk = 0, kExitConduitFailed = 1, kExitUsage = 2 };

    int Run(const std::string& handheldDir, const std::string& conduit, bool configure);
    static int Register(const std::string& creator, const std::string& name, const std::string& dll,
                        const std::string& remoteDb);
    static int Unregister(const std::string& creator);

private:
    bool RunConduit(const CmConduitInfo& info, bool configure);
    void FillProperties(const CmConduitInfo& info, HotSyncProperties& props, HotSyncDbEntry& entry) const;
    static void PALM_CALL Progress(const char* pszText);
    static DWORD DesktopId();

    // Full path where it could be resolved, so it stays valid if a conduit changes the current
    // directory.
    std::string m_strDir;
    std::string m_strUserName;
    DWORD m_dwUserId = 0;
};
