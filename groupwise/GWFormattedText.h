#pragma once
// A GroupWise formatted-text object: the subject or the text of a message.
#include "GWCall.h"

class CGWSession;

class CGWFormattedText
{
public:
    CGWFormattedText();
    ~CGWFormattedText() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void SetText(LPCSTR pszText);
    void Release();

    CString m_strText;
    IGWFormattedText* m_pText;
    IGWFormattedText3* m_pText3;
    IID m_iid;
    CGWSession* m_pSession;
};
