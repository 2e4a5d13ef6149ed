/*
 * Drives conduit DLLs over a handheld folder and maintains their registrations. Run resolves the
 * folder, publishes it through an environment variable, selects registrations and hands them one
 * by one to RunConduit, which either configures or synchronizes. The folder, user name and user id
 * read at the start of Run are members that RunConduit and FillProperties copy into the records
 * given to a conduit, so Run must come first. Register and Unregister need no session and only
 * translate Condition Manager results into exit codes.
 */
#include "HotSyncManager.h"
#include "ConduitModule.h"
#include "FileIO.h"
#include "HandheldFolder.h"
#include "HandheldIni.h"
#include "HotSyncLogFile.h"
#include "PalmTime.h"
#include "PdbFile.h"
#include <cstdio>
#include <cstring>

namespace {
// DWORD values are cast to unsigned long at the calls to suit %lu and %lx.
const char* const kErrNoFolder = "error: handheld folder not found: %s\n";
const char* const kErrNoConduit = "error: no registered conduit named %s\n";
const char* const kErrLoad = "error: cannot load %s (error %lu)\n";
const char* const kErrEntry = "error: %s does not export %s\n";
const char* const kErrRegister = "error: registration failed (%ld)\n";
const char* const kConduitLine = "Conduit %s (%s): %s\n";
const char* const kInfoLine = "  GetConduitInfo: %ld \"%s\"\n";
const char* const kVersionLine = "  GetConduitVersion: 0x%lx\n";
const char* const kCfgLine = "  CfgConduit: %ld (sync types %lu %lu %lu, preference %lu)\n";
const char* const kOpenLine = "  OpenConduit: %ld\n";
const char* const kProgressLine = "  progress: %s\n";
const char* const kLogHeader = "HotSync log:\n";
const char* const kLogLine = "  %s  %d  %s\n";
const DWORD kNameBufferSize = 256;

// Cuts text that does not fit: with size 32, a 40-character text leaves 31 characters and the NUL.
// The size must be at least 1, and the terminator is set by hand because strncpy omits it when the
// text fills the range.
void CopyText(char* dest, size_t size, const std::string& text)
{
    strncpy(dest, text.c_str(), size - 1);
    dest[size - 1] = '\0';
}

std::string FullPath(const std::string& path)
{
    char buf[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof(buf), buf, nullptr);
    // For a short buffer the call returns the size needed, which is not below sizeof(buf), and for
    // a failure 0; both fall back to the path as given.
    return (n > 0 && n < sizeof(buf)) ? std::string(buf, n) : path;
}
}

int CHotSyncManager::Run(const std::string& handheldDir, const std::string& conduit, bool configure)
{
    m_strDir = FullPath(handheldDir);
    const DWORD attributes = GetFileAttributesA(m_strDir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        fprintf(stderr, kErrNoFolder, handheldDir.c_str());
        return kExitUsage;
    }
    // Must precede the first RunConduit: the log and sync libraries find the handheld folder
    // through this variable, not through a parameter.
    SetEnvironmentVariableA(CHandheldFolder::kVariable, m_strDir.c_str());
    const HandheldInfo handheld = CHandheldIni::Read(m_strDir);
    m_strUserName = handheld.m_strUserName;
    m_dwUserId = handheld.m_dwUserId;

    std::vector<CmConduitInfo> conduits;
    const int count = CmGetConduitCount();
    for (int i = 0; i < count; ++i) {
        CmConduitInfo info;
        // Names match without regard to case, creators exactly: "ADDR" selects a conduit named
        // "Addr" but not the creator "addr". Several registrations may share a name, and then all
        // of them run.
        if (CmGetConduitByIndex(i, &info) == CMERR_NONE &&
            (conduit.empty() || lstrcmpiA(info.m_szName, conduit.c_str()) == 0 ||
             strcmp(info.m_szCreator, conduit.c_str()) == 0))
            conduits.push_back(info);
    }
    // Only a named conduit that is not found is an error; with no name given and nothing
    // registered, the session goes on and succeeds.
    if (!conduit.empty() && conduits.empty()) {
        fprintf(stderr, kErrNoConduit, conduit.c_str());
        return kExitUsage;
    }

    // Taken before any conduit runs, so that the listing below starts after the entries of earlier
    // sessions.
    const size_t logStart = CHotSyncLogFile::Size(m_strDir);
    bool ok = true;
    // RunConduit stands left of && so that it is still called after an earlier conduit has failed.
    for (const CmConduitInfo& info : conduits)
        ok = RunConduit(info, configure) && ok;
    printf("%s", kLogHeader);
    for (const HotSyncLogEntry& e : CHotSyncLogFile::Read(m_strDir, logStart))
        printf(kLogLine, e.m_strTime.c_str(), e.m_nActivity, e.m_strText.c_str());
    fflush(stdout);
    // One failed conduit, or a configure run, leaves the last-sync record untouched.
    if (ok && !configure)
        CHandheldIni::WriteLastSync(m_strDir, CPalmTime::Now(), DesktopId());
    return ok ? kExitOk : kExitConduitFailed;
}

