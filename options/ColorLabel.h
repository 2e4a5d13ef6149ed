#pragma once
// The text colour of a dialog control that a page changes at run time: what the colour
// static and the colour button share. The background is the button-face colour taken once,
// at construction.
#include <afxwin.h>

class CColorLabel
{
public:
    CColorLabel();

    // The reflected control-colour answer: background and text colour, background brush.
    HBRUSH ApplyColors(CDC* pDC);
    // Takes the colour and redraws the control at once.
    void SetLabelColor(CWnd* pControl, COLORREF crText);

    CBrush m_brBack;
    COLORREF m_crBack;
    COLORREF m_crText;
};
