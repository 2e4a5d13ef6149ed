/*
 * Converts one contact between the members of CContactRecord, the packed handheld record, a
 * GroupWise address-book entry and a "Contact Manager" note. Pack and Unpack are the two
 * directions of the packed form: a 9-byte head, then the non-empty texts in field-number order,
 * each closed with a NUL. Field gives them and the address-book methods one numbering for the text
 * members. Phone labels are held twice, in m_nPhoneLabel and as 4-bit groups of m_dwOptions: Pack
 * builds the word from the array, Unpack fills both, and the lookups by label read the word alone.
 */
#include "ContactRecord.h"

#include <string.h>

#include "SyncEngine.h"

// Starts from an empty record whose options word is 0, which ReadAddressBookEntry takes as "no
// labels chosen yet". Assign then overwrites these defaults when there is a source, so it has to
// run last.
CContactRecord::CContactRecord(const BYTE* pHandle, const CContactRecord* pSource)
    : m_dwFieldFlags(0), m_dwOptions(0), m_nDisplayPhone(0), m_bPrivate(0)
{
    memset(&RawRecordHeader, 0, sizeof(RawRecordHeader));
    if (pHandle)
        RawRecordHeader.m_bFileHandle = *pHandle;
    for (int i = 0; i < kPhoneCount; ++i)
        m_nPhoneLabel[i] = kLabelUnset;
    Assign(pSource);
}

// A null source leaves the record as it is. The labels and the options word are copied together
// because the two must describe the same slots.
void CContactRecord::Assign(const CContactRecord* pSource)
{
    if (!pSource)
        return;
    m_dwOptions = pSource->m_dwOptions;
    for (int i = 0; i < kPhoneCount; ++i)
    {
        m_nPhoneLabel[i] = pSource->m_nPhoneLabel[i];
        m_strPhone[i] = pSource->m_strPhone[i];
    }
    m_nDisplayPhone = pSource->m_nDisplayPhone;
    m_strLastName = pSource->m_strLastName;
    m_strFirstName = pSource->m_strFirstName;
    m_strMiddleName = pSource->m_strMiddleName;
    m_strCompany = pSource->m_strCompany;
    m_strAddress = pSource->m_strAddress;
    m_strCity = pSource->m_strCity;
    m_strState = pSource->m_strState;
    m_strZipCode = pSource->m_strZipCode;
    m_strCountry = pSource->m_strCountry;
    m_strTitle = pSource->m_strTitle;
    for (int i = 0; i < kCustomCount; ++i)
        m_strCustom[i] = pSource->m_strCustom[i];
    m_strNote = pSource->m_strNote;
    m_bPrivate = pSource->m_bPrivate;
    m_strGWAddressBook = pSource->m_strGWAddressBook;
    m_strCategory = pSource->m_strCategory;
}

namespace
{
const char kEmptyPhone[] = "<EMPTY>";
const char kRecordTooLarge[] = "Error: Record does not fit the handheld record size: \"%s\" - \"%s\"";
const char kCompanyOffsetCut[] = "Company offset %lu does not fit its byte: stored as 0: \"%s\" - \"%s\"";
const char kTooShort[] = "record of %lu bytes is shorter than its %lu-byte head";
const char kTextUnclosed[] = "field %d has no closing NUL within %lu bytes";
const DWORD kOffsetOptions = 0;
const DWORD kOffsetFlags = 4;
const DWORD kOffsetCompany = 8;
const DWORD kCompanyOffsetMax = 0xFF;
// One bit for each field number: with 19 fields this is 0x7FFFF. Unpack uses it to drop presence
// bits that have no text member here.
const DWORD kKnownFieldBits = (1UL << efldCount) - 1;
const int kLabelBits = 4;
const int kDisplayPhoneShift = 20;
const int kIndentRecord = 1;

DWORD ReadBigEndian32(const BYTE* p)
{
    // Each byte is widened before its shift, so that a first byte of 0x80 or more does not move a
    // bit into the sign of an int. The bytes 00 04 27 10 give 0x00042710.
    return ((DWORD)p[0] << 24) | ((DWORD)p[1] << 16) | ((DWORD)p[2] << 8) | (DWORD)p[3];
}

void WriteBigEndian32(BYTE* p, DWORD dw)
{
    p[0] = (BYTE)(dw >> 24);
    p[1] = (BYTE)(dw >> 16);
    p[2] = (BYTE)(dw >> 8);
    p[3] = (BYTE)dw;
}

// Slot 0 is in the lowest four bits. In 0x42710, slot 2 is (0x42710 >> 8) & 0xF = 7, which is
// elblMobile.
int LabelOf(DWORD dwOptions, int nSlot)
{
    return (int)((dwOptions >> (nSlot * kLabelBits)) & 0xF);
}
} // namespace

