// Where the handheld folder is and how its files are named.
#pragma once
#include <string>

class CHandheldFolder
{
public:
    static const char* const kVariable;   // HOTSYNC_HANDHELD_DIR

    // The folder from the environment, without a trailing backslash; false when unset.
    static bool Get(std::string& dir);
    // A database name has 1 to 31 characters.
    static bool IsValidDbName(const char* name);
    // "<dir>\<name>.pdb"; characters that a file name cannot hold are written %XX.
    static std::string DatabasePath(const std::string& dir, const std::string& name);
    static std::string IniPath(const std::string& dir);
    static std::string LogPath(const std::string& dir);
};
