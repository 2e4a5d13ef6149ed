/*
 * Answers the button's reflected colour request with its current label colours.
 */
#include "ColorButton.h"

BEGIN_MESSAGE_MAP(CColorButton, CButton)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

HBRUSH CColorButton::CtlColor(CDC* pDC, UINT)
{
    return ApplyColors(pDC);
}
