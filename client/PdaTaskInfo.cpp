/*
 * Reads and writes the task sub-record at the caller's position; flag 0x80 tells whether an
 * operation text follows the header.
 */
#include "PdaTaskInfo.h"

#include "RecordBytes.h"

BOOL CPdaTaskInfo::Unpack(CRecordReader& reader)
{
    m_strOperationText.Empty();
    // A word, four bytes and three double words make the 18 of eHeaderSize.
    if (!reader.Word(m_wLength) || !reader.Byte(m_byFlags) || !reader.Byte(m_byByte1) ||
        !reader.Byte(m_byValue75) || !reader.Byte(m_byLetter73) || !reader.Dword(m_dwDate1) ||
        !reader.Dword(m_dwDate2) || !reader.Dword(m_dwDate3))
        return FALSE;
    return !(m_byFlags & eFlagOperationText) || reader.Text(m_strOperationText);
}

WORD CPdaTaskInfo::GetSize() const
{
    DWORD dw = eHeaderSize;
    if (!m_strOperationText.IsEmpty())
        dw += m_strOperationText.GetLength() + 1;
    // Capped, since a plain cast would wrap at 65536.
    return static_cast<WORD>(dw > 0xFFFF ? 0xFFFF : dw);
}

BOOL CPdaTaskInfo::Pack(CRecordWriter& writer)
{
    m_byFlags &= ~eFlagOperationText;
    if (!m_strOperationText.IsEmpty())
        m_byFlags |= eFlagOperationText;
    DWORD dwStart = writer.Position();
    // The zero holds the place of the length, which is known only after the text is written.
    if (!writer.Word(0) || !writer.Byte(m_byFlags) || !writer.Byte(m_byByte1) ||
        !writer.Byte(m_byValue75) || !writer.Byte(m_byLetter73) || !writer.Dword(m_dwDate1) ||
        !writer.Dword(m_dwDate2) || !writer.Dword(m_dwDate3) || !writer.Text(m_strOperationText))
        return FALSE;
    m_wLength = static_cast<WORD>(writer.Position() - dwStart);
    return writer.PatchWord(dwStart, m_wLength);
}
