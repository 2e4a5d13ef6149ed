/*
 * Builds the whole line in memory and hands it to the file in one write. The caller's CFile is
 * open only between Open and Close of a single call, so the same object serves line after line.
 */
#include "SessionLog.h"

const char kLogSectionRule[] =
    "----------------------------------------------------------------------------";
const char kLogBlockRule[] = "--------------------------------------------------";
static_assert(sizeof(kLogSectionRule) == 77, "section rule is 76 characters");
static_assert(sizeof(kLogBlockRule) == 51, "block rule is 50 characters");

namespace
{
const UINT kOpenFlags =
    CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone;
const char kLineEnd[] = "\r\n";
}

void AppendSessionLogLine(CFile& file, const CString& strPath, const CString& strText, int nIndent)
{
    if (strPath.IsEmpty())
        return;
    CString strLine;
    for (int i = 0; i < nIndent; ++i)
        strLine += '\t';
    strLine += strText;
    strLine += kLineEnd;

    CFileException error;
    if (!file.Open(strPath, kOpenFlags, &error))
        return;
    try
    {
        file.SeekToEnd();
        file.Write((LPCSTR)strLine, strLine.GetLength());
        file.Flush();
        file.Close();
    }
    catch (CException* e)
    {
        e->Delete();
        // Abort closes the handle without throwing, so the caller's CFile can be opened again for
        // the next line.
        file.Abort();
    }
}
