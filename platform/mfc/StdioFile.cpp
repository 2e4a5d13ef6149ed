// CStdioFile: CFile over a C run-time stream.
#include "afx.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>

// Puts buffered C run-time I/O on top of a file opened by CFile. Open passes the system handle to
// a C descriptor and that to a FILE*, each layer taking over ownership, so fclose releases the
// whole chain. Reads, writes and seeks then go through m_pStream, which keeps its buffer and
// position in step, and stream errors are turned into file exceptions.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_pStream(NULL) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    m_hFile = pOpenStream != NULL ? (HANDLE)_get_osfhandle(_fileno(pOpenStream)) : hFileNull;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != NULL && m_bCloseOnDelete)
        Close();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_pStream = NULL;
    // The text and binary bits concern only the stream layer, so CFile does not get them.
    if (!CFile::Open(lpszFileName, nOpenFlags & ~typeText & ~typeBinary, pError))
        return FALSE;
    int nFlags = (nOpenFlags & typeBinary) ? _O_BINARY : _O_TEXT;
    // Four characters fit the longest mode: modeReadWrite with typeBinary gives "r+b" plus the
    // terminator.
    char szMode[4] = "r";
    if ((nOpenFlags & 3) == modeWrite) {
        nFlags |= _O_WRONLY;
        strcpy(szMode, "w");
    } else if ((nOpenFlags & 3) == modeReadWrite) {
        nFlags |= _O_RDWR;
        strcpy(szMode, "r+");
    } else {
        nFlags |= _O_RDONLY;
    }
    strcat(szMode, (nOpenFlags & typeBinary) ? "b" : "t");
    int fd = _open_osfhandle((intptr_t)m_hFile, nFlags);
    if (fd != -1)
        m_pStream = _fdopen(fd, szMode);
    if (m_pStream == NULL) {
        // Once a descriptor exists it owns the handle, so _close releases both; closing the handle
        // as well would close it twice.
        if (fd != -1)
            _close(fd);
        else
            ::CloseHandle(m_hFile);
        m_hFile = hFileNull;
        m_bCloseOnDelete = FALSE;
        if (pError != NULL) {
            pError->m_cause = CFileException::generic;
            pError->m_lOsError = -1;
        }
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    // Output is buffered, so a full disk may show up only in a later Flush or Close.
    if (fputs(lpsz, m_pStream) == EOF)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    LPTSTR p = fgets(lpsz, (int)nMax, m_pStream);
    if (p == NULL && ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic, -1, m_strFileName);
    }
    return p;
}

// Joins buffer-sized pieces into one line: 600 characters arrive as 255, 255 and 90 plus the
// newline.
BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    char buf[256];
    for (;;) {
        if (fgets(buf, sizeof(buf), m_pStream) == NULL) {
            if (ferror(m_pStream)) {
                clearerr(m_pStream);
                AfxThrowFileException(CFileException::generic, -1, m_strFileName);
            }
            // A last line without a newline still returns TRUE; the next call finds nothing and
            // returns FALSE.
            return !rString.IsEmpty();
        }
        size_t n = strlen(buf);
        if (n > 0 && buf[n - 1] == '\n') {
            buf[n - 1] = '\0';
            rString += buf;
            // Tested on the joined string, because the '\r' may have ended the previous piece with
            // '\n' alone in this one.
            if (!rString.IsEmpty() && rString[rString.GetLength() - 1] == '\r')
                rString = rString.Left(rString.GetLength() - 1);
            return TRUE;
        }
        rString += buf;
    }
}

DWORD CStdioFile::GetPosition() const { return (DWORD)ftell(m_pStream); }

LONG CStdioFile::Seek(LONG lOff, UINT nFrom)
{
    int nOrigin = nFrom == begin ? SEEK_SET : nFrom == end ? SEEK_END : SEEK_CUR;
    if (fseek(m_pStream, lOff, nOrigin) != 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    return (LONG)ftell(m_pStream);
}

DWORD CStdioFile::GetLength() const
{
    // Pushes buffered output to the file first, or the size would miss it.
    fflush(m_pStream);
    return CFile::GetLength();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    // An element size of 1 makes the result a byte count. A short count is returned as it is; only
    // zero bytes with an error throws.
    size_t n = fread(lpBuf, 1, nCount, m_pStream);
    if (n == 0 && ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic, -1, m_strFileName);
    }
    return (UINT)n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CStdioFile::Abort()
{
    if (m_pStream != NULL && m_bCloseOnDelete)
        fclose(m_pStream);
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

void CStdioFile::Flush()
{
    if (m_pStream != NULL && fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CStdioFile::Close()
{
    int nErr = 0;
    if (m_pStream != NULL)
        nErr = fclose(m_pStream);
    // State is reset before any throw, so the destructor does not close the stream a second time.
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (nErr != 0)
        AfxThrowFileException(CFileException::diskFull, -1);
}
