// CFile: a Win32 file handle with the class library's open modes; failures throw CFileException*.
#include "afx.h"

// Wraps a Win32 file handle and turns failed calls into exceptions. Open translates the mode bits
// for CreateFileA and reports failure through its result and an optional CFileException; the
// constructor turns that into a throw. Reading, writing and seeking work on m_hFile and pass
// GetLastError to ThrowOsError with the stored name. m_bCloseOnDelete records ownership: a
// successful Open sets it and Close clears it, so the destructor leaves a handle passed in from
// outside open.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    // Open fills a local record; its fields are passed on because e itself ends with this
    // constructor.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Close();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // The object must not hold an open handle here, since the old value is overwritten without
    // being closed.
    m_bCloseOnDelete = FALSE;
    m_hFile = hFileNull;
    m_strFileName.Empty();
    SetFilePath(lpszFileName);

    DWORD dwAccess = 0;
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    default: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD dwShare = 0;
    // These flags name what is denied while Win32 names what is allowed, so shareDenyWrite becomes
    // FILE_SHARE_READ. Other values share nothing.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: dwShare = 0; break;
    }
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, (nOpenFlags & modeNoInherit) == 0};
    DWORD dwCreate = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate: OPEN_ALWAYS keeps existing contents,
    // CREATE_ALWAYS empties them. Without modeCreate a missing file is an error.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    HANDLE h = ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreate, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError != NULL) {
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

DWORD CFile::GetPosition() const
{
    LONG hi = 0;
    DWORD lo = ::SetFilePointer(m_hFile, 0, &hi, FILE_CURRENT);
    // The marker value can also be the valid low half of a large position, so the error code
    // decides.
    if (lo == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return lo;
}

CString CFile::GetFileName() const
{
    int n = m_strFileName.FindOneOf("\\/:");
    CString name = m_strFileName;
    // Each pass drops everything up to the first separator left: "C:\dir\a.txt" becomes
    // "\dir\a.txt", then "dir\a.txt", then "a.txt".
    for (; n >= 0; n = name.FindOneOf("\\/:"))
        name = name.Mid(n + 1);
    return name;
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    int nDot = name.ReverseFind('.');
    return nDot >= 0 ? name.Left(nDot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    char szFull[MAX_PATH * 4];
    DWORD n = lpszNewName ? ::GetFullPathNameA(lpszNewName, sizeof(szFull), szFull, NULL) : 0;
    // With too small a buffer GetFullPathNameA returns the size it needs, so n must be below the
    // buffer size to count as success. Otherwise the name is kept as given.
    m_strFileName = (n > 0 && n < sizeof(szFull)) ? szFull : lpszNewName;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

DWORD CFile::SeekToEnd() { return (DWORD)Seek(0, end); }
void CFile::SeekToBegin() { Seek(0, begin); }

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    DWORD dwMethod = nFrom == begin ? FILE_BEGIN : nFrom == end ? FILE_END : FILE_CURRENT;
    DWORD dwNew = ::SetFilePointer(m_hFile, lOff, NULL, dwMethod);
    if (dwNew == INVALID_SET_FILE_POINTER)
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (LONG)dwNew;
}

void CFile::SetLength(DWORD dwNewLen)
{
    // SetEndOfFile cuts or extends at the current position, so the pointer must move first; it
    // stays at the new end.
    Seek((LONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

DWORD CFile::GetLength() const
{
    DWORD dwHigh = 0;
    DWORD dwLen = ::GetFileSize(m_hFile, &dwHigh);
    if (dwLen == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return dwLen;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD dwRead = 0;
    // At the end of a file ReadFile succeeds with 0 bytes, so callers see a short count, not an
    // exception.
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (UINT)dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // A short count without a system error is reported as a full disk, with -1 because there is no
    // Windows code to pass.
    if (dwWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Abort()
{
    // Unlike in Close, a failed CloseHandle is ignored here, so giving up on a file raises no new
    // file exception.
    if (m_hFile != hFileNull) {
        ::CloseHandle(m_hFile);
        m_hFile = hFileNull;
    }
    m_strFileName.Empty();
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Close()
{
    BOOL bError = FALSE;
    if (m_hFile != hFileNull)
        bError = !::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (bError)
        CFileException::ThrowOsError((LONG)::GetLastError());
}
