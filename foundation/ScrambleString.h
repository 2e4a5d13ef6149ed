#pragma once
// Reversible scrambling of a short text: a two-digit length prefix, the shifted text and
// random printable padding up to the total length.
#include <afx.h>

// bScramble: the scrambled form padded to nTotalLength; else the plain text of a
// scrambled form. An empty text stays empty; a text over 99 characters cannot be
// scrambled and gives an empty text.
CString ScrambleString(const CString& strText, BOOL bScramble, int nTotalLength);
