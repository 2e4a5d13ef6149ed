#include "HotSyncLogFile.h"
#include "FileIO.h"
#include "HandheldFolder.h"
#include "PalmTime.h"
#include <cstdlib>

namespace {
const char kSeparator = '\t';
const char* const kLineEnd = "\r\n";
}

std::string CHotSyncLogFile::FormatLine(const std::string& time, const char* text, int activity)
{
    std::string line = time + kSeparator + std::to_string(activity) + kSeparator;
    for (const char* p = text ? text : ""; *p; ++p)
        line += (*p == '\r' || *p == '\n') ? ' ' : *p;
    return line + kLineEnd;
}

bool CHotSyncLogFile::Append(const std::string& dir, const char* text, int activity)
{
    return CFileIO::Append(CHandheldFolder::LogPath(dir), FormatLine(CPalmTime::FormatLocal(CPalmTime::Now()), text, activity));
}

std::vector<HotSyncLogEntry> CHotSyncLogFile::Read(const std::string& dir, size_t offset)
{
    std::vector<HotSyncLogEntry> entries;
    std::vector<BYTE> data;
    if (CFileIO::ReadAll(CHandheldFolder::LogPath(dir), data) != ERROR_SUCCESS || offset >= data.size())
        return entries;
    const std::string all(data.begin() + offset, data.end());
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t a = line.find(kSeparator);
        const size_t b = a == std::string::npos ? a : line.find(kSeparator, a + 1);
        if (b == std::string::npos)
            continue;
        HotSyncLogEntry e;
        e.m_strTime = line.substr(0, a);
        e.m_nActivity = atoi(line.substr(a + 1, b - a - 1).c_str());
        e.m_strText = line.substr(b + 1);
        entries.push_back(e);
    }
    return entries;
}

size_t CHotSyncLogFile::Size(const std::string& dir)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(CHandheldFolder::LogPath(dir).c_str(), GetFileExInfoStandard, &a))
        return 0;
    return size_t(a.nFileSizeLow);
}
