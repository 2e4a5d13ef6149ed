// CString: MBCS string with a shared, reference-counted buffer (copy on write).
#include "afx.h"

#include <stdio.h>
#include <mbstring.h>

namespace {

// The shared empty string: never freed, never written.
struct NilString {
    // The count of -1 is the same mark that LockBuffer sets, so code that must tell the two apart
    // compares the address with g_nil.data.
    CStringData data;
    // Holds the terminating zero that follows the header, so NilChars() can be read as an empty
    // string.
    TCHAR ch;
};
NilString g_nil = {{-1, 0, 0}, 0};

inline LPTSTR NilChars() { return g_nil.data.data(); }

// NULL counts as an empty string here, which is how the assigning, joining and inserting methods
// accept it.
int SafeStrlen(LPCTSTR lpsz) { return lpsz == NULL ? 0 : (int)strlen(lpsz); }

// The range runs from tab (9) to carriage return (13), so it takes in line feed, vertical tab and
// form feed.
inline bool IsSpace(TCHAR ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

}  // namespace

const CString& AFXAPI AfxGetEmptyString()
{
    static CString empty;
    return empty;
}

// ---------------------------------------------------------------------------
void CString::Init() { m_pchData = NilChars(); }

CString::CString() { Init(); }

CString::CString(const CString& stringSrc)
{
    // Zero or more means the block can be shared by adding a reference. A negative count is either
    // a locked block, whose text must be duplicated, or the shared empty one, for which AssignCopy
    // gets length 0 and leaves this string empty.
    if (stringSrc.GetData()->nRefs >= 0) {
        m_pchData = stringSrc.m_pchData;
        InterlockedIncrement(&GetData()->nRefs);
    } else {
        Init();
        AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
    }
}

CString::CString(TCHAR ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1) {
        AllocBuffer(nRepeat);
        memset(m_pchData, (BYTE)ch, nRepeat);
    }
}

CString::CString(LPCSTR lpsz)
{
    Init();
    // A pointer value that fits in 16 bits is a resource ID from MAKEINTRESOURCE, not an address,
    // and must be caught before strlen reads from it.
    if (lpsz != NULL && IS_INTRESOURCE(lpsz)) {
        LoadString((UINT)(UINT_PTR)lpsz);
        return;
    }
    AssignCopy(SafeStrlen(lpsz), lpsz);
}

// The text needs no terminating zero; exactly nLength bytes are copied, zeros among them included.
CString::CString(LPCSTR lpch, int nLength)
{
    Init();
    if (lpch != NULL && nLength > 0)
        AssignCopy(nLength, lpch);
}

CString::CString(const unsigned char* psz)
{
    Init();
    AssignCopy(SafeStrlen((LPCSTR)psz), (LPCSTR)psz);
}

CString::CString(LPCWSTR lpsz)
{
    Init();
    *this = lpsz;
}

CString::CString(LPCWSTR lpch, int nLength)
{
    Init();
    if (lpch == NULL || nLength <= 0)
        return;
    // The first call only measures. Because nLength is passed explicitly, no terminating zero is
    // counted or written; AllocBuffer supplies it.
    int n = WideCharToMultiByte(CP_ACP, 0, lpch, nLength, NULL, 0, NULL, NULL);
    if (n > 0) {
        AllocBuffer(n);
        WideCharToMultiByte(CP_ACP, 0, lpch, nLength, m_pchData, n, NULL, NULL);
    }
}

CString::~CString() { Release(); }

// ---------------------------------------------------------------------------
void CString::AllocBuffer(int nLen)
{
    // The old m_pchData is overwritten without being released, so callers must have let go of it
    // or saved it first. Length 0 selects the shared empty string instead of allocating.
    if (nLen <= 0) {
        Init();
        return;
    }
    // One block holds header, text and terminator, so "abc" takes sizeof(CStringData) + 4 bytes.
    // nAllocLength leaves the terminator out, which makes index nAllocLength still writable.
    CStringData* pData = (CStringData*)malloc(sizeof(CStringData) + nLen + 1);
    if (pData == NULL)
        AfxThrowMemoryException();
    pData->nRefs = 1;
    // The length is recorded before the text exists; the caller has to fill nLen characters or
    // correct nDataLength.
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = '\0';
    m_pchData = pData->data();
}

