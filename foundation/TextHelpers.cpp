/*
 * Small text helpers on byte strings: trailing backslashes, cutting text out between delimiters,
 * replacing, inserting, grouping digits, shortening paths for display and measuring with GDI. The
 * extraction functions build on AfterStart and FindFrom, which report byte offsets and use -1 for
 * no match. Lengths and indexes count bytes, so a double-byte character takes two. No state is
 * kept between calls, so the functions can be used in any order.
 */
#include "TextHelpers.h"

namespace
{
const char kBackslash = '\\';
const char kShortenedMiddle[] = " ...";
const char kUnknownHead[] = "...\\";

// In a multibyte code page the last byte may be the trail byte of a character: only a
// backslash that is a character of its own counts.
BOOL EndsWithBackslash(const CString& strText)
{
    int nLength = strText.GetLength();
    if (nLength == 0 || strText[nLength - 1] != kBackslash)
        return FALSE;
    int nLast = 0;
    // A trail byte can be told only from the lead byte before it, so the walk starts at the front.
    // For the bytes 41 81 5C, with 81 a lead byte, nLast ends at 1 and not at 2: the 5C is half a
    // character and the answer is FALSE.
    for (int i = 0; i < nLength; i += IsDBCSLeadByte((BYTE)strText[i]) ? 2 : 1)
        nLast = i;
    return nLast == nLength - 1;
}

// Where the part after strStart begins in strText (-1: strStart is missing).
int AfterStart(const CString& strText, const CString& strStart)
{
    // An empty start delimiter matches at once, so the extraction begins at the head of the text.
    if (strStart.IsEmpty())
        return 0;
    int nPos = strText.Find(strStart);
    return nPos < 0 ? -1 : nPos + strStart.GetLength();
}

// The offset counts from the start of strText, not from nFrom. A null or empty pszWhat counts as
// not found, which the callers turn into "up to the end of the text".
int FindFrom(const CString& strText, LPCSTR pszWhat, int nFrom)
{
    if (!pszWhat || !*pszWhat || nFrom > strText.GetLength())
        return -1;
    LPCSTR pszBase = strText;
    LPCSTR pszFound = strstr(pszBase + nFrom, pszWhat);
    return pszFound ? (int)(pszFound - pszBase) : -1;
}
}

CString AddBackslash(const CString& strText)
{
    // An empty text stays empty; with a backslash it would become the root of the current drive.
    if (strText.IsEmpty() || EndsWithBackslash(strText))
        return strText;
    return strText + kBackslash;
}

CString RemoveBackslash(const CString& strText, BOOL bForce)
{
    // "C:\" has 3 characters and keeps its backslash, since "C:" means the current folder of that
    // drive. "C:\a\" has 5 and loses it; bForce lifts the length rule.
    if (!EndsWithBackslash(strText) || (strText.GetLength() <= 3 && !bForce))
        return strText;
    return strText.Left(strText.GetLength() - 1);
}

// A missing start delimiter gives an empty text, a missing end delimiter the whole rest. For
// "a=1;b" between "a=" and ";", nFrom is 2 and nEnd 3, so "1" comes back.
CString ExtractBetween(const CString& strText, const CString& strStart, LPCSTR pszEnd)
{
    if (strText.IsEmpty())
        return CString();
    int nFrom = AfterStart(strText, strStart);
    if (nFrom < 0)
        return CString();
    int nEnd = FindFrom(strText, pszEnd, nFrom);
    return nEnd < 0 ? strText.Mid(nFrom) : strText.Mid(nFrom, nEnd - nFrom);
}

CString TextBetween(const CString& strText, const CString& strStart, LPCSTR pszEnd, int nStart,
                    int* pnOut)
{
    // An nStart equal to the length is refused too, so a loop that passes back the length reported
    // for a missing end gets -1 and can stop.
    if (nStart < 0 || nStart >= strText.GetLength())
    {
        if (pnOut)
            *pnOut = -1;
        return CString();
    }
    CString strPart = strText.Mid(nStart);
    int nFrom = AfterStart(strPart, strStart);
    if (nFrom < 0)
        return CString();
    if (!pszEnd || !*pszEnd)
        return strPart.Mid(nFrom);
    int nEnd = FindFrom(strPart, pszEnd, nFrom);
    // nEnd counts within strPart, so nStart is added back. In "[a][b]" from nStart 3, strPart is
    // "[b]", nEnd is 2 and *pnOut becomes 5.
    if (pnOut)
        *pnOut = nEnd < 0 ? strText.GetLength() : nStart + nEnd;
    return nEnd < 0 ? strPart.Mid(nFrom) : strPart.Mid(nFrom, nEnd - nFrom);
}

CString ReplaceText(const CString& strOld, const CString& strNew, const CString& strText)
{
    if (strOld.IsEmpty())
        return strText;
    CString strResult;
    int nFrom = 0;
    // The search goes on behind the match in the source text, never in the result, so inserted
    // text is not replaced again: "a" to "aa" turns "bab" into "baab" and ends.
    for (int nPos; (nPos = FindFrom(strText, strOld, nFrom)) >= 0;
         nFrom = nPos + strOld.GetLength())
        strResult += strText.Mid(nFrom, nPos - nFrom) + strNew;
    return strResult + strText.Mid(nFrom);
}