// Works on a counted source and a bounded destination. "a", CR, LF, "b" becomes "a", LF, "b", NUL
// and returns 4; an empty source still needs one byte for its NUL. On -1 the destination may
// already hold part of the text, so the caller has to discard it.
int StripCR(char* pDest, size_t nRoom, const char* pSource, int nLength)
{
    size_t n = 0;
    for (int i = 0; i < nLength; ++i)
    {
        if (pSource[i] == '\r')
        {
            // The character after a CR is copied without being tested.
            if (++i >= nLength)
                break;
        }
        // One byte is held back for the closing NUL: with nRoom 4, three characters fit and a
        // fourth is refused.
        if (n + 1 >= nRoom)
            return -1;
        pDest[n++] = pSource[i];
    }
    if (n >= nRoom)
        return -1;
    pDest[n++] = 0;
    return (int)n;
}

// The line feeds are counted first, so that the buffer is sized once for the longer text. "a", LF,
// "b" has three characters and one line feed and comes out as four. The source should have bare
// line feeds, since a CR already before an LF is kept and a second one is added.
void AddCR(CString& strDest, const char* pSource, int nLength)
{
    int nText = 0;
    while (nText < nLength && pSource[nText])
        ++nText;
    int nLF = 0;
    for (int i = 0; i < nText; ++i)
        nLF += pSource[i] == '\n';
    char* p = strDest.GetBuffer(nText + nLF + 1);
    int n = 0;
    for (int i = 0; i < nText; ++i)
    {
        if (pSource[i] == '\n')
            p[n++] = '\r';
        p[n++] = pSource[i];
    }
    // The length is passed because no NUL was written at the end of the buffer.
    strDest.ReleaseBuffer(n);
}

CString* CContactRecord::Field(int nField)
{
    // Goes through the const overload, so that the mapping from number to member exists once.
    return const_cast<CString*>(static_cast<const CContactRecord*>(this)->Field(nField));
}

const CString* CContactRecord::Field(int nField) const
{
    switch (nField)
    {
    case efldLastName:
        return &m_strLastName;
    case efldFirstName:
        return &m_strFirstName;
    case efldCompany:
        return &m_strCompany;
    case efldAddress:
        return &m_strAddress;
    case efldCity:
        return &m_strCity;
    case efldState:
        return &m_strState;
    case efldZipCode:
        return &m_strZipCode;
    case efldCountry:
        return &m_strCountry;
    case efldTitle:
        return &m_strTitle;
    case efldNote:
        return &m_strNote;
    }
    // Phones take numbers 3 to 7 and custom fields 14 to 17, so 5 is m_strPhone[2] and 16 is
    // m_strCustom[2]. With the cases above, every number from 0 to 18 has a member, which is why
    // loops below efldCount dereference the result without a test.
    if (nField >= efldPhone1 && nField < efldPhone1 + kPhoneCount)
        return &m_strPhone[nField - efldPhone1];
    if (nField >= efldCustom1 && nField < efldCustom1 + kCustomCount)
        return &m_strCustom[nField - efldCustom1];
    return NULL;
}

