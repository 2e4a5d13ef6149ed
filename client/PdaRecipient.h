#pragma once
// One address entry of a handheld message record: the sender or a recipient.
#include <afx.h>

class CRecordReader;
class CRecordWriter;

class CPdaRecipient
{
public:
    enum { eFlagText1 = 0x80, eFlagText2 = 0x40 };
    enum { eHeaderSize = 3 };

    CPdaRecipient() : m_byFlags(0), m_nKind(1), m_nValue(0) {}

    // Flags, kind, value, then the texts that the flags announce.
    BOOL Unpack(CRecordReader& reader);
    // The flags are recomputed from the texts.
    BOOL Pack(CRecordWriter& writer);
    // Bytes the entry needs at most (CR characters counted).
    DWORD GetSize() const;

    BYTE m_byFlags;
    int m_nKind;
    int m_nValue;
    CString m_strText1;
    CString m_strText2;
};
