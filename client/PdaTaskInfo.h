#pragma once
// The task sub-record of a handheld message record.
#include <afx.h>

class CRecordReader;
class CRecordWriter;

class CPdaTaskInfo
{
public:
    enum { eHeaderSize = 18, eFlagOperationText = 0x80 };

    CPdaTaskInfo() : m_wLength(0), m_byFlags(0), m_byByte1(0), m_byValue75(0), m_byLetter73(0), m_dwDate1(0), m_dwDate2(0), m_dwDate3(0) {}

    // WORD length, BYTE flags, Byte1, Value75, Letter73, Date1, Date2, Date3, then the
    // operation text when flagged.
    BOOL Unpack(CRecordReader& reader);
    // Bytes needed at most (CR characters counted).
    WORD GetSize() const;
    // The text flag follows the text; the length is the bytes written.
    BOOL Pack(CRecordWriter& writer);

    WORD m_wLength;
    BYTE m_byFlags;
    BYTE m_byByte1;
    BYTE m_byValue75;
    BYTE m_byLetter73;
    DWORD m_dwDate1;
    DWORD m_dwDate2;
    DWORD m_dwDate3;
    CString m_strOperationText;
};
