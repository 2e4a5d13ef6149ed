#pragma once
// The build a benchmark ran on, printed with its figures: an i686 and an x86_64 figure
// measure different code and are never compared with each other.
#include <cstdio>

inline const char* BenchBuild()
{
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "i686";
#else
#error "unknown build"
#endif
}

inline void PrintBenchBuild(const char* pszBench)
{
    std::printf("%s: %s build\n", pszBench, BenchBuild());
}
