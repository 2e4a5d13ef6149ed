// Whole-file reads and atomic whole-file writes.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CFileIO
{
public:
    static bool Exists(const std::string& path);
    // ERROR_SUCCESS, or the Win32 error (ERROR_FILE_NOT_FOUND for a missing file).
    static DWORD ReadAll(const std::string& path, std::vector<BYTE>& data);
    // Writes a temporary file beside the target and renames it over the target.
    static bool WriteAtomic(const std::string& path, const std::vector<BYTE>& data);
    static bool Append(const std::string& path, const std::string& text);
};