void CString::FreeData(CStringData* pData) { free(pData); }

// Drops one reference and leaves m_pchData alone, so a method can install a new buffer first and
// release the saved old one last.
void PASCAL CString::Release(CStringData* pData)
{
    // A locked block goes from -1 to -2 and is freed here as well. The shared empty block is
    // static and must not reach free.
    if (pData != &g_nil.data && InterlockedDecrement(&pData->nRefs) <= 0)
        FreeData(pData);
}

void CString::Release()
{
    Release(GetData());
    Init();
}

void CString::Empty()
{
    CStringData* pData = GetData();
    if (pData->nRefs < 0 && pData != &g_nil.data) {   // a locked buffer stays ours
        pData->nDataLength = 0;
        m_pchData[0] = '\0';
        return;
    }
    Release();
}

void CString::CopyBeforeWrite()
{
    CStringData* pData = GetData();
    // Unshared and locked blocks are changed in place. The shared empty string also passes
    // uncopied, so callers must rule it out before storing characters, as SetAt does with its
    // range test.
    if (pData->nRefs > 1) {
        Release(pData);
        AllocBuffer(pData->nDataLength);
        memcpy(m_pchData, pData->data(), pData->nDataLength + 1);
    }
}

// Makes room for nLen characters without carrying the old text over. If the present block is
// unshared and large enough, its text and length stay as they were, so the caller has to set both.
void CString::AllocBeforeWrite(int nLen)
{
    CStringData* pData = GetData();
    if (pData->nRefs > 1 || nLen > pData->nAllocLength || pData == &g_nil.data) {
        Release();
        AllocBuffer(nLen);
    }
}

void CString::AssignCopy(int nSrcLen, LPCTSTR lpszSrcData)
{
    if (nSrcLen <= 0) {
        Empty();
        return;
    }
    // the source may lie inside our own buffer: copy before the buffer is let go
    CStringData* pData = GetData();
    if (pData->nRefs > 1 || nSrcLen > pData->nAllocLength || pData == &g_nil.data) {
        Init();
        AllocBuffer(nSrcLen);
        memcpy(m_pchData, lpszSrcData, nSrcLen);
        Release(pData);
    } else {
        // The regions may overlap, as when a string is assigned its own tail, hence memmove. The
        // capacity is kept: 5 characters put into a block for 8 leave nAllocLength at 8.
        memmove(m_pchData, lpszSrcData, nSrcLen);
        pData->nDataLength = nSrcLen;
    }
    m_pchData[nSrcLen] = '\0';
}

// The target must not own a block, because AllocBuffer overwrites m_pchData; callers pass a new
// string or call Init first. With nothing to join, the target simply stays empty.
void CString::ConcatCopy(int nSrc1Len, LPCTSTR lpszSrc1Data, int nSrc2Len, LPCTSTR lpszSrc2Data)
{
    int nNewLen = nSrc1Len + nSrc2Len;
    if (nNewLen == 0)
        return;
    AllocBuffer(nNewLen);
    memcpy(m_pchData, lpszSrc1Data, nSrc1Len);
    memcpy(m_pchData + nSrc1Len, lpszSrc2Data, nSrc2Len);
}

void CString::ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData)
{
    if (nSrcLen <= 0)
        return;
    CStringData* pData = GetData();
    // Adding 3 characters to 6 in a block for 8 needs 9, so a new block of exactly 9 is made. It
    // has no spare room, and the next append allocates again.
    if (pData->nRefs > 1 || pData->nDataLength + nSrcLen > pData->nAllocLength || pData == &g_nil.data) {
        Init();
        ConcatCopy(pData->nDataLength, pData->data(), nSrcLen, lpszSrcData);
        // The source may lie in the old block, as in s += s, so that block is released after both
        // parts have been copied.
        Release(pData);
    } else {
        memmove(m_pchData + pData->nDataLength, lpszSrcData, nSrcLen);
        pData->nDataLength += nSrcLen;
        m_pchData[pData->nDataLength] = '\0';
    }
}

