/*
 * Moves fields between raw handheld records and host variables. The field calls of both classes
 * mostly get their bytes from a Take that checks the room, hands out a pointer and advances the
 * position; words and double words then pass through the byte order copies. The reader's Text and
 * the writer's PatchWord check their own bounds instead. A failed Take refuses every later one, so
 * a caller can chain calls and test the outcome once.
 */
#include "RecordBytes.h"

#include <string.h>

#include "SyncMgr.h"

namespace
{
// Copies a value of wSize bytes, converting words and double words with the given byte
// order calls; other sizes are copied as they stand.
void CopyConverted(void* pDest, const void* pSrc, WORD wSize, WORD (PALM_CALL* pfnWord)(WORD),
                   DWORD (PALM_CALL* pfnDWord)(DWORD))
{
    // A field may start at an odd address inside a record, so the value goes through an aligned
    // local with memcpy and not through a cast pointer.
    switch (wSize)
    {
    case 2:
    {
        WORD w;
        memcpy(&w, pSrc, 2);
        w = pfnWord(w);
        memcpy(pDest, &w, 2);
        break;
    }
    case 4:
    {
        DWORD dw;
        memcpy(&dw, pSrc, 4);
        dw = pfnDWord(dw);
        memcpy(pDest, &dw, 4);
        break;
    }
    default:
        memcpy(pDest, pSrc, wSize);
        break;
    }
}
} // namespace

void CopyFromHandheld(void* pDest, const BYTE* pSrc, WORD wSize)
{
    CopyConverted(pDest, pSrc, wSize, SyncHHToHostWord, SyncHHToHostDWord);
}

void CopyToHandheld(BYTE* pDest, const void* pSrc, WORD wSize)
{
    CopyConverted(pDest, pSrc, wSize, SyncHostToHHWord, SyncHostToHHDWord);
}

WORD WriteTextWithoutCR(BYTE* pDest, const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    LPCSTR psz = strText;
    WORD n = 0;
    // Line feeds stay: a, CR, LF, b becomes a, LF, b and the NUL, 4 bytes. A text of nothing but
    // CR still gets its NUL. TextBytesWithoutCR must count by the same rules, because
    // CRecordWriter::Text reserves its room by that count.
    for (; *psz; ++psz)
        if (*psz != '\r')
            pDest[n++] = static_cast<BYTE>(*psz);
    pDest[n++] = 0;
    return n;
}

DWORD TextBytesWithoutCR(const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    DWORD n = 1;
    for (LPCSTR psz = strText; *psz; ++psz)
        if (*psz != '\r')
            ++n;
    return n;
}

// ----- CRecordReader ---------------------------------------------------------------------

BOOL CRecordReader::Take(DWORD dwCount, const BYTE*& p)
{
    // m_dwPos never passes m_dwSize, so the difference cannot wrap, whereas m_dwPos + dwCount
    // could. With size 10 and position 8, a count of 4 exceeds the 2 left and fails without moving
    // the position.
    if (m_bFailed || dwCount > m_dwSize - m_dwPos)
    {
        m_bFailed = TRUE;
        return FALSE;
    }
    p = m_pData + m_dwPos;
    m_dwPos += dwCount;
    return TRUE;
}

BOOL CRecordReader::Byte(BYTE& b)
{
    const BYTE* p;
    if (!Take(1, p))
        return FALSE;
    b = *p;
    return TRUE;
}

// The byte is widened without sign, so 0xFF arrives as 255. On failure n keeps its earlier value.
BOOL CRecordReader::Byte(int& n)
{
    BYTE b = 0;
    if (!Byte(b))
        return FALSE;
    n = b;
    return TRUE;
}

BOOL CRecordReader::Word(WORD& w)
{
    const BYTE* p;
    if (!Take(2, p))
        return FALSE;
    CopyFromHandheld(&w, p, 2);
    return TRUE;
}

BOOL CRecordReader::Word(int& n)
{
    WORD w = 0;
    if (!Word(w))
        return FALSE;
    n = w;
    return TRUE;
}

BOOL CRecordReader::Dword(DWORD& dw)
{
    const BYTE* p;
    if (!Take(4, p))
        return FALSE;
    CopyFromHandheld(&dw, p, 4);
    return TRUE;
}

BOOL CRecordReader::Bytes(void* pDest, DWORD dwCount)
{
    const BYTE* p;
    if (!Take(dwCount, p))
        return FALSE;
    memcpy(pDest, p, dwCount);
    return TRUE;
}

BOOL CRecordReader::Text(CString& str)
{
    if (m_bFailed)
        return FALSE;
    const BYTE* pStart = m_pData + m_dwPos;
    const void* pNul = memchr(pStart, 0, m_dwSize - m_dwPos);
    if (!pNul)
    {
        m_bFailed = TRUE;
        return FALSE;
    }
    DWORD dwLength = static_cast<DWORD>(static_cast<const BYTE*>(pNul) - pStart);
    str = CString(reinterpret_cast<LPCSTR>(pStart), static_cast<int>(dwLength));
    // The NUL is consumed too: a text of 3 characters moves the position by 4.
    m_dwPos += dwLength + 1;
    return TRUE;
}

BOOL CRecordReader::Skip(DWORD dwCount)
{
    const BYTE* p;
    return Take(dwCount, p);
}

// ----- CRecordWriter ---------------------------------------------------------------------

BYTE* CRecordWriter::Take(DWORD dwCount)
{
    if (m_bFailed || dwCount > m_dwSize - m_dwPos)
    {
        m_bFailed = TRUE;
        return NULL;
    }
    BYTE* p = m_pData + m_dwPos;
    m_dwPos += dwCount;
    return p;
}

BOOL CRecordWriter::Byte(int n)
{
    BYTE* p = Take(1);
    if (!p)
        return FALSE;
    *p = static_cast<BYTE>(n);
    return TRUE;
}

BOOL CRecordWriter::Word(WORD w)
{
    BYTE* p = Take(2);
    if (!p)
        return FALSE;
    CopyToHandheld(p, &w, 2);
    return TRUE;
}

BOOL CRecordWriter::Dword(DWORD dw)
{
    BYTE* p = Take(4);
    if (!p)
        return FALSE;
    CopyToHandheld(p, &dw, 4);
    return TRUE;
}

BOOL CRecordWriter::Bytes(const void* pSrc, DWORD dwCount)
{
    BYTE* p = Take(dwCount);
    if (!p)
        return FALSE;
    memcpy(p, pSrc, dwCount);
    return TRUE;
}

BOOL CRecordWriter::Text(const CString& str)
{
    // An empty text takes 0 bytes and leaves no NUL behind, so whoever reads the record must know
    // from elsewhere that the text is absent.
    BYTE* p = Take(TextBytesWithoutCR(str));
    if (!p)
        return FALSE;
    WriteTextWithoutCR(p, str);
    return TRUE;
}

BOOL CRecordWriter::PatchWord(DWORD dwPos, WORD w)
{
    // Both bytes must already be written: at position 10, dwPos 8 is accepted and 9 refused. The
    // position does not move, and a refusal here does not mark the writer as failed.
    if (m_bFailed || dwPos > m_dwPos || m_dwPos - dwPos < 2)
        return FALSE;
    CopyToHandheld(m_pData + dwPos, &w, 2);
    return TRUE;
}
