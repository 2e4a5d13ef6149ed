#pragma once
// The appointment sub-record of a handheld message record.
#include <afx.h>

class CRecordReader;
class CRecordWriter;

class CPdaAppointmentInfo
{
public:
    enum { eHeaderSize = 13, eFlagText68 = 0x80, eFlagOperationText = 0x40 };

    CPdaAppointmentInfo() : m_wLength(0), m_byFlags(0), m_byByte1(0), m_byValue93(0), m_dwDate1(0), m_dwDate2(0) {}

    // WORD length, BYTE flags, Byte1, Date1, Date2, Value93, then the first text and the
    // operation text when flagged.
    BOOL Unpack(CRecordReader& reader);
    WORD GetSize() const;
    BOOL Pack(CRecordWriter& writer);

    WORD m_wLength;
    BYTE m_byFlags;
    BYTE m_byByte1;
    BYTE m_byValue93;
    DWORD m_dwDate1;
    DWORD m_dwDate2;
    CString m_strText68;
    CString m_strOperationText;
};