// ---------------------------------------------------------------------------
const CString& CString::operator=(const CString& stringSrc)
{
    // Equal pointers mean self-assignment or two strings that already share a block; the count
    // must not change.
    if (m_pchData == stringSrc.m_pchData)
        return *this;
    // The address test lets an empty target take the sharing path below although its count is -1.
    if ((GetData()->nRefs < 0 && GetData() != &g_nil.data) || stringSrc.GetData()->nRefs < 0) {
        AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);   // locked: copy the text
    } else {
        CStringData* pOld = GetData();
        m_pchData = stringSrc.m_pchData;
        InterlockedIncrement(&GetData()->nRefs);
        Release(pOld);
    }
    return *this;
}

const CString& CString::operator=(TCHAR ch)
{
    AssignCopy(1, &ch);
    return *this;
}

const CString& CString::operator=(LPCSTR lpsz)
{
    AssignCopy(SafeStrlen(lpsz), lpsz);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz) { return *this = (LPCSTR)psz; }

const CString& CString::operator=(LPCWSTR lpsz)
{
    int nLen = lpsz == NULL ? 0 : (int)wcslen(lpsz);
    if (nLen == 0) {
        Empty();
        return *this;
    }
    int n = WideCharToMultiByte(CP_ACP, 0, lpsz, nLen, NULL, 0, NULL, NULL);
    // Converting into tmp keeps the old text until the result is complete. The assignment then
    // shares tmp's block, unless this string is locked and receives a copy.
    CString tmp;
    tmp.AllocBuffer(n);
    WideCharToMultiByte(CP_ACP, 0, lpsz, nLen, tmp.m_pchData, n, NULL, NULL);
    return *this = tmp;
}

const CString& CString::operator+=(const CString& string)
{
    ConcatInPlace(string.GetLength(), string.m_pchData);
    return *this;
}

const CString& CString::operator+=(TCHAR ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CString& CString::operator+=(LPCTSTR lpsz)
{
    ConcatInPlace(SafeStrlen(lpsz), lpsz);
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s;
    s.ConcatCopy(string1.GetLength(), string1.m_pchData, string2.GetLength(), string2.m_pchData);
    return s;
}

CString AFXAPI operator+(const CString& string, TCHAR ch)
{
    CString s;
    s.ConcatCopy(string.GetLength(), string.m_pchData, 1, &ch);
    return s;
}

CString AFXAPI operator+(TCHAR ch, const CString& string)
{
    CString s;
    s.ConcatCopy(1, &ch, string.GetLength(), string.m_pchData);
    return s;
}

CString AFXAPI operator+(const CString& string, LPCTSTR lpsz)
{
    CString s;
    s.ConcatCopy(string.GetLength(), string.m_pchData, SafeStrlen(lpsz), lpsz);
    return s;
}

CString AFXAPI operator+(LPCTSTR lpsz, const CString& string)
{
    CString s;
    s.ConcatCopy(SafeStrlen(lpsz), lpsz, string.GetLength(), string.m_pchData);
    return s;
}

// ---------------------------------------------------------------------------
TCHAR CString::GetAt(int nIndex) const { return m_pchData[nIndex]; }
// Neither accessor checks the range: the index must lie between 0 and GetLength(), where the last
// value reads the terminating zero.
TCHAR CString::operator[](int nIndex) const { return m_pchData[nIndex]; }

void CString::SetAt(int nIndex, TCHAR ch)
{
    // GetLength() itself is refused too, so the terminator cannot be overwritten and the shared
    // empty string does not get past this test.
    if (nIndex < 0 || nIndex >= GetLength())
        return;
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

// NULL compares as an empty string. strcmp stops at the first zero, so text behind an embedded
// zero does not count; the comparison operators below inherit both rules.
int CString::Compare(LPCTSTR lpsz) const { return strcmp(m_pchData, lpsz ? lpsz : ""); }
int CString::CompareNoCase(LPCTSTR lpsz) const { return _stricmp(m_pchData, lpsz ? lpsz : ""); }
// The order follows the C runtime's current locale and can differ from that of Compare.
int CString::Collate(LPCTSTR lpsz) const { return strcoll(m_pchData, lpsz ? lpsz : ""); }
int CString::CollateNoCase(LPCTSTR lpsz) const { return _stricoll(m_pchData, lpsz ? lpsz : ""); }

bool AFXAPI operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
bool AFXAPI operator==(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) == 0; }
bool AFXAPI operator==(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool AFXAPI operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
bool AFXAPI operator!=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) != 0; }
bool AFXAPI operator!=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool AFXAPI operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool AFXAPI operator<(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) < 0; }
// The object is the right operand here, so the test is reversed: "a" < s2 with s2 holding "b" is
// decided by s2.Compare("a") > 0.
bool AFXAPI operator<(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool AFXAPI operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool AFXAPI operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool AFXAPI operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }

