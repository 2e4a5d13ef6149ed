// afxlite: core of the class library (CObject, CString, exceptions, CFile, module state).
#ifndef AFXLITE_AFX_H
#define AFXLITE_AFX_H

#ifdef UNICODE
#error "afxlite is an MBCS library: build without UNICODE"
#endif

#include <windows.h>
#include <tchar.h>
#include <oleauto.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <stdio.h>

#ifdef GetCurrentTime
#undef GetCurrentTime   // COleDateTime::GetCurrentTime
#endif

#ifdef AFXLITE_BUILD
// The library's own build defines AFXLITE_BUILD and so exports what is marked AFXLITE_API; a
// module that merely uses the library leaves it undefined and imports the same names.
#define AFXLITE_API __declspec(dllexport)
#else
#define AFXLITE_API __declspec(dllimport)
#endif

// Passing a CString object through "..." (Format, printf) does not work on x86_64:
// cast it to LPCTSTR. The warning flags the mistake.
#pragma GCC diagnostic warning "-Wconditionally-supported"

#define AFX_EXT_CLASS
#define AFX_DATA
// Functions that take "..." need __cdecl, because only the caller knows how many bytes of
// arguments it pushed. AFXAPI functions have fixed arguments, so the callee can clear the stack.
// The difference matters on i686; x86_64 has one convention for both.
#define AFX_CDECL __cdecl
#define AFXAPI __stdcall
#define AFX_INLINE inline
#define AFX_MSG_CALL
#define afx_msg
#ifndef PASCAL
#define PASCAL __stdcall
#endif

#ifndef ASSERT
// The condition is dropped unevaluated, so an expression with a needed side effect must not go in
// here. A project can supply its own ASSERT by defining it before this header.
#define ASSERT(f) ((void)0)
#endif
// Unlike ASSERT, this still evaluates f and discards just the result, so a call that has to happen
// can be wrapped in it.
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(c, p) ((void)0)
#define ASSERT_POINTER(p, type) ((void)0)
#define ASSERT_NULL_OR_POINTER(p, type) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
// The arguments vanish with the call, so nothing in a TRACE argument list is executed.
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define TRACE1(s, a) ((void)0)
#define TRACE2(s, a, b) ((void)0)
#define TRACE3(s, a, b, c) ((void)0)
#define DEBUG_NEW new
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))

#ifndef _AFX_NO_POSITION
// An empty type that gives POSITION a pointer type of its own. The value need not be an address:
// CListCtrl stores an item index plus one in it.
struct __POSITION {};
typedef __POSITION* POSITION;
#endif
// Minus one, so that it differs from the NULL that marks the end of an iteration.
#define BEFORE_START_POSITION ((POSITION)-1L)

class CObject;
class CString;
class CArchive;
class CDumpContext;
class CWinApp;

