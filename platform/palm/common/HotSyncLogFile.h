// HotSync.log of the handheld folder: one entry per line, "time <TAB> activity <TAB> text".
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct HotSyncLogEntry
{
    std::string m_strTime;
    int         m_nActivity = 0;
    std::string m_strText;
};

class CHotSyncLogFile
{
public:
    static bool Append(const std::string& dir, const char* text, int activity);
    static std::string FormatLine(const std::string& time, const char* text, int activity);
    // The entries of the log from a byte offset on (0: all); lines that do not parse are skipped.
    static std::vector<HotSyncLogEntry> Read(const std::string& dir, size_t offset = 0);
    static size_t Size(const std::string& dir);
};