// ---------------------------------------------------------------------------
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    // Comparing with a difference avoids overflow in nFirst + nCount for a huge count. On
    // "abcdef", Mid(4, 10) is cut to nCount 2 and gives "ef".
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    // The whole text is wanted, so returning *this can share the buffer instead of copying it.
    if (nFirst == 0 && nCount == nLen)
        return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    int nLen = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    // On "abcdef", Right(2) becomes Mid(4, 2) and gives "ef".
    return Mid(nLen - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    // strspn measures the leading run made up of set characters: "123abc" with "0123" gives "123".
    // A NULL set gives an empty result.
    return Left((int)strspn(m_pchData, lpszCharSet ? lpszCharSet : ""));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    // strcspn measures up to the first set character: "key=value" with "=" gives "key". A NULL
    // set, or no hit, gives the whole text.
    return Left((int)strcspn(m_pchData, lpszCharSet ? lpszCharSet : ""));
}

void CString::MakeUpper()
{
    // Only 'a' to 'z' change, whatever the locale: 'c' becomes 99 - 97 + 65 = 67, 'C'. On an empty
    // string the loop ends before it writes, so the shared one stays untouched.
    CopyBeforeWrite();
    for (LPTSTR p = m_pchData; *p; p++)
        if (*p >= 'a' && *p <= 'z')
            *p = (TCHAR)(*p - 'a' + 'A');
}

void CString::MakeLower()
{
    CopyBeforeWrite();
    for (LPTSTR p = m_pchData; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (TCHAR)(*p - 'A' + 'a');
}

void CString::MakeReverse()
{
    CopyBeforeWrite();
    _strrev(m_pchData);
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    // Leaving before CopyBeforeWrite keeps a shared buffer shared when nothing changes. Zero is
    // refused because strchr would find the terminator.
    if (chOld == chNew || strchr(m_pchData, chOld) == NULL || chOld == '\0')
        return 0;
    CopyBeforeWrite();
    int nCount = 0;
    for (int i = 0; i < GetLength(); i++)
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            nCount++;
        }
    return nCount;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    int nOldLen = SafeStrlen(lpszOld);
    // An empty pattern matches without advancing, so the counting loop below would not end.
    if (nOldLen == 0)
        return 0;
    // A NULL replacement has length 0, so the matches are deleted.
    int nNewLen = SafeStrlen(lpszNew);
    int nCount = 0;
    // Matches are counted left to right without overlap, as the copying loop takes them; "aaa"
    // holds "aa" once.
    for (LPCTSTR p = strstr(m_pchData, lpszOld); p != NULL; p = strstr(p + nOldLen, lpszOld))
        nCount++;
    if (nCount == 0)
        return 0;
    CString result;
    // Replacing "-" by "--" in "a-b-c" needs 5 + 2 * (2 - 1) = 7 characters. Building a separate
    // result lets both arguments point into this string.
    result.AllocBuffer(GetLength() + nCount * (nNewLen - nOldLen));
    LPTSTR pDst = result.m_pchData;
    LPCTSTR pSrc = m_pchData;
    for (LPCTSTR p = strstr(pSrc, lpszOld); p != NULL; p = strstr(pSrc, lpszOld)) {
        memcpy(pDst, pSrc, p - pSrc);
        pDst += p - pSrc;
        memcpy(pDst, lpszNew, nNewLen);
        pDst += nNewLen;
        pSrc = p + nOldLen;
    }
    strcpy(pDst, pSrc);
    *this = result;
    return nCount;
}

int CString::Remove(TCHAR chRemove)
{
    if (chRemove == '\0' || strchr(m_pchData, chRemove) == NULL)
        return 0;
    CopyBeforeWrite();
    LPTSTR pDst = m_pchData;
    int nCount = 0;
    // pDst never runs ahead of p, so the text can be closed up in place: "a-b-c" without '-'
    // becomes "abc", and the length drops from 5 to 3.
    for (LPTSTR p = m_pchData; *p; p++) {
        if (*p == chRemove)
            nCount++;
        else
            *pDst++ = *p;
    }
    *pDst = '\0';
    GetData()->nDataLength -= nCount;
    return nCount;
}