// ---------------------------------------------------------------------------
// Runtime class information
struct AFXLITE_API CRuntimeClass {
    // One such record exists per class, built by the IMPLEMENT_ macros below. The initializer
    // there is positional, so the order of these fields and of the macro's values must change
    // together.
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF for classes that use IMPLEMENT_DYNAMIC or IMPLEMENT_DYNCREATE; IMPLEMENT_SERIAL
    // stores the number it is given.
    UINT m_wSchema;
    // NULL for a class implemented with IMPLEMENT_DYNAMIC, which therefore has no factory to
    // create it by its run-time class.
    CObject* (PASCAL* m_pfnCreateObject)();
    // A function rather than a record pointer: calling it yields the base's record, so the chain
    // of bases can be walked one step at a time.
    CRuntimeClass* (PASCAL* m_pfnGetBaseClass)();

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// Calls the static function, so class_name needs one of the DECLARE_ macros itself. Without it the
// name is inherited and the base's record comes back.
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// The macro ends in public access, so members written after it are public until the class states
// another access.
#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass* PASCAL GetThisClass(); \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* PASCAL CreateObject();

// Declares nothing beyond DECLARE_DYNCREATE; the serial form differs only in the schema number its
// IMPLEMENT_ macro records.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// The record is a static inside the function, so it is ready whenever it is first asked for, even
// from a global constructor in another source file. Each call returns the same address, which lets
// two classes be compared by pointer.
#define AFXLITE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass* PASCAL class_name::GetThisClass() { \
        static CRuntimeClass rc = { #class_name, (int)sizeof(class class_name), wSchema, pfnNew, \
                                    &base_class_name::GetThisClass }; \
        return &rc; } \
    CRuntimeClass* class_name::GetRuntimeClass() const { return class_name::GetThisClass(); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFXLITE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

// CreateObject runs "new class_name", so the class must have a constructor that can be called
// without arguments. The object is returned as CObject* and belongs to the caller.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    AFXLITE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    AFXLITE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// Gives NULL for a NULL object or one of another class. The object expression is evaluated up to
// three times, so pass a variable, not a call with side effects.
#define DYNAMIC_DOWNCAST(class_name, object) \
    ((object) != NULL && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? (class_name*)(object) : (class_name*)NULL)
// A plain cast with no check at run time: the caller must already know the object's class. Use
// DYNAMIC_DOWNCAST where it may differ.
#define STATIC_DOWNCAST(class_name, object) ((class_name*)(object))

// ---------------------------------------------------------------------------
class AFXLITE_API CObject {
public:
    static CRuntimeClass* PASCAL GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Virtual, so that deleting through a CObject*, which is what CreateObject hands out, runs the
    // destructor of the real class.
    virtual ~CObject();

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

protected:
    // Protected, so a CObject exists only as the base part of a derived object.
    CObject();

private:
    // Copying is private, so derived classes can't be copied by default either; one that needs
    // copies has to define its own copy constructor and assignment.
    CObject(const CObject&);
    void operator=(const CObject&);
};

// ---------------------------------------------------------------------------
// CString: MBCS, reference counted, copy on write. sizeof(CString) == sizeof(LPTSTR).
struct CStringData {
    // This header sits directly in front of the characters in one block, and m_pchData points past
    // it.
    long nRefs;        // < 0: locked or the shared empty string
    int nDataLength;
    int nAllocLength;
    // The text starts right after the header: with three 4-byte fields that is byte 12 of the
    // block.
    TCHAR* data() { return (TCHAR*)(this + 1); }
};

// An object is a single pointer to its characters, and copies may share one block. Length and
// reference count are kept in the block's header, not in the object.
class AFXLITE_API CString {
public:
    CString();
    CString(const CString& stringSrc);
    CString(TCHAR ch, int nRepeat = 1);
    CString(LPCSTR lpsz);              // a MAKEINTRESOURCE value loads that string
    CString(LPCWSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    CString(LPCWSTR lpch, int nLength);
    CString(const unsigned char* psz);
    ~CString();

    // Read from the header, so it takes constant time. It counts TCHARs, which are bytes in this
    // MBCS build: a double-byte character counts as two.
    int GetLength() const { return GetData()->nDataLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();

    TCHAR GetAt(int nIndex) const;
    TCHAR operator[](int nIndex) const;
    void SetAt(int nIndex, TCHAR ch);
    // Hands out the internal pointer without a copy. It is good only until the string is changed
    // or destroyed, so don't keep it.
    operator LPCTSTR() const { return m_pchData; }

    const CString& operator=(const CString& stringSrc);
    const CString& operator=(TCHAR ch);
    const CString& operator=(LPCSTR lpsz);
    const CString& operator=(LPCWSTR lpsz);
    const CString& operator=(const unsigned char* psz);

    const CString& operator+=(const CString& string);
    const CString& operator+=(TCHAR ch);
    const CString& operator+=(LPCTSTR lpsz);

    friend AFXLITE_API CString AFXAPI operator+(const CString& string1, const CString& string2);
    friend AFXLITE_API CString AFXAPI operator+(const CString& string, TCHAR ch);
    friend AFXLITE_API CString AFXAPI operator+(TCHAR ch, const CString& string);
    friend AFXLITE_API CString AFXAPI operator+(const CString& string, LPCTSTR lpsz);
    friend AFXLITE_API CString AFXAPI operator+(LPCTSTR lpsz, const CString& string);

    int Compare(LPCTSTR lpsz) const;
    int CompareNoCase(LPCTSTR lpsz) const;
    int Collate(LPCTSTR lpsz) const;
    int CollateNoCase(LPCTSTR lpsz) const;

    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(TCHAR chRemove);
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    void TrimRight();
    void TrimRight(TCHAR chTarget);
    void TrimRight(LPCTSTR lpszTargets);
    void TrimLeft();
    void TrimLeft(TCHAR chTarget);
    void TrimLeft(LPCTSTR lpszTargets);

    int Find(TCHAR ch) const;
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const;
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;

    void AFX_CDECL Format(LPCTSTR lpszFormat, ...);
    void AFX_CDECL Format(UINT nFormatID, ...);
    void FormatV(LPCTSTR lpszFormat, va_list argList);
    void AFX_CDECL FormatMessage(LPCTSTR lpszFormat, ...);
    void AFX_CDECL FormatMessage(UINT nFormatID, ...);

    BOOL LoadString(UINT nID);   // from AfxGetResourceHandle()
    void AnsiToOem();
    void OemToAnsi();

    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    // Writing through the returned pointer does not touch nDataLength. Call ReleaseBuffer
    // afterwards, before any other use of the string, or GetLength goes on reporting the old
    // length.
    LPTSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPTSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    LPTSTR LockBuffer();
    void UnlockBuffer();

protected:
    // The only data member, as the size rule above demands. It must not be NULL, since GetData
    // steps back from it without a test; an empty string points at text with a header too.
    LPTSTR m_pchData;

    CStringData* GetData() const { return ((CStringData*)m_pchData) - 1; }
    void Init();
    void AllocBuffer(int nLen);
    void AssignCopy(int nSrcLen, LPCTSTR lpszSrcData);
    void ConcatCopy(int nSrc1Len, LPCTSTR lpszSrc1Data, int nSrc2Len, LPCTSTR lpszSrc2Data);
    void ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData);
    // Copy on write rests on this step: a member that alters text in place must first own an
    // unshared block, or the other strings sharing it would change as well.
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void Release();
    static void PASCAL Release(CStringData* pData);
    static void FreeData(CStringData* pData);
};

// The mixed overloads make a comparison with a literal compare text. Without them, s == "abc"
// could convert s to LPCTSTR and compare two addresses.
AFXLITE_API bool AFXAPI operator==(const CString& s1, const CString& s2);
AFXLITE_API bool AFXAPI operator==(const CString& s1, LPCTSTR s2);
AFXLITE_API bool AFXAPI operator==(LPCTSTR s1, const CString& s2);
AFXLITE_API bool AFXAPI operator!=(const CString& s1, const CString& s2);
AFXLITE_API bool AFXAPI operator!=(const CString& s1, LPCTSTR s2);
AFXLITE_API bool AFXAPI operator!=(LPCTSTR s1, const CString& s2);
AFXLITE_API bool AFXAPI operator<(const CString& s1, const CString& s2);
AFXLITE_API bool AFXAPI operator<(const CString& s1, LPCTSTR s2);
AFXLITE_API bool AFXAPI operator<(LPCTSTR s1, const CString& s2);
AFXLITE_API bool AFXAPI operator>(const CString& s1, const CString& s2);
AFXLITE_API bool AFXAPI operator>(const CString& s1, LPCTSTR s2);
AFXLITE_API bool AFXAPI operator>(LPCTSTR s1, const CString& s2);
AFXLITE_API bool AFXAPI operator<=(const CString& s1, const CString& s2);
AFXLITE_API bool AFXAPI operator<=(const CString& s1, LPCTSTR s2);
AFXLITE_API bool AFXAPI operator<=(LPCTSTR s1, const CString& s2);
AFXLITE_API bool AFXAPI operator>=(const CString& s1, const CString& s2);
AFXLITE_API bool AFXAPI operator>=(const CString& s1, LPCTSTR s2);
AFXLITE_API bool AFXAPI operator>=(LPCTSTR s1, const CString& s2);

AFXLITE_API const CString& AFXAPI AfxGetEmptyString();
#define afxEmptyString AfxGetEmptyString()

AFXLITE_API BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength = -1);
AFXLITE_API BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT nBytes, BOOL bReadWrite = TRUE);
// The default of 256 is an assumption about the caller's buffer: a smaller one needs its real size
// passed in nMaxBuf.
AFXLITE_API int AFXAPI AfxLoadString(UINT nIDS, LPTSTR lpszBuf, UINT nMaxBuf = 256);
// Replaces %1 (and %2) of the string resource nIDS.
AFXLITE_API void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
AFXLITE_API void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// Takes the format as text, not as a resource number; rglpsz must hold at least nString pointers.
AFXLITE_API void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);

