// The exported call of HSLOG20.dll.
#include "HSLog.h"
#include "HandheldFolder.h"
#include "HotSyncLogFile.h"

HSLOG_API long PALM_CALL HsLogAddEntry(const char* pszText, int nActivity, DWORD)
{
    std::string dir;
    if (!CHandheldFolder::Get(dir))
        return ERROR_PATH_NOT_FOUND;
    // A failed append with no system error set becomes ERROR_WRITE_FAULT, because returning 0
    // would read as success.
    return CHotSyncLogFile::Append(dir, pszText, nActivity) ? ERROR_SUCCESS : long(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
}
