// Packs and unpacks handheld address records for the interop script:
//   contacttool pack          one hex line per fixture record
//   contacttool unpack HEX    the record's fields as name=value lines (CR and LF escaped)
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ContactRecord.h"

namespace
{
// The record class takes the address of a handle. No database is opened in this tool.
const BYTE kHandle = 1;

// The backslash is escaped too, so a line break prints as \n and a typed backslash and n as \\n.
// Each field thus stays on one line and can be turned back without doubt.
std::string Escaped(const CString& str)
{
    std::string s;
    for (int i = 0; i < str.GetLength(); ++i)
    {
        char c = str[i];
        if (c == '\r')
            s += "\\r";
        else if (c == '\n')
            s += "\\n";
        else if (c == '\\')
            s += "\\\\";
        else
            s += c;
    }
    return s;
}

void Fixture(int n, CContactRecord& r)
{
    // The five labels all differ, so a label that ends up in the wrong place shows.
    const int kLabels[5] = {0, 1, 7, 2, 4};
    for (int i = 0; i < 5; ++i)
        r.m_nPhoneLabel[i] = kLabels[i];
    switch (n)
    {
    case 0:
        r.m_strLastName = "Lee";
        r.m_strFirstName = "Anna";
        r.m_strMiddleName = "May";
        r.m_strCompany = "Talqo";
        r.m_strPhone[1] = "555-1";
        r.m_strPhone[4] = "anna@example.org";
        r.m_strAddress = "1 Main St";
        r.m_strCity = "Springfield";
        r.m_strZipCode = "12345";
        r.m_strTitle = "Boss";
        r.m_strCustom[1] = "c2";
        r.m_strNote = "line one\r\nline two";
        break;
    case 1:
        r.m_strCompany = "Only Company";
        break;
    // Takes n = 2, the last number Pack asks for. Fields not set here stay empty.
    default:
        r.m_strLastName = "Ng";
        r.m_strState = "CA";
        r.m_strCountry = "US";
        r.m_strCustom[3] = "c4";
        break;
    }
}

int Pack()
{
    std::vector<BYTE> buffer(kRecordBufferSize);
    for (int n = 0; n < 3; ++n)
    {
        CContactRecord record(&kHandle, NULL);
        Fixture(n, record);
        if (record.Pack(&kHandle, buffer.data(), 0) != 0)
            return 1;
        // Only m_dwRecordSize bytes belong to the record; the buffer is larger.
        for (DWORD i = 0; i < record.RawRecordHeader.m_dwRecordSize; ++i)
            printf("%02x", buffer[i]);
        printf("\n");
    }
    return 0;
}

int Unpack(const char* pszHex)
{
    std::vector<BYTE> bytes;
    // Takes two digits at a time, so "4c65" gives 0x4c and 0x65. A single digit at the end is
    // dropped, and a pair that is not hexadecimal gives 0.
    for (size_t i = 0; pszHex[i] && pszHex[i + 1]; i += 2)
    {
        unsigned v = 0;
        sscanf(pszHex + i, "%2x", &v);
        bytes.push_back((BYTE)v);
    }
    CContactRecord record(&kHandle, NULL);
    CString strError;
    if (!record.Unpack(bytes.data(), (DWORD)bytes.size(), strError))
    {
        printf("refused=%s\n", (LPCSTR)strError);
        // A refused record is a valid answer, so the exit code is 0 and the script reads the
        // refusal from the output.
        return 0;
    }
    // The names must follow the order of Field(i), with one for each index below efldCount.
    static const char* const kNames[] = {"name",    "firstName", "company", "phone1", "phone2",  "phone3", "phone4",
                                         "phone5",  "address",   "city",    "state",  "zipCode", "country", "title",
                                         "custom1", "custom2",   "custom3", "custom4", "note"};
    for (int i = 0; i < 5; ++i)
        printf("label%d=%d\n", i + 1, record.m_nPhoneLabel[i]);
    printf("display=%d\n", record.m_nDisplayPhone);
    // Empty fields are left out, so a missing name means an empty field.
    for (int i = 0; i < efldCount; ++i)
        if (!record.Field(i)->IsEmpty())
            printf("%s=%s\n", kNames[i], Escaped(*record.Field(i)).c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "pack") == 0)
        return Pack();
    if (argc >= 3 && strcmp(argv[1], "unpack") == 0)
        return Unpack(argv[2]);
    fprintf(stderr, "usage: contacttool pack | unpack HEX\n");
    // Differs from the 1 that a failed Pack returns.
    return 2;
}
