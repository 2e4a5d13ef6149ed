// CONDMGR.dll: the conduit registrations. One registry key per creator below
// HKEY_CURRENT_USER\Software\HotSync\Conduits (the environment variable
// HOTSYNC_CONDUITS_KEY names another key below HKEY_CURRENT_USER, so tests can keep
// their own), named by the creator's text form, with the string values "Name", "Dll"
// (full path) and "Remote" (remote database, may be empty).
#pragma once
#include "PalmTypes.h"

#ifdef CONDMGR_BUILD
#define CONDMGR_API extern "C"
#else
#define CONDMGR_API extern "C" __declspec(dllimport)
#endif

#define CMERR_NONE              0L
#define CMERR_NOT_FOUND         0x2001L  // no registration for the creator
#define CMERR_BAD_ARG           0x2002L  // null pointer, bad creator or empty name/path
#define CMERR_BUFFER_TOO_SMALL  0x2003L  // *pnSize receives the size needed, NUL included
#define CMERR_REGISTRY          0x2004L

#define CM_CREATOR_TEXT_LEN 5   // four characters and the NUL
#define CM_DEFAULT_KEY      "Software\\HotSync\\Conduits"
#define CM_KEY_VARIABLE     "HOTSYNC_CONDUITS_KEY"

struct CmConduitInfo
{
    char m_szCreator[8];          // text form, e.g. "addr"
    char m_szName[256];           // registered name
    char m_szDllPath[MAX_PATH];   // full path of the conduit DLL
    char m_szRemoteDb[32];        // remote database, may be empty
};

// Ordinal 100: the text form of a creator ('addr' -> "addr"). *pnSize: in, the
// buffer's size; out, the characters written without the NUL.
CONDMGR_API long PALM_CALL CmCreatorToText(DWORD dwCreator, char* pszText, int* pnSize);
// Ordinal 55: the name registered for a creator (text form). *pnSize as above.
CONDMGR_API long PALM_CALL CmGetConduitName(const char* pszCreator, char* pszName, int* pnSize);

CONDMGR_API long PALM_CALL CmTextToCreator(const char* pszCreator, DWORD* pdwCreator);
CONDMGR_API long PALM_CALL CmRegisterConduit(const CmConduitInfo* pInfo);   // adds or replaces
CONDMGR_API long PALM_CALL CmUnregisterConduit(const char* pszCreator);
CONDMGR_API long PALM_CALL CmGetConduitInfo(const char* pszCreator, CmConduitInfo* pInfo);
CONDMGR_API int PALM_CALL CmGetConduitCount(void);
CONDMGR_API long PALM_CALL CmGetConduitByIndex(int nIndex, CmConduitInfo* pInfo);  // creator order
