/*
 * Gives the reflected colour request of a static its label colours.
 */
#include "ColorStatic.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT)
{
    return ApplyColors(pDC);
}