// ---------------------------------------------------------------------------
// Exceptions are thrown as pointers: catch (CException* e) { ...; e->Delete(); }
class AFXLITE_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    virtual ~CException();
    // Not virtual, but the destructor is, so a derived class frees its own members there, as
    // CFileException can with its file name.
    void Delete();
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);
    BOOL m_bAutoDelete;
};

class AFXLITE_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

class AFXLITE_API CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

class AFXLITE_API CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

class AFXLITE_API CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
};

class AFXLITE_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    // Values follow the order of the names, from none = 0 to endOfFile = 14. Add new ones at the
    // end, or modules built with the earlier header would read another cause.
    enum {
        none, generic, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
        removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation,
        diskFull, endOfFile
    };
    // With no arguments it makes an empty record with cause none and system error -1, ready to be
    // passed to CFile::Open as pError.
    CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCTSTR lpszArchiveName = NULL);
    virtual ~CFileException();
    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

// Inline, so that the exception is thrown by the module that catches it: the i686 build
// unwinds each module with its own copy of the runtime.
inline void AFXAPI AfxThrowMemoryException() { throw new CMemoryException; }
inline void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
inline void AFXAPI AfxThrowResourceException() { throw new CResourceException; }
inline void AFXAPI AfxThrowUserException() { throw new CUserException; }
// The exception is created on the heap and thrown by pointer, so the handler that ends its journey
// is the one to call Delete.
inline void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = NULL)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