// A zero ch inserts nothing, because the temporary's text then measures 0.
int CString::Insert(int nIndex, TCHAR ch) { return Insert(nIndex, CString(ch)); }

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    int nInsLen = SafeStrlen(pstr);
    int nLen = GetLength();
    if (nInsLen == 0)
        return nLen;
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    CString result;
    // The old text stays intact until the end, so pstr may point into it. Inserting "XY" at 2 in
    // "abcd" joins "ab", "XY" and "cd".
    result.AllocBuffer(nLen + nInsLen);
    memcpy(result.m_pchData, m_pchData, nIndex);
    memcpy(result.m_pchData + nIndex, pstr, nInsLen);
    memcpy(result.m_pchData + nIndex + nInsLen, m_pchData + nIndex, nLen - nIndex);
    *this = result;
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount <= 0 || nIndex >= nLen)
        return nLen;
    if (nCount > nLen - nIndex)
        nCount = nLen - nIndex;
    CopyBeforeWrite();
    // The extra 1 moves the terminator along. Delete(1, 2) on "abcdef" moves 6 - 1 - 2 + 1 = 4
    // bytes, "def" and its zero, leaving "adef".
    memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, nLen - nIndex - nCount + 1);
    GetData()->nDataLength = nLen - nCount;
    return nLen - nCount;
}

// ---------------------------------------------------------------------------
namespace {
// Returns the length that remains, not the number of characters trimmed: "ab  " with IsSpace gives
// 2, ready for Left.
template <class Pred>
int CountTrailing(LPCTSTR p, int nLen, Pred isTarget)
{
    int n = nLen;
    while (n > 0 && isTarget(p[n - 1]))
        n--;
    return n;
}
// Stops at the terminating zero before asking the predicate, so a text made up of targets ends at
// its length.
template <class Pred>
int CountLeading(LPCTSTR p, Pred isTarget)
{
    int n = 0;
    while (p[n] && isTarget(p[n]))
        n++;
    return n;
}
}  // namespace

void CString::TrimRight() { *this = Left(CountTrailing(m_pchData, GetLength(), IsSpace)); }
void CString::TrimRight(TCHAR chTarget)
{
    *this = Left(CountTrailing(m_pchData, GetLength(), [=](TCHAR c) { return c == chTarget; }));
}
void CString::TrimRight(LPCTSTR lpszTargets)
{
    // The test for a zero c is needed because strchr also finds the terminator of the set, which
    // would make an embedded zero a target.
    LPCTSTR set = lpszTargets ? lpszTargets : "";
    *this = Left(CountTrailing(m_pchData, GetLength(), [=](TCHAR c) { return c && strchr(set, c); }));
}
void CString::TrimLeft() { *this = Mid(CountLeading(m_pchData, IsSpace)); }
void CString::TrimLeft(TCHAR chTarget)
{
    *this = Mid(CountLeading(m_pchData, [=](TCHAR c) { return c == chTarget; }));
}
void CString::TrimLeft(LPCTSTR lpszTargets)
{
    LPCTSTR set = lpszTargets ? lpszTargets : "";
    *this = Mid(CountLeading(m_pchData, [=](TCHAR c) { return strchr(set, c) != NULL; }));
}

// ---------------------------------------------------------------------------
int CString::Find(TCHAR ch) const { return Find(ch, 0); }

