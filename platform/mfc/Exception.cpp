// CException and the standard exception classes; exceptions are thrown as pointers.
#include "afxwin.h"

namespace {
// Supplies the texts shown for exceptions and turns Win32 error codes into file exceptions.
// ReportError asks the object for its message through GetErrorMessage and shows it in a message
// box. Classes with a fixed text hand it to CopyMessage, while CFileException first builds its own
// from the system's wording and the file name. File code enters through ThrowOsError, which maps
// the code to a cause before throwing. Delete ends an exception's life, but frees only objects
// built with auto-delete on.
const char kUnknownError[] = "An unknown error has occurred.";
const char kOutOfMemory[] = "Out of memory.";
const char kNotSupported[] = "An unsupported operation was attempted.";
const char kResourceFailure[] = "A required resource was unavailable.";
const char kFileError[] = "A file error has occurred.";

BOOL CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // lstrcpynA stores at most nMaxError - 1 characters and a terminator, so long text is cut. A
    // size of 0 is kept away from it, as there is no room even for the terminator.
    if (lpszError != NULL && nMaxError > 0)
        lstrcpynA(lpszError, text, (int)nMaxError);
    return TRUE;
}
}  // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() {}

void CException::Delete()
{
    // An exception in static or automatic storage must be built with FALSE, or this would delete
    // memory that did not come from new.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // The base class has no text of its own: the caller gets an empty string, and FALSE sends
    // ReportError on to its fallbacks.
    if (lpszError != NULL && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    TCHAR szMessage[512];
    if (GetErrorMessage(szMessage, sizeof(szMessage)))
        return AfxMessageBox(szMessage, nType);
    if (nMessageID != 0)
        return AfxMessageBox(nMessageID, nType);
    return AfxMessageBox(kUnknownError, nType);
}

CMemoryException::CMemoryException() {}
CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}
BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(kOutOfMemory, lpszError, nMaxError, pnHelpContext);
}

CNotSupportedException::CNotSupportedException() {}
BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(kNotSupported, lpszError, nMaxError, pnHelpContext);
}

CResourceException::CResourceException() {}
BOOL CResourceException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(kResourceFailure, lpszError, nMaxError, pnHelpContext);
}

CUserException::CUserException() {}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}
CFileException::~CFileException() {}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    // Codes without a case still get a cause to throw; the exact code travels beside it in
    // m_lOsError.
    default: return generic;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // Code 0 means no error and returns normally, so a caller's next statement can still run.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    CString text(kFileError);
    LPSTR lpSys = NULL;
    // Only a positive code is looked up, so the -1 that CFile::Write passes for a short write
    // keeps the general text.
    if (m_lOsError > 0 &&
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                         NULL, (DWORD)m_lOsError, 0, (LPSTR)&lpSys, 0, NULL) && lpSys != NULL) {
        text = lpSys;
        // System messages end in a line break, which is dropped here.
        text.TrimRight();
        // FormatMessageA allocated this buffer, so it is freed here, once text holds its copy.
        LocalFree(lpSys);
    }
    if (!m_strFileName.IsEmpty())
        text = m_strFileName + ": " + text;
    return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}