bool CHotSyncManager::RunConduit(const CmConduitInfo& info, bool configure)
{
    printf(kConduitLine, info.m_szName, info.m_szCreator, info.m_szDllPath);
    // Flushed before the DLL is loaded, so the line is already out should the process end inside
    // the conduit.
    fflush(stdout);
    // Unloads the DLL on every return path; no pointer into it may outlive this call.
    CConduitModule module;
    if (!module.Load(info.m_szDllPath)) {
        fprintf(stderr, kErrLoad, info.m_szDllPath, (unsigned long)module.LastError());
        return false;
    }
    DWORD creator = 0;
    CmTextToCreator(info.m_szCreator, &creator);
    // Only the entry point for the chosen mode is required besides GetConduitInfo, so a conduit
    // without CfgConduit can still synchronize.
    if (!module.m_pfnGetConduitInfo || !(configure ? (void*)module.m_pfnCfgConduit : (void*)module.m_pfnOpenConduit)) {
        fprintf(stderr, kErrEntry, info.m_szDllPath, module.m_pfnGetConduitInfo ? (configure ? "CfgConduit" : "OpenConduit") : "GetConduitInfo");
        return false;
    }
    ConduitInfoRequest request = {};
    request.m_dwVersion = CONDUIT_INFO_REQUEST_VERSION;
    request.m_dwSize = sizeof(request);
    request.m_dwCreator = creator;
    request.m_dwUserId = m_dwUserId;
    CopyText(request.m_szUserName, sizeof(request.m_szUserName), m_strUserName);
    char name[kNameBufferSize] = {};
    DWORD size = sizeof(name);
    // The result is printed but does not decide success. The buffer starts zeroed and its last
    // byte is reset afterwards, so the name prints as a terminated string even if the conduit
    // fills all 256 bytes.
    const long infoResult = module.m_pfnGetConduitInfo(CONDUIT_INFO_NAME, &request, name, &size);
    name[sizeof(name) - 1] = '\0';
    printf(kInfoLine, infoResult, name);
    if (module.m_pfnGetConduitVersion)
        printf(kVersionLine, (unsigned long)module.m_pfnGetConduitVersion());
    fflush(stdout);

    long result;
    if (configure) {
        CfgConduitArgs args = {};
        args.m_dwVersion = CFG_CONDUIT_ARGS_VERSION;
        args.m_dwSize = sizeof(args);
        args.m_dwCreator = creator;
        args.m_dwUserId = m_dwUserId;
        CopyText(args.m_szUserName, sizeof(args.m_szUserName), m_strUserName);
        CopyText(args.m_szPathName, sizeof(args.m_szPathName), m_strDir);
        DWORD argsSize = sizeof(args);
        result = module.m_pfnCfgConduit(0, &args, &argsSize);
        // These fields were zero before the call, so the values shown are those the conduit wrote,
        // or 0 (HOTSYNC_TYPE_FAST) where it wrote none.
        printf(kCfgLine, result, (unsigned long)args.m_dwPermanentSyncType, (unsigned long)args.m_dwTemporarySyncType,
               (unsigned long)args.m_dwNewHandheldSyncType, (unsigned long)args.m_dwSyncPreference);
    } else {
        HotSyncProperties props = {};
        // Lives here rather than in FillProperties because props points into it while OpenConduit
        // runs.
        HotSyncDbEntry entry = {};
        FillProperties(info, props, entry);
        result = module.m_pfnOpenConduit(&CHotSyncManager::Progress, props);
        printf(kOpenLine, result);
    }
    fflush(stdout);
    return result == 0;
}