// Five labels of four bits fill bits 0 to 19, and the display phone follows at bit 20. Labels 0,
// 1, 7, 2, 4 with display phone 0 give 0x42710; display phone 2 makes it 0x242710. A slot left at
// kLabelUnset is stored as 8, which equals none of the handheld labels.
DWORD CContactRecord::OptionsWord(const int* pnLabels, int nDisplayPhone)
{
    DWORD dw = 0;
    for (int i = 0; i < kPhoneCount; ++i)
        dw |= (DWORD)(pnLabels[i] & 0xF) << (i * kLabelBits);
    return dw | ((DWORD)(nDisplayPhone & 0xF) << kDisplayPhoneShift);
}

// Advances the cursor, the record size and the presence bits together, so the caller must set all
// three to their start values before the first field. An empty text takes no byte and leaves its
// bit clear, which tells Unpack to skip it.
int CContactRecord::PackField(SyncRawRecord& header, BYTE*& pCursor, const BYTE* pEnd, int nField,
                              const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    int n = StripCR(reinterpret_cast<char*>(pCursor), (size_t)(pEnd - pCursor), strText, strText.GetLength());
    if (n < 0)
        return -1;
    pCursor += n;
    header.m_dwRecordSize += (DWORD)n;
    if (nField >= 0 && nField < efldCount)
        m_dwFieldFlags |= 1UL << nField;
    return n;
}

// Clears the header first, so a record id or index set earlier is lost and has to be set after
// this call. With bHeaderOnly, or without a buffer, it returns 0 with a record size of 0.
// Otherwise it also refreshes m_dwOptions and m_dwFieldFlags to match what was packed.
int CContactRecord::Pack(const BYTE* pHandle, BYTE* pBuffer, int bHeaderOnly, CSyncEngine* pEngine)
{
    memset(&RawRecordHeader, 0, sizeof(RawRecordHeader));
    if (pBuffer)
        memset(pBuffer, 0, kRecordBufferSize);
    if (pHandle)
        RawRecordHeader.m_bFileHandle = *pHandle;
    RawRecordHeader.m_bAttributes = m_bPrivate ? SYNC_REC_PRIVATE : 0;
    RawRecordHeader.m_pBuffer = pBuffer;
    RawRecordHeader.m_wBufferSize = kRecordBufferSize;
    if (bHeaderOnly || !pBuffer)
        return 0;

    // Category numbers run from 0 to 15. A name the engine gives no such index for, or a call
    // without an engine, files the record under 0.
    int nCategory = pEngine ? pEngine->GetPDAAddressBookIndex(m_strCategory) : 0;
    RawRecordHeader.m_sCategory = (short)(nCategory >= 0 && nCategory <= 15 ? nCategory : 0);

    int nDisplay = 0;
    // Counting down leaves the lowest slot that has a text: with only slots 1 and 3 filled, the
    // display phone is 1. It is 0 when all are empty.
    for (int i = kPhoneCount - 1; i >= 0; --i)
        if (!m_strPhone[i].IsEmpty())
            nDisplay = i;
    m_dwOptions = OptionsWord(m_nPhoneLabel, nDisplay);
    WriteBigEndian32(pBuffer + kOffsetOptions, m_dwOptions);
    pBuffer[kOffsetCompany] = 0;
    RawRecordHeader.m_dwRecordSize = kPackedHeaderSize;
    m_dwFieldFlags = 0;

    BYTE* pCursor = pBuffer + kPackedHeaderSize;
    const BYTE* pEnd = pBuffer + kRecordBufferSize;
    BOOL bFits = TRUE;
    for (int nField = 0; nField < efldCount && bFits; ++nField)
    {
        CString strText;
        // The packed record has no field for a middle name, so it joins the first name: "Ann" and
        // "Lee" are stored as "Ann Lee". A middle name alone is stored as the first name.
        if (nField == efldFirstName)
        {
            strText = m_strFirstName;
            if (!m_strMiddleName.IsEmpty())
                strText = strText.IsEmpty() ? m_strMiddleName : strText + " " + m_strMiddleName;
        }
        else
            strText = *Field(nField);
        if (nField == efldCompany && !strText.IsEmpty())
        {
            // The offset counts from 1 at the first text byte, which leaves 0 free to mean no
            // company. After "Smith" and "Ann", 6 + 4 bytes with their NULs, the company is at 11.
            // The byte holds it as long as the two names take at most 254 bytes.
            DWORD dwOffset = (DWORD)(pCursor - (pBuffer + kPackedHeaderSize)) + 1;
            if (dwOffset > kCompanyOffsetMax)
            {
                // The byte cannot hold it: the handheld finds no company offset.
                if (pEngine)
                {
                    CString strLine;
                    strLine.Format(kCompanyOffsetCut, (unsigned long)dwOffset, (LPCSTR)m_strLastName,
                                   (LPCSTR)m_strFirstName);
                    pEngine->Log(strLine, kIndentRecord);
                }
                dwOffset = 0;
            }
            pBuffer[kOffsetCompany] = (BYTE)dwOffset;
        }
        bFits = PackField(RawRecordHeader, pCursor, pEnd, nField, strText) >= 0;
    }
    // A record cut short must not reach the handheld, so the buffer, size and flags are cleared
    // before the 1 is returned.
    if (!bFits)
    {
        if (pEngine)
        {
            CString strLine;
            strLine.Format(kRecordTooLarge, (LPCSTR)m_strLastName, (LPCSTR)m_strFirstName);
            pEngine->Log(strLine, kIndentRecord);
        }
        memset(pBuffer, 0, kRecordBufferSize);
        RawRecordHeader.m_dwRecordSize = 0;
        m_dwFieldFlags = 0;
        return 1;
    }
    // Written last, because PackField collects the bits while the texts are appended.
    WriteBigEndian32(pBuffer + kOffsetFlags, m_dwFieldFlags);
    return 0;
}

