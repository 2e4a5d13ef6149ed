// Time conversions of the handheld files: C time, seconds since 1904 and local text.
#pragma once
#include <windows.h>
#include <string>

class CPalmTime
{
public:
    static LONG Now();                        // C time
    static DWORD ToPalm(LONG t);              // seconds since 1904
    // "YYYY-MM-DD HH:MM:SS" in local time, or a plain number (C time); false otherwise.
    static bool Parse(const std::string& text, LONG& t);
    static std::string FormatLocal(LONG t);   // "YYYY-MM-DD HH:MM:SS"
};