// Expects both records zeroed. On return props may hold pointers to entry, so entry must live as
// long as props is used.
void CHotSyncManager::FillProperties(const CmConduitInfo& info, HotSyncProperties& props, HotSyncDbEntry& entry) const
{
    props.m_dwSyncType = HOTSYNC_TYPE_FAST;
    CopyText(props.m_szPathName, sizeof(props.m_szPathName), m_strDir);
    CopyText(props.m_szLocalName, sizeof(props.m_szLocalName), info.m_szName);
    CopyText(props.m_szUserName, sizeof(props.m_szUserName), m_strUserName);
    CmTextToCreator(info.m_szCreator, &props.m_dwCreator);
    props.m_dwUserId = m_dwUserId;
    // Without a remote database the zeroed fields stand: null list, null names, count 0.
    if (!info.m_szRemoteDb[0])
        return;
    CopyText(entry.m_szName, sizeof(entry.m_szName), info.m_szRemoteDb);
    entry.m_dwCreator = props.m_dwCreator;
    std::vector<BYTE> image;
    CPdbFile file;
    // The file's header replaces the registered creator. If it cannot be read or parsed, the entry
    // keeps that creator, with type, flags and version 0, and is still passed on.
    if (CFileIO::ReadAll(CHandheldFolder::DatabasePath(m_strDir, info.m_szRemoteDb), image) == ERROR_SUCCESS &&
        file.Parse(image.data(), image.size())) {
        entry.m_dwCreator = file.m_dwCreator;
        entry.m_dwType = file.m_dwType;
        entry.m_wFlags = file.m_wAttributes;
        entry.m_wVersion = file.m_wVersion;
        entry.m_dwModNumber = file.m_dwModNumber;
    }
    props.m_pszRemoteName[0] = entry.m_szName;
    props.m_pRemoteDbList = &entry;
    props.m_dwRemoteCount = 1;
    props.m_dwDbType = entry.m_dwType;
}

// Called from inside OpenConduit; a null text prints as an empty line entry, and the flush shows
// progress while the conduit is still working.
void PALM_CALL CHotSyncManager::Progress(const char* pszText)
{
    printf(kProgressLine, pszText ? pszText : "");
    fflush(stdout);
}

// Derives a repeatable id for this computer with the 32-bit FNV-1a hash of its name, relying on
// unsigned wraparound. The name "A" gives (2166136261 ^ 65) * 16777619 modulo 2^32, or 0xC40BF6CC.
DWORD CHotSyncManager::DesktopId()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD n = sizeof(name);
    GetComputerNameA(name, &n);
    DWORD hash = 2166136261u;
    for (DWORD i = 0; i < n; ++i)
        hash = (hash ^ BYTE(name[i])) * 16777619u;
    return hash;
}

int CHotSyncManager::Register(const std::string& creator, const std::string& name, const std::string& dll,
                              const std::string& remoteDb)
{
    CmConduitInfo info = {};
    CopyText(info.m_szCreator, sizeof(info.m_szCreator), creator);
    CopyText(info.m_szName, sizeof(info.m_szName), name);
    // Stored as a full path, since a later session may start in another current directory.
    CopyText(info.m_szDllPath, sizeof(info.m_szDllPath), FullPath(dll));
    CopyText(info.m_szRemoteDb, sizeof(info.m_szRemoteDb), remoteDb);
    const long err = CmRegisterConduit(&info);
    if (err)
        fprintf(stderr, kErrRegister, err);
    return err ? kExitUsage : kExitOk;
}

int CHotSyncManager::Unregister(const std::string& creator)
{
    const long err = CmUnregisterConduit(creator.c_str());
    if (err)
        fprintf(stderr, kErrRegister, err);
    return err ? kExitUsage : kExitOk;
}
