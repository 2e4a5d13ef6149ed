#pragma once
// Text and path-text helpers. None changes its arguments.
#include <afx.h>

CString AddBackslash(const CString& strText);
CString RemoveBackslash(const CString& strText, BOOL bForce = FALSE);
CString ExtractBetween(const CString& strText, const CString& strStart, LPCSTR pszEnd);
// ExtractBetween of strText from nStart on; *pnOut receives the index, in the whole
// text, of the end delimiter (the text's length when it is missing; -1 for a bad start).
CString TextBetween(const CString& strText, const CString& strStart, LPCSTR pszEnd, int nStart,
                    int* pnOut);
CString ReplaceText(const CString& strOld, const CString& strNew, const CString& strText);
CString InsertText(const CString& strInsert, const CString& strText, int nIndex);
// Decimal with "," between groups of three digits; nPad 1 right-aligns to 10 characters.
CString FormatGroupedNumber(DWORD dwNumber, int nPad);
// The longest head of strText of at most nMaxBytes bytes that ends on a character
// boundary of the ANSI code page: a double-byte character is never split.
CString LeftOnCharBoundary(const CString& strText, int nMaxBytes);
// Replaces folders in the middle of a long path by " ...\" for display.
CString ShortenPathText(const CString& strPath, int nMaxLength);
// Measures strText without drawing it; *pRect receives the size it needs.
void CalcTextRect(HDC hDC, RECT* pRect, const CString& strText, BOOL bWordBreak, UINT nFormat,
                  HFONT hFont);
