/*
 * Converts an address entry to and from bytes: Pack derives the flags from the texts, and Unpack
 * reads the texts they announce.
 */
#include "PdaRecipient.h"

#include "RecordBytes.h"

BOOL CPdaRecipient::Unpack(CRecordReader& reader)
{
    if (!reader.Byte(m_byFlags) || !reader.Byte(m_nKind) || !reader.Byte(m_nValue))
        return FALSE;
    // Emptied first, so a text without its flag never keeps an earlier value.
    m_strText1.Empty();
    m_strText2.Empty();
    if ((m_byFlags & eFlagText1) && !reader.Text(m_strText1))
        return FALSE;
    if ((m_byFlags & eFlagText2) && !reader.Text(m_strText2))
        return FALSE;
    return TRUE;
}

BOOL CPdaRecipient::Pack(CRecordWriter& writer)
{
    m_byFlags &= ~(eFlagText1 | eFlagText2);
    if (!m_strText1.IsEmpty())
        m_byFlags |= eFlagText1;
    if (!m_strText2.IsEmpty())
        m_byFlags |= eFlagText2;
    return writer.Byte(m_byFlags) && writer.Byte(m_nKind) && writer.Byte(m_nValue) &&
           writer.Text(m_strText1) && writer.Text(m_strText2);
}

DWORD CPdaRecipient::GetSize() const
{
    // Texts of 4 and 10 characters give 3 + 5 + 11 = 19.
    DWORD dw = eHeaderSize;
    if (!m_strText1.IsEmpty())
        dw += m_strText1.GetLength() + 1;
    if (!m_strText2.IsEmpty())
        dw += m_strText2.GetLength() + 1;
    return dw;
}
