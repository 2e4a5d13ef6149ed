/*
 * Holds the message records of one handheld database in a map keyed by item key, and decodes that
 * database's header record. ReadRecords walks the open database by index, unpacks each message
 * record and hands it to Put. The map owns its records: Clear and the destructor free them, and
 * Put frees the one it displaces. m_bHandle must be open before records are read.
 */
#include "PdaMessageDatabase.h"

#include "AppServices.h"
#include "PdaMessageRecord.h"
#include "PdaUserPreferences.h"
#include "RecordBytes.h"
#include "SyncClientApp.h"

CPdaMessageDatabase::CPdaMessageDatabase()
    : m_bHandle(0), m_IdMap(10), m_nHeaderVersion(0), m_wHeaderFlags(0), m_byHeaderA(0), m_byHeaderB(0)
{
    memset(&m_HeaderRec, 0, sizeof(m_HeaderRec));
    memset(m_abyHeaderBlock, 0, sizeof(m_abyHeaderBlock));
    m_IdMap.InitHashTable(eMapBuckets);
}

CPdaMessageDatabase::~CPdaMessageDatabase()
{
    CPdaUserPreferences::FreeRecordBuffer(m_HeaderRec);
    Clear();
}

void CPdaMessageDatabase::Clear()
{
    POSITION pos = m_IdMap.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* pRecord = NULL;
        m_IdMap.GetNextAssoc(pos, strKey, pRecord);
        delete static_cast<CPdaMessageRecord*>(pRecord);
    }
    m_IdMap.RemoveAll();
}

int CPdaMessageDatabase::ReadRecordOfType(WORD* pwIndex, SyncRawRecord& rec, WORD wCount, int nType)
{
    return CPdaUserPreferences::ReadTypedRecord(m_bHandle, pwIndex, rec, wCount, nType);
}

int CPdaMessageDatabase::UnpackHeader()
{
    const BYTE* p = m_HeaderRec.m_pBuffer;
    DWORD dwSize = p ? m_HeaderRec.m_dwRecordSize : 0;
    if (dwSize < eHeaderFixedSize || p[0] != eHeaderType)
        return 1;
    m_nHeaderVersion = p[0];
    // High byte first: bytes 0x01 and 0x80 give 0x0180, in which the text flag 0x80 is set.
    m_wHeaderFlags = static_cast<WORD>((p[1] << 8) | p[2]);
    m_byHeaderA = p[3];
    m_byHeaderB = p[4];
    // Bytes 5 to 20, the end of the 21 fixed bytes whose presence was checked above.
    memcpy(m_abyHeaderBlock, p + 5, sizeof(m_abyHeaderBlock));
    m_strHeaderText.Empty();
    if (m_wHeaderFlags & eHeaderHasText)
    {
        CRecordReader reader(p, dwSize);
        reader.Skip(eHeaderFixedSize);
        if (!reader.Text(m_strHeaderText))
            return 1;
    }
    return 0;
}

void CPdaMessageDatabase::Put(CPdaMessageRecord* pRecord)
{
    void* pOld = NULL;
    // Putting the same object again must not free it, hence the pointer comparison.
    if (m_IdMap.Lookup(pRecord->m_strKey, pOld) && pOld != pRecord)
        delete static_cast<CPdaMessageRecord*>(pOld);
    m_IdMap.SetAt(pRecord->m_strKey, pRecord);
}

int CPdaMessageDatabase::ReadRecords()
{
    WORD wCount = 0;
    if (SyncGetDBRecordCount(m_bHandle, &wCount) != 0)
        return 1;
    CSyncClientApp* pApp = CSyncClientApp::Current();
    for (WORD wIndex = 0; wIndex < wCount; ++wIndex)
    {
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        // Moves wIndex on to the record found, so the loop's increment continues behind it.
        if (ReadRecordOfType(&wIndex, rec, wCount, CPdaMessageRecord::eRecordType) != 0)
            return 1;
        if (!rec.m_pBuffer)
            break; // no message record follows
        YieldToSync(0);
        CPdaMessageRecord* pRecord = new CPdaMessageRecord(CSyncClientApp::eKindMail);
        pRecord->m_rec = rec; // the record owns the buffer from here
        if (pRecord->Unpack(rec.m_pBuffer, rec.m_dwRecordSize) != 0)
        {
            // Logged before the delete, because rec shares the buffer that pRecord frees.
            if (pApp)
                pApp->LogBadRecord(rec);
            delete pRecord;
            continue;
        }
        Put(pRecord);
    }
    if (pApp)
        pApp->LogNumber("Total PDA Records: ", m_IdMap.GetCount(), 1);
    return 0;
}
