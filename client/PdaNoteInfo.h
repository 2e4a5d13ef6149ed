#pragma once
// The note sub-record of a handheld message record.
#include <afx.h>

class CRecordReader;
class CRecordWriter;

class CPdaNoteInfo
{
public:
    enum { eHeaderSize = 8, eFlagOperationText = 0x80 };

    CPdaNoteInfo() : m_wLength(0), m_byFlags(0), m_byByte1(0), m_dwDate1(0) {}

    // WORD length, BYTE flags, Byte1, Date1, then the operation text when flagged.
    BOOL Unpack(CRecordReader& reader);
    WORD GetSize() const;
    BOOL Pack(CRecordWriter& writer);

    WORD m_wLength;
    BYTE m_byFlags;
    BYTE m_byByte1;
    DWORD m_dwDate1;
    CString m_strOperationText;
};
