// The conduit registrations in the current user's registry.
#pragma once
#include "CondMgr.h"
#include <string>
#include <vector>

class CConduitRegistry
{
public:
    // Four printable characters, none of them a backslash.
    static bool IsValidCreator(const char* pszCreator);
    static long Add(const CmConduitInfo& info);
    static long Remove(const char* pszCreator);
    static long Get(const char* pszCreator, CmConduitInfo& info);
    static std::vector<std::string> Creators();   // sorted

private:
    static std::string RootKey();
};