// The macros share their braces: TRY opens the try block, each CATCH closes the block before it
// and opens its own, and END_CATCH closes the last. They add no cleanup, so the handler itself
// calls e->Delete().
#define TRY try {
#define CATCH(class_name, e) } catch (class_name* e) {
// Handlers are tried in order, so a derived class such as CFileException must come before
// CException.
#define AND_CATCH(class_name, e) } catch (class_name* e) {
#define END_CATCH }
// Catches CException pointers and classes derived from it; other C++ exceptions pass through.
#define CATCH_ALL(e) } catch (CException* e) {
#define AND_CATCH_ALL(e) } catch (CException* e) {
#define END_CATCH_ALL }
#define THROW(e) throw e
// Rethrows the exception being handled, so it is valid only inside a handler, and one that uses it
// must not have deleted the exception.
#define THROW_LAST() throw

// ---------------------------------------------------------------------------
class AFXLITE_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    // One access mode, one share mode and any extra flags are combined with |: modeCreate |
    // modeWrite | shareExclusive is 0x1011. The access mode is a number, not a set of bits:
    // modeRead is 0, so testing for it with & gives 0, and modeRead | modeWrite is 1, not
    // modeReadWrite.
    enum OpenFlags {
        modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
        shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030, shareDenyNone = 0x0040, modeNoInherit = 0x0080,
        modeCreate = 0x1000, modeNoTruncate = 0x2000, typeText = 0x4000, typeBinary = (int)0x8000
    };
    enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08,
                     directory = 0x10, archive = 0x20 };
    // The same numbers as the Win32 FILE_BEGIN, FILE_CURRENT and FILE_END, and as the C library's
    // SEEK_SET, SEEK_CUR and SEEK_END.
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    static const HANDLE hFileNull;

    CFile();
    CFile(HANDLE hFile);
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);   // throws CFileException*
    virtual ~CFile();

    HANDLE m_hFile;
    operator HANDLE() const { return m_hFile; }

    // Positions and lengths are 32-bit here, so they can describe files below 4 GB; the signed
    // offset of Seek reaches about 2 GB either way in one call.
    virtual DWORD GetPosition() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    // Reports failure by its result, with details in pError if one is given, whereas the
    // constructor that takes a file name throws.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void PASCAL Remove(LPCTSTR lpszFileName);

    DWORD SeekToEnd();
    void SeekToBegin();
    virtual LONG Seek(LONG lOff, UINT nFrom);
    virtual void SetLength(DWORD dwNewLen);
    virtual DWORD GetLength() const;
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Abort();
    virtual void Flush();
    virtual void Close();

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

