/*
 * Wraps one formatted-text object and exposes its plain text as m_strText. Attach reads the text
 * once the interfaces are there, and SetText changes both the copy and the GroupWise object.
 */
#include "GWFormattedText.h"
#include "GWSession.h"

static const char kInvalidTextInterface[] = "Error: Invalid FormattedText Interface";
static const char kLineEnd[] = "\r\n";

CGWFormattedText::CGWFormattedText() : m_pText(NULL), m_pText3(NULL), m_iid(IID_IGWFormattedText), m_pSession(NULL)
{
}

BOOL CGWFormattedText::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iid, m_pText))
        return FALSE;
    long nMajor = GWApiMajor(pSession);
    // Majors 1 and 2 work with the base interface; any other value must also yield
    // IGWFormattedText3.
    if (nMajor == 1 || nMajor == 2)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWFormattedText3, m_pText3, m_iid);
}

BOOL CGWFormattedText::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pText, kInvalidTextInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pText, &IGWFormattedText::get_PlainText, m_strText);
    int nLen = m_strText.GetLength();
    // Removes one closing line end only: "Hello\r\n" has 7 characters and keeps 5, while a text
    // ending in two line ends keeps the first. The length test keeps Mid from getting a negative
    // start.
    if (nLen >= 2 && m_strText.Mid(nLen - 2) == kLineEnd)
        m_strText = m_strText.Left(nLen - 2);
    return TRUE;
}

void CGWFormattedText::SetText(LPCSTR pszText)
{
    m_strText = pszText;
    GWPutText(m_pText, &IGWFormattedText::put_PlainText, pszText);
}

void CGWFormattedText::Release()
{
    GWReleaseInterface(m_pText);
    GWReleaseInterface(m_pText3);
    m_pSession = NULL;
    m_strText.Empty();
}