int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // strchr would report the terminator for a zero ch, so that search is refused.
    if (nStart >= GetLength() || ch == '\0')
        return -1;
    LPCTSTR p = strchr(m_pchData + nStart, ch);
    // The index counts from the start of the string, not from nStart: Find('a', 2) in "banana"
    // gives 3.
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::Find(LPCTSTR lpszSub) const { return Find(lpszSub, 0); }

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // Unlike the character search, nStart may equal the length, so an empty lpszSub is found at
    // the end: Find("", 3) in "abc" gives 3.
    if (nStart > GetLength() || lpszSub == NULL)
        return -1;
    LPCTSTR p = strstr(m_pchData + nStart, lpszSub);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::ReverseFind(TCHAR ch) const
{
    if (ch == '\0')
        return -1;
    LPCTSTR p = strrchr(m_pchData, ch);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (lpszCharSet == NULL)
        return -1;
    // The position in this string decides, not the order of the set: "a,b;c" with ";," gives 1.
    LPCTSTR p = strpbrk(m_pchData, lpszCharSet);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

// ---------------------------------------------------------------------------
void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    // The arguments are read twice, to measure and to write. Each pass uses up a va_list, so each
    // gets a copy, and argList remains for the caller to end.
    va_list args;
    va_copy(args, argList);
    int n = _vscprintf(lpszFormat, args);
    va_end(args);
    // A negative value is a formatting failure and 0 an empty result; both leave the string empty.
    if (n <= 0) {
        Empty();
        return;
    }
    // Formatting into a separate string lets an argument point into this one, whose text is
    // replaced last.
    CString result;
    result.AllocBuffer(n);
    va_copy(args, argList);
    _vsnprintf(result.m_pchData, n + 1, lpszFormat, args);
    va_end(args);
    result.m_pchData[n] = '\0';
    *this = result;
}

void AFX_CDECL CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(strFormat, args);
    va_end(args);
}

namespace {
void FormatMessageV(CString& target, LPCTSTR lpszFormat, va_list* pArgs)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores the address of its own buffer here,
    // hence the cast of &lpBuffer. The text is copied into target and the buffer returned with
    // LocalFree.
    LPTSTR lpBuffer = NULL;
    if (::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, lpszFormat, 0, 0,
                         (LPTSTR)&lpBuffer, 0, pArgs) == 0 || lpBuffer == NULL) {
        target.Empty();
        return;
    }
    target = lpBuffer;
    LocalFree(lpBuffer);
}
}  // namespace

void AFX_CDECL CString::FormatMessage(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatMessageV(*this, lpszFormat, &args);
    va_end(args);
}

void AFX_CDECL CString::FormatMessage(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatMessageV(*this, strFormat, &args);
    va_end(args);
}

// ---------------------------------------------------------------------------
// String tables hold blocks of 16 counted UTF-16 strings; any length is read.
BOOL CString::LoadString(UINT nID)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    // ID 35 lies in block (35 >> 4) + 1 = 3, at entry 35 & 15 = 3.
    HRSRC hRes = FindResourceA(hInst, MAKEINTRESOURCEA((nID >> 4) + 1), (LPCSTR)RT_STRING);
    const WCHAR* p = NULL;
    if (hRes != NULL) {
        HGLOBAL hGlobal = LoadResource(hInst, hRes);
        p = hGlobal ? (const WCHAR*)LockResource(hGlobal) : NULL;
    }
    // A failed load also clears the text the string held before.
    if (p == NULL) {
        Empty();
        return FALSE;
    }
    // Each entry is a length word followed by that many characters without a terminator, so
    // earlier entries have to be stepped over one by one. An unused entry is a single zero word.
    for (UINT i = 0; i < (nID & 15); i++)
        p += 1 + *p;
    int nLen = *p;
    *this = CString(p + 1, nLen);
    return nLen > 0;
}

int AFXAPI AfxLoadString(UINT nIDS, LPTSTR lpszBuf, UINT nMaxBuf)
{
    CString s;
    s.LoadString(nIDS);
    if (lpszBuf == NULL || nMaxBuf == 0)
        return 0;
    // At most nMaxBuf - 1 characters are copied and then terminated: "Hello" with nMaxBuf 4
    // arrives as "Hel", and 3 is returned.
    lstrcpynA(lpszBuf, s, (int)nMaxBuf);
    return (int)strlen(lpszBuf);
}

void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString)
{
    CString result;
    for (LPCTSTR p = lpszFormat ? lpszFormat : ""; *p; p++) {
        // "%1 of %2" with "3" and "7" gives "3 of 7". A '%' without a digit from 1 to 9 behind it
        // is copied as it is.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A placeholder with no argument, or a NULL one, disappears from the result.
            if (i < nString && rglpsz[i] != NULL)
                result += rglpsz[i];
            p++;
        } else {
            result += *p;
        }
    }
    rString = result;
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    CString strFormat;
    strFormat.LoadString(nIDS);
    AfxFormatStrings(rString, strFormat, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    CString strFormat;
    strFormat.LoadString(nIDS);
    LPCTSTR args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, strFormat, args, 2);
}

