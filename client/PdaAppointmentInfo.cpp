/*
 * Converts an appointment's extra data between its fields and record bytes: a fixed header, then
 * up to two texts whose presence the flag bits tell. Unpack reads in the order in which Pack
 * writes, so both must change together. Unpack can fail midway and leave some fields already
 * replaced.
 */
#include "PdaAppointmentInfo.h"

#include "RecordBytes.h"

BOOL CPdaAppointmentInfo::Unpack(CRecordReader& reader)
{
    m_strText68.Empty();
    m_strOperationText.Empty();
    if (!reader.Word(m_wLength) || !reader.Byte(m_byFlags) || !reader.Byte(m_byByte1) ||
        !reader.Dword(m_dwDate1) || !reader.Dword(m_dwDate2) || !reader.Byte(m_byValue93))
        return FALSE;
    if ((m_byFlags & eFlagText68) && !reader.Text(m_strText68))
        return FALSE;
    return !(m_byFlags & eFlagOperationText) || reader.Text(m_strOperationText);
}

// Each text that is present counts its characters plus a terminating zero. The sum is capped at
// 0xFFFF so that it cannot wrap in a WORD.
WORD CPdaAppointmentInfo::GetSize() const
{
    DWORD dw = eHeaderSize;
    if (!m_strText68.IsEmpty())
        dw += m_strText68.GetLength() + 1;
    if (!m_strOperationText.IsEmpty())
        dw += m_strOperationText.GetLength() + 1;
    return static_cast<WORD>(dw > 0xFFFF ? 0xFFFF : dw);
}

BOOL CPdaAppointmentInfo::Pack(CRecordWriter& writer)
{
    // The flags are set anew from the texts, so a text changed since Unpack cannot leave a stale
    // bit.
    m_byFlags &= ~(eFlagText68 | eFlagOperationText);
    if (!m_strText68.IsEmpty())
        m_byFlags |= eFlagText68;
    if (!m_strOperationText.IsEmpty())
        m_byFlags |= eFlagOperationText;
    // The length is known after the texts are written, so a 0 holds its place and is patched at
    // this position.
    DWORD dwStart = writer.Position();
    if (!writer.Word(0) || !writer.Byte(m_byFlags) || !writer.Byte(m_byByte1) ||
        !writer.Dword(m_dwDate1) || !writer.Dword(m_dwDate2) || !writer.Byte(m_byValue93) ||
        !writer.Text(m_strText68) || !writer.Text(m_strOperationText))
        return FALSE;
    m_wLength = static_cast<WORD>(writer.Position() - dwStart);
    return writer.PatchWord(dwStart, m_wLength);
}