// Works in two passes: all texts are first decoded into a local array, and the members change only
// when the whole record has proved sound. On FALSE the record therefore keeps its earlier content.
// The private flag and the category are not in these bytes and are left to the caller.
BOOL CContactRecord::Unpack(const BYTE* pData, DWORD dwSize, CString& strError)
{
    if (!pData || dwSize < kPackedHeaderSize)
    {
        strError.Format(kTooShort, (unsigned long)dwSize, (unsigned long)kPackedHeaderSize);
        return FALSE;
    }
    const DWORD dwOptions = ReadBigEndian32(pData + kOffsetOptions);
    const DWORD dwFlags = ReadBigEndian32(pData + kOffsetFlags);
    DWORD dwAt = kPackedHeaderSize;
    CString texts[efldCount];
    for (int nField = 0; nField < efldCount; ++nField)
    {
        if (!(dwFlags & (1UL << nField)))
            continue;
        const char* pText = reinterpret_cast<const char*>(pData + dwAt);
        DWORD dwRoom = dwSize - dwAt;
        DWORD n = 0;
        while (n < dwRoom && pText[n])
            ++n;
        // The text must end before the data does. This also keeps dwAt from passing dwSize, so
        // that the subtraction for the next field cannot wrap below zero.
        if (n >= dwRoom)
        {
            strError.Format(kTextUnclosed, nField, (unsigned long)dwRoom);
            return FALSE;
        }
        AddCR(texts[nField], pText, (int)n);
        // Steps over the text and its NUL: "Smith" at offset 9 puts the next text at 15.
        dwAt += n + 1;
    }
    m_dwOptions = dwOptions;
    m_dwFieldFlags = dwFlags & kKnownFieldBits;
    m_nDisplayPhone = (int)((dwOptions >> kDisplayPhoneShift) & 0xF);
    for (int i = 0; i < kPhoneCount; ++i)
        m_nPhoneLabel[i] = LabelOf(dwOptions, i);
    // Fields without a presence bit are assigned too, which empties any text left from an earlier
    // use of the object.
    for (int nField = 0; nField < efldCount; ++nField)
        *Field(nField) = texts[nField];
    // Pack stored the middle name within the first name. An old value kept here would be appended
    // again by the next Pack.
    m_strMiddleName.Empty();
    return TRUE;
}

