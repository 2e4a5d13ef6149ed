#pragma once
// A button control whose text colour the page sets at run time.
#include <afxwin.h>

#include "ColorLabel.h"

class CColorButton : public CButton, public CColorLabel
{
public:
    void SetTextColor(COLORREF crText) { SetLabelColor(this, crText); }

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
