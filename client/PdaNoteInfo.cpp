/*
 * Reads and writes the note sub-record at the caller's position; flag 0x80 tells whether an
 * operation text follows the header.
 */
#include "PdaNoteInfo.h"

#include "RecordBytes.h"

BOOL CPdaNoteInfo::Unpack(CRecordReader& reader)
{
    m_strOperationText.Empty();
    if (!reader.Word(m_wLength) || !reader.Byte(m_byFlags) || !reader.Byte(m_byByte1) ||
        !reader.Dword(m_dwDate1))
        return FALSE;
    return !(m_byFlags & eFlagOperationText) || reader.Text(m_strOperationText);
}

WORD CPdaNoteInfo::GetSize() const
{
    DWORD dw = eHeaderSize;
    if (!m_strOperationText.IsEmpty())
        dw += m_strOperationText.GetLength() + 1;
    // Capped, since a plain cast would wrap at 65536.
    return static_cast<WORD>(dw > 0xFFFF ? 0xFFFF : dw);
}

BOOL CPdaNoteInfo::Pack(CRecordWriter& writer)
{
    m_byFlags &= ~eFlagOperationText;
    if (!m_strOperationText.IsEmpty())
        m_byFlags |= eFlagOperationText;
    DWORD dwStart = writer.Position();
    // The length is known only after the text is written, so a zero holds its place until
    // PatchWord.
    if (!writer.Word(0) || !writer.Byte(m_byFlags) || !writer.Byte(m_byByte1) ||
        !writer.Dword(m_dwDate1) || !writer.Text(m_strOperationText))
        return FALSE;
    m_wLength = static_cast<WORD>(writer.Position() - dwStart);
    return writer.PatchWord(dwStart, m_wLength);
}