// An empty slot with the label gives an empty text, while "<EMPTY>" means that no slot has the
// label. WriteAddressBookEntry relies on that difference. When two slots share a label, the lower
// one is used.
CString CContactRecord::GetPhoneByLabel(int nLabel) const
{
    for (int i = 0; i < kPhoneCount; ++i)
        if (LabelOf(m_dwOptions, i) == nLabel)
            return m_strPhone[i];
    return kEmptyPhone;
}

// Changes the same slot that GetPhoneByLabel would return. FALSE means the text was not stored
// anywhere.
BOOL CContactRecord::SetPhoneByLabel(int nLabel, const CString& strText)
{
    for (int i = 0; i < kPhoneCount; ++i)
        if (LabelOf(m_dwOptions, i) == nLabel)
        {
            m_strPhone[i] = strText;
            return TRUE;
        }
    return FALSE;
}

// ----- GroupWise address-book entries -----------------------------------------------------

#include "GWAddressBookEntry.h"
#include "SettingsStore.h"

namespace
{
const long kKindPerson = 1;
const long kKindResource = 2;
const long kKindGroup = 3;
const int kIndexHome = 4;
const int kIndexMobile = 5;
const int kIndexFax = 6;
const int kIndexEmail = 7;
// Equal to efldCustom1, so the pager value also travels as the first custom field in the loops
// from efldAddress to efldNote.
const int kIndexPager = 14;

// A value that the field map gives: an unmapped row leaves the record's text alone.
void ReadMapped(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry, int nIndex, CString& strTarget)
{
    if (pEngine->IsGWFieldMapped(nIndex))
        strTarget = pEngine->GetGWEntryFieldValue(pEntry, nIndex);
}

void ReadMappedPhone(CContactRecord& record, CSyncEngine* pEngine, CGWAddressBookEntry* pEntry, int nIndex,
                     int nLabel)
{
    if (pEngine->IsGWFieldMapped(nIndex))
        record.SetPhoneByLabel(nLabel, pEngine->GetGWEntryFieldValue(pEntry, nIndex));
}
} // namespace

// Updates the record in place: fields without a mapping keep their text, so an existing handheld
// record can be merged with its entry. The object kind decides which name members are filled, and
// a kind outside the three changes neither names nor work phone.
void CContactRecord::ReadAddressBookEntry(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry)
{
    if (!pEngine || !pEntry)
        return;
    // The labels must be in the options word before any phone is read, because SetPhoneByLabel
    // finds its slot there. The defaults give 0x42710. None of them is elblPager, so with these
    // labels the pager reaches only the custom field.
    if (m_dwOptions == 0)
    {
        static const int kDefaultLabels[kPhoneCount] = {elblWork, elblHome, elblMobile, elblFax, elblEmail};
        for (int i = 0; i < kPhoneCount; ++i)
            m_nPhoneLabel[i] = kDefaultLabels[i];
        m_nDisplayPhone = 0;
        m_dwOptions = OptionsWord(m_nPhoneLabel, 0);
    }
    const long nKind = pEntry->m_nObjectKind;
    if (nKind == kKindPerson)
    {
        ReadMapped(pEngine, pEntry, efldLastName, m_strLastName);
        ReadMapped(pEngine, pEntry, efldFirstName, m_strFirstName);
        m_strMiddleName.Empty();
        // Keeps a person from ending up nameless when neither name was mapped or filled.
        if (m_strLastName.IsEmpty() && m_strFirstName.IsEmpty())
            m_strLastName = pEntry->m_strName;
        ReadMapped(pEngine, pEntry, efldCompany, m_strCompany);
    }
    else if (nKind == kKindResource)
        m_strCompany = pEntry->m_strName;
    else if (nKind == kKindGroup)
        m_strLastName = pEntry->m_strName;
    if (nKind == kKindPerson || nKind == kKindResource || nKind == kKindGroup)
        ReadMappedPhone(*this, pEngine, pEntry, CSyncEngine::WorkPhoneIndex(nKind), elblWork);
    ReadMappedPhone(*this, pEngine, pEntry, kIndexHome, elblHome);
    ReadMappedPhone(*this, pEngine, pEntry, kIndexMobile, elblMobile);
    ReadMappedPhone(*this, pEngine, pEntry, kIndexFax, elblFax);
    ReadMappedPhone(*this, pEngine, pEntry, kIndexPager, elblPager);
    ReadMappedPhone(*this, pEngine, pEntry, kIndexEmail, elblEmail);
    for (int nField = efldAddress; nField <= efldNote; ++nField)
        ReadMapped(pEngine, pEntry, nField, *Field(nField));
    m_strGWAddressBook = pEntry->m_strBookName;
}

