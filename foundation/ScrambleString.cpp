/*
 * Shifts each character by an amount that depends on its position and on the text length, and
 * reverses this with the same amounts. Two shifted digits in front hold the length, which lets the
 * reader ignore the random filler behind the text. This is a reversible disguise without a key.
 */
#include "ScrambleString.h"

#include <time.h>

#include <random>
#include <string>

namespace
{
const unsigned char kPrefixOffset1 = 0x1F;
const unsigned char kPrefixOffset2 = 0x35;
// The length has to fit into two decimal digits.
const int kMaxScrambleLength = 99;
const char kFirstPrintable = 32;
const char kLastPrintable = 126;

// Shift of the character at nPos of a text of nLength characters: 1 to 89, so that no
// printable character becomes NUL.
unsigned char Shift(int nPos, int nLength)
{
    return (unsigned char)((nPos * 7 + nLength * 3 + 13) % 89 + 1);
}

char Add(char c, unsigned char nShift)
{
    return (char)(unsigned char)((unsigned char)c + nShift);
}

char Sub(char c, unsigned char nShift)
{
    return (char)(unsigned char)((unsigned char)c - nShift);
}

// The call counter makes the seed differ even when both clock readings repeat.
unsigned NextSeed()
{
    static unsigned s_nCalls = 0;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (unsigned)time(NULL) ^ (unsigned)counter.LowPart ^ (++s_nCalls * 2654435761u);
}
}

// For "Hi" the length digits 0 and 2 become O and g, and the two letters move by 20 and 27. A text
// over 99 characters gives an empty string.
CString ScrambleString(const CString& strText, BOOL bScramble, int nTotalLength)
{
    if (strText.IsEmpty())
        return strText;

    if (bScramble)
    {
        int nLength = strText.GetLength();
        if (nLength > kMaxScrambleLength)
            return CString();
        std::string work(2, '0');
        work[0] = Add((char)('0' + nLength / 10), kPrefixOffset1);
        work[1] = Add((char)('0' + nLength % 10), kPrefixOffset2);
        for (int i = 0; i < nLength; ++i)
            work += Add(strText[i], Shift(i, nLength));
        std::minstd_rand generator(NextSeed());
        // Pads with printable characters up to nTotalLength; a longer result is not cut.
        while ((int)work.size() < nTotalLength)
        {
            char c = (char)(generator() & 0xFF);
            if (c >= kFirstPrintable && c <= kLastPrintable)
                work += c;
        }
        return CString(work.c_str());
    }

    if (strText.GetLength() < 2)
        return CString();
    char cTens = Sub(strText[0], kPrefixOffset1), cOnes = Sub(strText[1], kPrefixOffset2);
    // A prefix that does not shift back to two digits was not written by this method.
    if (cTens < '0' || cTens > '9' || cOnes < '0' || cOnes > '9')
        return CString();
    int nLength = (cTens - '0') * 10 + (cOnes - '0');
    std::string plain;
    // A text shorter than its stated length gives the characters that are there.
    for (int i = 0; i < nLength && 2 + i < strText.GetLength(); ++i)
        plain += Sub(strText[2 + i], Shift(i, nLength));
    return CString(plain.c_str());
}
