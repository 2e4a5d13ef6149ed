/*
 * Wraps one named field and moves its value between GroupWise and text. Attach reads the name; the
 * value is read only on request. SetValue and Rewrite share Write, and Rewrite also reads the old
 * value first to tell whether the write changed anything. m_vValue is only a carrier for these
 * calls and is cleared after each.
 */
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
    // Clearing the variant frees the BSTR made above, whether or not the write succeeded.
    VariantClear(&v);
    return bOk;
}

// Writes a value; strStored becomes what the field then holds.
BOOL CGWField::Write(const CString& strValue, BOOL bClearWhenEmpty, CString& strStored)
{
    m_strValueText = strValue;
    VariantClear(&m_vValue);
    strStored = strValue;
    if (!strValue.IsEmpty())
        return PutFieldText(m_pField, m_vValue, strValue);
    // Without bClearWhenEmpty an empty value sends nothing to GroupWise and succeeds; only the
    // member's text becomes empty.
    if (!bClearWhenEmpty)
        return TRUE;
    if (GWInvoke(m_pField, &IGWField::ClearValue))
        return TRUE;
    // When the field cannot be cleared, one blank is written instead, and strStored records it. If
    // the field held " " before, Rewrite with "" then compares " " with " " and reports no change.
    strStored = kBlankValue;
    return PutFieldText(m_pField, m_vValue, kBlankValue);
}

BOOL CGWField::SetValue(CString strValue, BOOL bClearWhenEmpty)
{
    CString strStored;
    return Write(strValue, bClearWhenEmpty, strStored);
}

BOOL CGWField::Rewrite(CString strValue, BOOL& bChanged)
{
    CString strBefore;
    // The old text has to be read before Write replaces it. If it cannot be read, a successful
    // write counts as a change.
    BOOL bKnown = ReadText(strBefore);
    CString strStored;
    BOOL bOk = Write(strValue, TRUE, strStored);
    bChanged = bOk && (!bKnown || strBefore != strStored);
    return bOk;
}

// Reads the value as text; 0 when GroupWise gave none.
BOOL CGWField::ReadText(CString& strText)
{
    VariantClear(&m_vValue);
    m_vValue.vt = VT_BSTR;
    m_vValue.bstrVal = NULL;
    BOOL bOk = FALSE;
    if (m_pField && SUCCEEDED(GWNoteResult(m_pField->get_Value(&m_vValue)))) {
        // A value of another type, such as a number, is converted in place; if that fails, the
        // type test below leaves bOk FALSE.
        if (m_vValue.vt != VT_BSTR)
            VariantChangeType(&m_vValue, &m_vValue, 0, VT_BSTR);
        if (m_vValue.vt == VT_BSTR) {
            strText = BstrToString(&m_vValue.bstrVal, FALSE);
            bOk = TRUE;
        }
    }
    VariantClear(&m_vValue);
    return bOk;
}

BOOL CGWField::GetValue()
{
    // A failed read leaves the earlier text in the member, and the result is TRUE all the same.
    ReadText(m_strValueText);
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