// Mirrors the name handling of ReadAddressBookEntry: a resource is named by its company and a
// group by its last name. Other kinds are left unchanged.
void CContactRecord::WriteEntryNames(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry)
{
    if (!pEngine || !pEntry)
        return;
    switch (pEntry->m_nObjectKind)
    {
    case kKindPerson:
        CSyncEngine::WriteGWDisplayName(pEntry, FormatDisplayName(m_strFirstName, m_strLastName));
        pEngine->SetGWEntryFieldValue(pEntry, efldLastName, m_strLastName);
        pEngine->SetGWEntryFieldValue(pEntry, efldFirstName, m_strFirstName);
        pEngine->SetGWEntryFieldValue(pEntry, efldCompany, m_strCompany);
        break;
    case kKindResource:
        CSyncEngine::WriteGWDisplayName(pEntry, m_strCompany);
        pEngine->SetGWEntryFieldValue(pEntry, efldCompany, m_strCompany);
        break;
    case kKindGroup:
        CSyncEngine::WriteGWDisplayName(pEntry, m_strLastName);
        break;
    }
}

void CContactRecord::WriteAddressBookEntry(CSyncEngine* pEngine, CGWAddressBookEntry* pEntry)
{
    if (!pEngine || !pEntry)
        return;
    WriteEntryNames(pEngine, pEntry);
    static const struct
    {
        int nLabel;
        int nIndex;
    } kPhones[] = {{elblHome, kIndexHome}, {elblMobile, kIndexMobile}, {elblFax, kIndexFax}};
    // The same text that GetPhoneByLabel returns for a missing label. Phones without a slot are
    // then not written, so the entry keeps its value, while a slot that is present but empty is
    // written as an empty text.
    const CString strEmpty("<EMPTY>");
    CString strWork = GetPhoneByLabel(elblWork);
    if (strWork != strEmpty)
        pEngine->SetGWEntryFieldValue(pEntry, CSyncEngine::WorkPhoneIndex(pEntry->m_nObjectKind), strWork);
    for (size_t i = 0; i < _countof(kPhones); ++i)
    {
        CString strPhone = GetPhoneByLabel(kPhones[i].nLabel);
        if (strPhone != strEmpty)
            pEngine->SetGWEntryFieldValue(pEntry, kPhones[i].nIndex, strPhone);
    }
    // Unlike the phones, the e-mail field is written in either case: a record without an e-mail
    // slot clears it.
    CString strEmail = GetPhoneByLabel(elblEmail);
    pEngine->SetGWEntryFieldValue(pEntry, kIndexEmail, strEmail == strEmpty ? CString() : strEmail);
    for (int nField = efldAddress; nField <= efldNote; ++nField)
        pEngine->SetGWEntryFieldValue(pEntry, nField, *Field(nField));
}

