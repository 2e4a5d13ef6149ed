#pragma once
// The unpacked host-side form of one record of the handheld Address Book database,
// headed by the Sync Manager's raw-record descriptor. Texts use CR LF line ends.
#include <afx.h>
#include <SyncMgr.h>

class CSyncEngine;
class CGWAddressBookEntry;
class CGWMessage;

// Handheld field numbers: the order of the packed texts and of the presence bits.
enum
{
    efldLastName = 0,
    efldFirstName = 1,
    efldCompany = 2,
    efldPhone1 = 3,
    efldAddress = 8,
    efldCity = 9,
    efldState = 10,
    efldZipCode = 11,
    efldCountry = 12,
    efldTitle = 13,
    efldCustom1 = 14,
    efldNote = 18,
    efldCount = 19
};

// Phone labels of the handheld Address Book.
enum
{
    elblWork = 0,
    elblHome = 1,
    elblFax = 2,
    elblOther = 3,
    elblEmail = 4,
    elblMain = 5,
    elblPager = 6,
    elblMobile = 7
};

// The packed record: options word, presence flags, company offset, then the texts.
const DWORD kPackedHeaderSize = 9;
const WORD kRecordBufferSize = 64000;

class CContactRecord
{
public:
    enum
    {
        kPhoneCount = 5,
        kCustomCount = 4,
        kLabelUnset = 8 // a phone label not yet set
    };

    // pHandle: the open database's handle; pSource: a record to copy, or null.
    CContactRecord(const BYTE* pHandle, const CContactRecord* pSource);

    // Copies everything but the header and the presence flags.
    void Assign(const CContactRecord* pSource);

    // Prepares the header and, unless bHeaderOnly, packs the record into pBuffer
    // (kRecordBufferSize bytes). 0 packed; 1 the texts do not fit, nothing to write. The
    // engine, when given, names the category index and takes the log lines.
    int Pack(const BYTE* pHandle, BYTE* pBuffer, int bHeaderOnly, CSyncEngine* pEngine = NULL);
    // Appends one field at the cursor within the buffer's room; the bytes written, 0 for
    // an empty text, -1 when the text does not fit.
    int PackField(SyncRawRecord& header, BYTE*& pCursor, const BYTE* pEnd, int nField, const CString& strText);
    // Reads the packed bytes of a record: every length and text within dwSize. FALSE,
    // with the reason in strError, for a malformed record (the record is then unchanged
    // but for what was read before the fault).
    BOOL Unpack(const BYTE* pData, DWORD dwSize, CString& strError);

    // The text of the field by its handheld field number; null beyond 0-18.
    CString* Field(int nField);
    const CString* Field(int nField) const;

    // The first phone slot whose label in the options word is nLabel; "<EMPTY>" or FALSE
    // when no slot carries it.
    CString GetPhoneByLabel(int nLabel) const;
    BOOL SetPhoneByLabel(int nLabel, const CString& strText);
    // The options word of the five labels and the display phone.
    static DWORD OptionsWord(const int* pnLabels, int nDisplayPhone);

    // A "Contact Manager" note of GroupWise, by its named fields.
    void ReadContactNote(CGWMessage* pNote);
    void WriteContactNote(CGWMessage* pNote);

    // GroupWise address-book entries, through the engine's field map.
    void ReadAddressBookEntry(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry);
    void WriteAddressBookEntry(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry);
    void WriteEntryNames(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry);

    SyncRawRecord RawRecordHeader;
    DWORD m_dwFieldFlags;
    DWORD m_dwOptions;
    int m_nPhoneLabel[kPhoneCount];
    int m_nDisplayPhone;
    CString m_strLastName;
    CString m_strFirstName;
    CString m_strMiddleName;
    CString m_strCompany;
    CString m_strPhone[kPhoneCount];
    CString m_strAddress;
    CString m_strCity;
    CString m_strState;
    CString m_strZipCode;
    CString m_strCountry;
    CString m_strTitle;
    CString m_strCustom[kCustomCount];
    CString m_strNote;
    BOOL m_bPrivate;
    CString m_strGWAddressBook;
    CString m_strCategory;

private:
    CContactRecord(const CContactRecord&);
    CContactRecord& operator=(const CContactRecord&);
};

// Host text to handheld text: every CR dropped (the character after it kept untested),
// closed with a NUL. The bytes written with the NUL, or -1 when they need more than nRoom.
int StripCR(char* pDest, size_t nRoom, const char* pSource, int nLength);
// Handheld text to host text: a CR before every LF, up to nLength bytes or the first NUL.
// The destination grows as needed.
void AddCR(CString& strDest, const char* pSource, int nLength);