void CString::AnsiToOem()
{
    CopyBeforeWrite();
    ::CharToOemA(m_pchData, m_pchData);
}

void CString::OemToAnsi()
{
    CopyBeforeWrite();
    ::OemToCharA(m_pchData, m_pchData);
}

BSTR CString::AllocSysString() const
{
    int n = MultiByteToWideChar(CP_ACP, 0, m_pchData, GetLength(), NULL, 0);
    // Passing NULL reserves n characters plus a terminator without filling them. An empty string
    // yields a BSTR of length 0, not NULL; the caller owns the result and frees it with
    // SysFreeString.
    BSTR bstr = ::SysAllocStringLen(NULL, n);
    if (bstr == NULL)
        AfxThrowMemoryException();
    MultiByteToWideChar(CP_ACP, 0, m_pchData, GetLength(), bstr, n);
    bstr[n] = 0;
    return bstr;
}

BSTR CString::SetSysString(BSTR* pbstr) const
{
    int n = MultiByteToWideChar(CP_ACP, 0, m_pchData, GetLength(), NULL, 0);
    // The BSTR in *pbstr is replaced, so other copies of the old pointer must not be used
    // afterwards.
    if (!::SysReAllocStringLen(pbstr, NULL, n))
        AfxThrowMemoryException();
    MultiByteToWideChar(CP_ACP, 0, m_pchData, GetLength(), *pbstr, n);
    (*pbstr)[n] = 0;
    return *pbstr;
}

// ---------------------------------------------------------------------------
LPTSTR CString::GetBuffer(int nMinBufLength)
{
    CStringData* pData = GetData();
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    if (pData->nRefs > 1 || nMinBufLength > pData->nAllocLength || pData == &g_nil.data) {
        int nOldLen = pData->nDataLength;
        // The current text has to fit even when fewer characters are requested, since it is copied
        // over.
        int nAlloc = nMinBufLength > nOldLen ? nMinBufLength : nOldLen;
        if (nAlloc == 0)
            nAlloc = 1;   // a writable buffer, never the shared empty string
        Init();
        AllocBuffer(nAlloc);
        memcpy(m_pchData, pData->data(), nOldLen + 1);
        // AllocBuffer recorded nAlloc as the length. "abc" with GetBuffer(10) must end up with
        // capacity 10 and length 3 until ReleaseBuffer records what the caller wrote.
        GetData()->nDataLength = nOldLen;
        Release(pData);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    CopyBeforeWrite();
    // -1 asks for the length to be measured. The search is bounded because the caller may have
    // filled the buffer without a zero; the terminator then goes to index nAllocLength.
    if (nNewLength == -1)
        nNewLength = (int)strnlen(m_pchData, GetData()->nAllocLength);
    if (nNewLength > GetData()->nAllocLength)
        nNewLength = GetData()->nAllocLength;
    if (GetData() == &g_nil.data)
        return;
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    // Even for length 0 this replaces the shared empty string with a block of its own, so the
    // writes below do not reach g_nil. Characters beyond the old text are not initialised.
    GetBuffer(nNewLength);
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

void CString::FreeExtra()
{
    CStringData* pData = GetData();
    // Locked blocks are left alone, since their pointer has been handed out. Otherwise the text
    // moves to a block of exactly its length, or to the shared empty string if there is none.
    if (pData->nDataLength != pData->nAllocLength && pData->nRefs >= 0) {
        Init();
        AssignCopy(pData->nDataLength, pData->data());
        Release(pData);
    }
}

LPTSTR CString::LockBuffer()
{
    // GetBuffer(0) splits off a shared block and replaces the shared empty string, so the mark
    // below goes on a block that this string alone holds.
    LPTSTR p = GetBuffer(0);
    // While the count is -1, copying this string duplicates the text instead of sharing the block.
    GetData()->nRefs = -1;
    return p;
}

void CString::UnlockBuffer()
{
    // The count is set, not adjusted, so this belongs after LockBuffer on the same string.
    if (GetData() != &g_nil.data)
        GetData()->nRefs = 1;
}