// A text file through the C run-time streams (CR-LF translated unless typeBinary).
class AFXLITE_API CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);   // throws CFileException*
    virtual ~CStdioFile();

    // The stream buffers what it reads and writes. Reading or writing through the inherited
    // m_hFile in between bypasses that buffer and puts the two positions out of step.
    FILE* m_pStream;

    virtual void WriteString(LPCTSTR lpsz);
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    virtual BOOL ReadString(CString& rString);   // the line without its end; FALSE at the end

    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual DWORD GetPosition() const;
    virtual LONG Seek(LONG lOff, UINT nFrom);
    virtual DWORD GetLength() const;
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Abort();
    virtual void Flush();
    virtual void Close();
};

// ---------------------------------------------------------------------------
// Module state: every module (the exe, each DLL built on this library) has its own
// application object, instance handle and resource handle. Exported entry points of a
// DLL select theirs with AFX_MANAGE_STATE(AfxGetStaticModuleState()).
struct AFXLITE_API AFX_MODULE_STATE {
    // NULL in a DLL without an application object; DllMain then skips InitInstance and
    // ExitInstance. AfxDllMain.cpp initializes this struct by position, so keep the order of the
    // fields.
    CWinApp* m_pCurrentWinApp;
    HINSTANCE m_hCurrentInstanceHandle;
    // Separate from the instance handle, though a DLL starts with both set to its own module, so
    // that resources can be taken from another module.
    HINSTANCE m_hCurrentResourceHandle;
    LPCTSTR m_lpszCurrentAppName;
    BOOL m_bDLL;
};

AFXLITE_API AFX_MODULE_STATE* AFXAPI AfxGetModuleState();     // the thread's current state
AFXLITE_API AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState();  // the process (exe) state
// Keep the returned pointer and set it again when done, as AFX_MAINTAIN_STATE does.
AFXLITE_API AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* pNewState);  // returns the old
// Defined by afxlite_dllmain, linked into each DLL: that DLL's own state.
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState();

// Switches the thread's module state for the lifetime of the object. The destructor puts the
// previous one back on each way out, including an early return or an exception.
struct AFX_MAINTAIN_STATE {
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* pModuleState) : m_pPrevModuleState(AfxSetModuleState(pModuleState)) {}
    ~AFX_MAINTAIN_STATE() { AfxSetModuleState(m_pPrevModuleState); }
    AFX_MODULE_STATE* m_pPrevModuleState;
private:
    // Not copyable, since a second object would restore the previous state a second time, possibly
    // in the middle of other code.
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&);
    void operator=(const AFX_MAINTAIN_STATE&);
};
typedef AFX_MAINTAIN_STATE AFX_MAINTAIN_STATE2;
// Declares a named local variable, so the state lasts to the end of the enclosing block and the
// macro can stand once per block. Put it before any code that relies on the module's resources or
// application object.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _afxModuleStateKeeper(p);

AFXLITE_API HINSTANCE AFXAPI AfxGetInstanceHandle();
AFXLITE_API HINSTANCE AFXAPI AfxGetResourceHandle();
AFXLITE_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
AFXLITE_API CWinApp* AFXAPI AfxGetApp();
AFXLITE_API LPCTSTR AFXAPI AfxGetAppName();
AFXLITE_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

#include "afxcoll.h"

#endif
