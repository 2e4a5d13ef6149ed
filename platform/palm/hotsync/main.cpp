// hotsync.exe: runs a HotSync session for a handheld folder, or manages the conduit registrations.
//   hotsync HANDHELD_DIR [--conduit NAME] [--configure]
//   hotsync --register CREATOR NAME DLL [REMOTE_DB]
//   hotsync --unregister CREATOR
#include "HotSyncManager.h"
#include <windows.h>
#include <cstdio>
#include <string>

namespace {
// The desktop libraries that the HotSync Manager itself holds loaded, so a conduit loaded
// from its own folder finds them in the process.
const char* const kDesktopLibraries[] = {"SYNC20.dll", "HSLOG20.dll"};

const char* const kUsage =
    "usage: hotsync HANDHELD_DIR [--conduit NAME] [--configure]\n"
    "       hotsync --register CREATOR NAME DLL [REMOTE_DB]\n"
    "       hotsync --unregister CREATOR\n";

int Usage()
{
    fputs(kUsage, stderr);
    return CHotSyncManager::kExitUsage;
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string first = argv[1];
    if (first == "--register")
        return (argc == 5 || argc == 6) ? CHotSyncManager::Register(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "")
                                        : Usage();
    if (first == "--unregister")
        return argc == 3 ? CHotSyncManager::Unregister(argv[2]) : Usage();
    std::string conduit;
    bool configure = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--conduit" && i + 1 < argc)
            conduit = argv[++i];
        else if (arg == "--configure")
            configure = true;
        else
            return Usage();
    }
    for (const char* lib : kDesktopLibraries) {
        if (!LoadLibraryA(lib)) {
            fprintf(stderr, "error: cannot load %s (error %lu)\n", lib, GetLastError());
            return CHotSyncManager::kExitConduitFailed;
        }
    }
    CHotSyncManager manager;
    return manager.Run(first, conduit, configure);
}
