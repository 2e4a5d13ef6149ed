#include "HeadingWidth.h"

#include <commctrl.h>

namespace
{
const int kHeadingTextChars = 256;
// Room beside the text that the header takes when it has no margin to report.
const int kDefaultMargin = 6;
// A pixel or two that the header's ellipsis test keeps for itself.
const int kSlack = 4;
}

int HeadingWidth(HWND hList, int nColumn)
{
    HWND hHeader = ListView_GetHeader(hList);
    if (!hHeader)
        return 0;
    char szText[kHeadingTextChars] = "";
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = szText;
    item.cchTextMax = kHeadingTextChars;
    if (!SendMessageA(hHeader, HDM_GETITEMA, nColumn, reinterpret_cast<LPARAM>(&item)))
        return 0;
    HDC hDC = GetDC(hHeader);
    if (!hDC)
        return 0;
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(hHeader, WM_GETFONT, 0, 0));
    HGDIOBJ hOld = hFont ? SelectObject(hDC, hFont) : NULL;
    SIZE size = {};
    GetTextExtentPoint32A(hDC, szText, lstrlenA(szText), &size);
    if (hOld)
        SelectObject(hDC, hOld);
    ReleaseDC(hHeader, hDC);
    int nMargin = static_cast<int>(SendMessageA(hHeader, HDM_GETBITMAPMARGIN, 0, 0));
    if (nMargin <= 0)
        nMargin = kDefaultMargin;
    return size.cx + 2 * nMargin + kSlack;
}

void WidenToHeading(HWND hList, int nColumn)
{
    const int nWidth = HeadingWidth(hList, nColumn);
    if (nWidth > ListView_GetColumnWidth(hList, nColumn))
        ListView_SetColumnWidth(hList, nColumn, nWidth);
}