CString InsertText(const CString& strInsert, const CString& strText, int nIndex)
{
    // Only the low 16 bits of the index count: -1 becomes 65535 and so appends to a text no longer
    // than that.
    int nAt = LOWORD(nIndex);
    if (nAt >= strText.GetLength())
        return strText + strInsert;
    return strText.Left(nAt) + strInsert + strText.Mid(nAt);
}

CString FormatGroupedNumber(DWORD dwNumber, int nPad)
{
    CString strDigits;
    strDigits.Format("%lu", (unsigned long)dwNumber);
    CString strResult;
    int nLength = strDigits.GetLength();
    for (int i = 0; i < nLength; ++i)
    {
        // A comma goes in where the digits still to come are a multiple of three. 1234567 has 7
        // digits, so i = 1 (6 left) and i = 4 (3 left) give 1,234,567.
        if (i > 0 && (nLength - i) % 3 == 0)
            strResult += ',';
        strResult += strDigits[i];
    }
    // Padding never cuts: 4,294,967,295 has 13 characters and stays as it is.
    while (nPad == 1 && strResult.GetLength() < 10)
        strResult = ' ' + strResult;
    return strResult;
}

CString LeftOnCharBoundary(const CString& strText, int nMaxBytes)
{
    const int nLength = strText.GetLength();
    int nCut = 0;
    for (int i = 0; i < nLength;)
    {
        // A lead byte at the very end has no partner and counts as a single byte, which keeps the
        // step inside the text.
        const int nNext = i + (IsDBCSLeadByte((BYTE)strText[i]) && i + 1 < nLength ? 2 : 1);
        // nCut moves by whole characters only. With one single-byte and one double-byte character
        // and nMaxBytes 2, the ends are 1 and 3, so the cut stays at 1.
        if (nNext > nMaxBytes)
            break;
        nCut = i = nNext;
    }
    return strText.Left(nCut);
}

// The path is split into a head (drive, server or a placeholder), a tail from the last backslash
// on, and the folders between them, which are the part that gets shortened.
CString ShortenPathText(const CString& strPath, int nMaxLength)
{
    if (strPath.GetLength() <= nMaxLength)
        return strPath;

    CString strHead;
    int nHeadInPath = 0;
    if (strPath.Find(':') >= 0)
        strHead = strPath.Left(3);
    else if (strPath.Find("\\\\") >= 0)
    {
        // Searching from offset 2 skips the leading double backslash, so "\\srv\share\f" gets the
        // head "\\srv\".
        int nServerEnd = FindFrom(strPath, "\\", 2);
        strHead = nServerEnd < 0 ? strPath : strPath.Left(nServerEnd + 1);
    }
    else
        strHead = kUnknownHead;
    // The placeholder head is not part of the path, so nHeadInPath stays 0 and the middle begins
    // at the first character.
    if (strHead != kUnknownHead)
        nHeadInPath = strHead.GetLength();

    int nTail = strPath.ReverseFind(kBackslash);
    CString strTail = nTail < 0 ? CString() : strPath.Mid(nTail);
    int nTailStart = nTail < 0 ? strPath.GetLength() : nTail;
    CString strMiddle;
    if (nTailStart > nHeadInPath)
        strMiddle = strPath.Mid(nHeadInPath, nTailStart - nHeadInPath);

    int nReserve = strHead.GetLength() + strTail.GetLength() + 4;
    for (int nCut; (nCut = strMiddle.Find(kBackslash)) >= 0;)
    {
        strMiddle = strMiddle.Mid(nCut + 1);
        if (strMiddle.GetLength() + nReserve <= nMaxLength)
            break;
    }
    strMiddle = strMiddle.IsEmpty() ? CString(kShortenedMiddle)
                                    : CString(kShortenedMiddle) + kBackslash + strMiddle;
    return strHead + strMiddle + strTail;
}

// With bWordBreak the width that *pRect has on entry is where lines wrap, so the caller must set
// it first.
void CalcTextRect(HDC hDC, RECT* pRect, const CString& strText, BOOL bWordBreak, UINT nFormat,
                  HFONT hFont)
{
    if (!hDC || !pRect)
        return;
    // DT_CALCRECT makes the call measure only, and DT_NOPREFIX counts "&" as an ordinary
    // character. LOWORD drops format flags above the low 16 bits.
    UINT nFlags = LOWORD(nFormat | DT_CALCRECT | DT_NOPREFIX |
                         (bWordBreak ? DT_WORDBREAK : DT_SINGLELINE));
    // Without hFont the font already in the DC is measured. A selected font is swapped out again
    // at the end, so the caller can delete it.
    HGDIOBJ hOldFont = hFont ? SelectObject(hDC, hFont) : NULL;
    DRAWTEXTPARAMS params;
    ZeroMemory(&params, sizeof(params));
    params.cbSize = sizeof(params);
    // DrawTextExA takes a writable buffer, so it gets a copy and the caller's text stays
    // untouched.
    CString strCopy = strText;
    DrawTextExA(hDC, strCopy.GetBuffer(strCopy.GetLength() + 1), strCopy.GetLength(), pRect,
                nFlags, &params);
    strCopy.ReleaseBuffer();
    if (hFont)
        SelectObject(hDC, hOldFont);
}
