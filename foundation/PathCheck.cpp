/*
 * Tests whether a file or folder exists, with one trailing backslash in the path ignored.
 */
#include "PathCheck.h"

BOOL CPathCheck::Exists() const
{
    CString strPath = m_strPath;
    int nLength = strPath.GetLength();
    if (nLength > 0 && strPath.ReverseFind('\\') == nLength - 1)
        strPath = strPath.Left(nLength - 1);
    return GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}