// ----- "Contact Manager" notes ----------------------------------------------------------------

#include "GWMessage.h"

namespace
{
const char kRecordTypeField[] = "Contact Record Type";
const char kRecordTypeContact[] = "0";
const char kFullNameField[] = "Contact Full Name";

// The note's fields in writing order, with the record's text of each.
struct NoteField
{
    const char* pszName;
    CString CContactRecord::*pMember;
    int nPhone; // phone slot 0-4, custom field 10-13, or -1 for the member
};
const NoteField kNoteFields[] = {
    {"Contact Last Name", &CContactRecord::m_strLastName, -1},
    {"Contact First Name", &CContactRecord::m_strFirstName, -1},
    {"Contact Middle Name", &CContactRecord::m_strMiddleName, -1},
    {"Contact Title", &CContactRecord::m_strTitle, -1},
    {"Contact Company", &CContactRecord::m_strCompany, -1},
    {"Contact Business 1 Phone", NULL, 0},
    {"Contact Home Phone", NULL, 1},
    {"Contact Cellular", NULL, 2},
    {"Contact Fax", NULL, 3},
    {"Contact Email 1", NULL, 4},
    {"Contact Business 1 Address", &CContactRecord::m_strAddress, -1},
    {"Contact Pager", NULL, 10},
    {"Contact InstantMe", NULL, 11},
    {"Contact ICQ", NULL, 12},
    {"Contact AIM", NULL, 13},
};

// Returns a reference, so that one table serves both reading and writing. Numbers from 10 up
// address the custom fields: 12 is m_strCustom[2].
CString& NoteText(CContactRecord& r, const NoteField& f)
{
    if (f.pMember)
        return r.*(f.pMember);
    return f.nPhone < 10 ? r.m_strPhone[f.nPhone] : r.m_strCustom[f.nPhone - 10];
}
} // namespace

void CContactRecord::ReadContactNote(CGWMessage* pNote)
{
    if (!pNote)
        return;
    // The order must agree with the slot numbers in kNoteFields: slot 2 holds "Contact Cellular"
    // and is labelled elblMobile here. Pack later builds the options word from these labels.
    static const int kNoteLabels[kPhoneCount] = {elblWork, elblHome, elblMobile, elblFax, elblEmail};
    for (int i = 0; i < kPhoneCount; ++i)
        m_nPhoneLabel[i] = kNoteLabels[i];
    m_nDisplayPhone = 0;
    for (size_t i = 0; i < _countof(kNoteFields); ++i)
        NoteText(*this, kNoteFields[i]) = pNote->GetFieldValue(kNoteFields[i].pszName);
    // The note gives the address as one field, read into m_strAddress above. Parts left from an
    // earlier source would otherwise stand beside it.
    m_strCity.Empty();
    m_strState.Empty();
    m_strZipCode.Empty();
    m_strCountry.Empty();
    // Called before m_strMessageText is read; its return value is not used.
    pNote->GetMessageText();
    m_strNote = pNote->m_strMessageText;
}

void CContactRecord::WriteContactNote(CGWMessage* pNote)
{
    if (!pNote)
        return;
    pNote->SetFieldValue(kRecordTypeField, kRecordTypeContact);
    for (size_t i = 0; i < _countof(kNoteFields); ++i)
        pNote->SetFieldValue(kNoteFields[i].pszName, NoteText(*this, kNoteFields[i]));
    pNote->SetMessageText(m_strNote);
    // A space follows the first and middle name only when they are present: "Ann", "" and "Smith"
    // give "Ann Smith". The result serves as both subject and full-name field.
    CString strFullName;
    if (!m_strFirstName.IsEmpty())
        strFullName += m_strFirstName + " ";
    if (!m_strMiddleName.IsEmpty())
        strFullName += m_strMiddleName + " ";
    strFullName += m_strLastName;
    pNote->SetSubject(strFullName);
    pNote->SetFieldValue(kFullNameField, strFullName);
}
