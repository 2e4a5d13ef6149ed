// The exported calls of CONDMGR.dll.
#include "ConduitRegistry.h"
#include <cstring>

namespace {
// Copies a text into a caller's buffer of *pnSize bytes; *pnSize gets its length.
long PutText(const char* text, char* dest, int* pnSize)
{
    const int n = int(strlen(text));
    if (*pnSize < n + 1) {
        *pnSize = n + 1;
        return CMERR_BUFFER_TOO_SMALL;
    }
    memcpy(dest, text, size_t(n) + 1);
    *pnSize = n;
    return CMERR_NONE;
}
}

CONDMGR_API long PALM_CALL CmCreatorToText(DWORD dwCreator, char* pszText, int* pnSize)
{
    if (!pszText || !pnSize)
        return CMERR_BAD_ARG;
    const char text[CM_CREATOR_TEXT_LEN] = {char(dwCreator >> 24), char(dwCreator >> 16), char(dwCreator >> 8),
                                            char(dwCreator), '\0'};
    if (!CConduitRegistry::IsValidCreator(text))
        return CMERR_BAD_ARG;
    return PutText(text, pszText, pnSize);
}

CONDMGR_API long PALM_CALL CmTextToCreator(const char* pszCreator, DWORD* pdwCreator)
{
    if (!pdwCreator || !CConduitRegistry::IsValidCreator(pszCreator))
        return CMERR_BAD_ARG;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszCreator);
    *pdwCreator = (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | p[3];
    return CMERR_NONE;
}

CONDMGR_API long PALM_CALL CmGetConduitName(const char* pszCreator, char* pszName, int* pnSize)
{
    if (!pszName || !pnSize)
        return CMERR_BAD_ARG;
    CmConduitInfo info;
    const long err = CConduitRegistry::Get(pszCreator, info);
    return err ? err : PutText(info.m_szName, pszName, pnSize);
}

CONDMGR_API long PALM_CALL CmRegisterConduit(const CmConduitInfo* pInfo)
{
    return pInfo ? CConduitRegistry::Add(*pInfo) : CMERR_BAD_ARG;
}

CONDMGR_API long PALM_CALL CmUnregisterConduit(const char* pszCreator) { return CConduitRegistry::Remove(pszCreator); }

CONDMGR_API long PALM_CALL CmGetConduitInfo(const char* pszCreator, CmConduitInfo* pInfo)
{
    return pInfo ? CConduitRegistry::Get(pszCreator, *pInfo) : CMERR_BAD_ARG;
}

CONDMGR_API int PALM_CALL CmGetConduitCount(void) { return int(CConduitRegistry::Creators().size()); }

CONDMGR_API long PALM_CALL CmGetConduitByIndex(int nIndex, CmConduitInfo* pInfo)
{
    if (!pInfo || nIndex < 0)
        return CMERR_BAD_ARG;
    const std::vector<std::string> creators = CConduitRegistry::Creators();
    if (size_t(nIndex) >= creators.size())
        return CMERR_NOT_FOUND;
    return CConduitRegistry::Get(creators[size_t(nIndex)].c_str(), *pInfo);
}
