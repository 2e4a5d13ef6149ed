#pragma once
// Byte-level access to the records of the handheld client's databases: field copies in
// the handheld's byte order, and a reader and a writer that never leave their buffer.
#include <afx.h>

// Size 1 a byte, 2 a WORD and 4 a DWORD converted between handheld (big-endian) and
// host order; any other size plain bytes.
void CopyFromHandheld(void* pDest, const BYTE* pSrc, WORD wSize);
void CopyToHandheld(BYTE* pDest, const void* pSrc, WORD wSize);

// Copies a text without its CR characters and ends it with a NUL; nothing for an empty
// text. Returns the bytes written including the NUL. pDest holds at least the text's
// length plus one.
WORD WriteTextWithoutCR(BYTE* pDest, const CString& strText);

// The bytes that WriteTextWithoutCR writes for a text.
DWORD TextBytesWithoutCR(const CString& strText);

// Reads fields from a record of known size. Every read checks that its bytes lie inside
// the record; once a read has failed the reader stays failed.
class CRecordReader
{
public:
    CRecordReader(const BYTE* pData, DWORD dwSize) : m_pData(pData), m_dwSize(pData ? dwSize : 0), m_dwPos(0), m_bFailed(FALSE) {}

    BOOL Byte(BYTE& b);
    BOOL Byte(int& n);
    BOOL Word(WORD& w);
    BOOL Word(int& n);
    BOOL Dword(DWORD& dw);
    BOOL Bytes(void* pDest, DWORD dwCount);
    // A NUL-terminated text; refused when no NUL lies inside the record.
    BOOL Text(CString& str);
    BOOL Skip(DWORD dwCount);

    DWORD Position() const { return m_dwPos; }
    DWORD Remaining() const { return m_dwSize - m_dwPos; }
    BOOL Failed() const { return m_bFailed; }

private:
    BOOL Take(DWORD dwCount, const BYTE*& p);

    const BYTE* m_pData;
    DWORD m_dwSize;
    DWORD m_dwPos;
    BOOL m_bFailed;
};

// Writes fields into a buffer of known size; a write that does not fit fails and the
// writer stays failed.
class CRecordWriter
{
public:
    CRecordWriter(BYTE* pData, DWORD dwSize) : m_pData(pData), m_dwSize(pData ? dwSize : 0), m_dwPos(0), m_bFailed(FALSE) {}

    BOOL Byte(int n);
    BOOL Word(WORD w);
    BOOL Dword(DWORD dw);
    BOOL Bytes(const void* pSrc, DWORD dwCount);
    // The text without CR and with its NUL; nothing for an empty text.
    BOOL Text(const CString& str);
    // Rewrites a WORD at an earlier position (a length known only afterwards).
    BOOL PatchWord(DWORD dwPos, WORD w);

    DWORD Position() const { return m_dwPos; }
    BOOL Failed() const { return m_bFailed; }

private:
    BYTE* Take(DWORD dwCount);

    BYTE* m_pData;
    DWORD m_dwSize;
    DWORD m_dwPos;
    BOOL m_bFailed;
};
