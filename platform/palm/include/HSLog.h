// HSLOG20.dll: the HotSync log. Entries are appended to HotSync.log in the handheld
// folder (HOTSYNC_HANDHELD_DIR, see SyncMgr.h), one line per entry:
//   YYYY-MM-DD HH:MM:SS <TAB> activity <TAB> text <CR LF>
// with the local time of the entry; line breaks inside the text become blanks.
#pragma once
#include "PalmTypes.h"

#ifdef HSLOG20_BUILD
#define HSLOG_API extern "C"
#else
#define HSLOG_API extern "C" __declspec(dllimport)
#endif

// Activity codes.
#define HSLOG_ACT_TEXT           (-1)
#define HSLOG_ACT_SYNC_START     19
#define HSLOG_ACT_SYNC_FINISHED  20
#define HSLOG_ACT_SYNC_FAILED    21
#define HSLOG_ACT_CREATE_FAILED  22

// Adds one entry (ordinal 52). dwFlags is reserved (0). Returns 0, or a Win32 error
// code (ERROR_PATH_NOT_FOUND when there is no handheld folder).
HSLOG_API long PALM_CALL HsLogAddEntry(const char* pszText, int nActivity, DWORD dwFlags);
