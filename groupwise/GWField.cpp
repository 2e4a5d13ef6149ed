#include "GWField.h"
#include "GWSession.h"

static const char kInvalidFieldInterface[] = "Error: Invalid Field Interface";
static const char kBlankValue[] = " ";

CGWField::CGWField() : m_nFieldType(1), m_pField(NULL), m_pField3(NULL), m_iid(IID_IGWField), m_pSession(NULL)
{
    VariantInit(&m_vValue);
    m_vValue.vt = VT_NULL;
}

BOOL CGWField::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iid, m_pField))
        return FALSE;
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWField3, m_pField3, m_iid);
}

BOOL CGWField::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pField, kInvalidFieldInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pField, &IGWField::get_Name, m_strName);
    return TRUE;
}

static BOOL PutFieldText(IGWField* pField, VARIANT& v, LPCSTR pszText)
{
    VariantClear(&v);
    v.vt = VT_BSTR;
    v.bstrVal = StringToBstr(pszText);
    BOOL bOk = pField && SUCCEEDED(GWNoteResult(pField->put_Value(v)));
    VariantClear(&v);
    return bOk;
}

BOOL CGWField::SetValue(CString strValue, BOOL bClearWhenEmpty)
{
    m_strValueText = strValue;
    VariantClear(&m_vValue);
    if (!strValue.IsEmpty())
        return PutFieldText(m_pField, m_vValue, strValue);
    if (!bClearWhenEmpty)
        return TRUE;
    if (GWInvoke(m_pField, &IGWField::ClearValue))
        return TRUE;
    return PutFieldText(m_pField, m_vValue, kBlankValue);
}

BOOL CGWField::GetValue()
{
    VariantClear(&m_vValue);
    m_vValue.vt = VT_BSTR;
    m_vValue.bstrVal = NULL;
    if (m_pField && SUCCEEDED(GWNoteResult(m_pField->get_Value(&m_vValue)))) {
        if (m_vValue.vt != VT_BSTR)
            VariantChangeType(&m_vValue, &m_vValue, 0, VT_BSTR);
        if (m_vValue.vt == VT_BSTR)
            m_strValueText = BstrToString(&m_vValue.bstrVal, FALSE);
    }
    VariantClear(&m_vValue);
    return TRUE;
}

void CGWField::Release()
{
    VariantClear(&m_vValue);
    GWReleaseInterface(m_pField);
    GWReleaseInterface(m_pField3);
    m_pSession = NULL;
    m_strName.Empty();
    m_strValueText.Empty();
}
