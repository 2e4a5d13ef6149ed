#pragma once
// One record of "KWMsgDB": a mail message, appointment, task, note or phone message as
// the handheld client application keeps it.
#include <afxcoll.h>
#include <afxdisp.h>

#include "SyncMgr.h"

class CPdaRecipient;
class CPdaTaskInfo;
class CPdaAppointmentInfo;
class CPdaNoteInfo;
class CPdaMessageDatabase;
class CGWMessage;
class GWQuerySettings;
class CRecordReader;
class CRecordWriter;

class CPdaMessageRecord
{
public:
    enum { eRecordType = 1, eFixedSize = 114, ePrefixSize = 10, eFolderKeySize = 50 };
    // Item types of the record.
    enum { eItemMail = 1, eItemTask = 2, eItemAppointment = 3, eItemNote = 4, eItemPhone = 5 };
    // Parts that follow the fixed part, in this order.
    enum
    {
        ePartKey = 0x8000,
        ePartText4000 = 0x4000,
        ePartSender = 0x2000,
        ePartRecipients = 0x1000,
        ePartSenderText = 0x0800,
        ePartSubject = 0x0400,
        ePartMessageText = 0x0200,
        ePartFolderKey = 0x0100,
        ePartText0080 = 0x0080,
        ePartText0040 = 0x0040,
        ePartText0020 = 0x0020,
        ePartText0010 = 0x0010
    };
    // States of a record during a synchronization.
    enum { eStateUntouched = 0, eStateDeleted = 1, eStateCreatedInGW = 3 };
    // Entries a list can hold: its count is one byte.
    enum { eMaxRecipients = 255 };

    // nGWKind: the GroupWise item kind (1 appointment, 4 note, 5 phone message, 6 task,
    // others mail).
    explicit CPdaMessageRecord(int nGWKind = 0);
    ~CPdaMessageRecord();

    // 0 unpacked; 1 refused: another version, or a count, text or sub-record that runs
    // past dwSize. A refused record is left partly filled and is to be discarded.
    int Unpack(const BYTE* pData, DWORD dwSize);
    // The size the record needs at most (CR characters counted); may exceed what the
    // Sync Manager takes.
    DWORD GetPackedSize() const;
    // A zeroed buffer of the packed size; FALSE (logged) when that is more than the Sync
    // Manager takes.
    BOOL AllocateBuffer();
    // Packs into the record's own buffer; 1 when it does not fit (nothing is cut).
    int Pack();
    // Packs and writes the record to "KWMsgDB": replacing keeps its record id, adding
    // writes a new record and keeps the id the handheld gave it. 0 written, 1 not.
    static int WriteToDatabase(CPdaMessageDatabase& db, CPdaMessageRecord& record, BOOL bReplace);

    // The entries that Pack writes: at most 255, and with "Limit Type" 2 at most
    // "Limit Recipients".
    int RecipientCountToWrite() const;

    // Handheld time: seconds since 1904-01-01 00:00:00 local, 0 for no time.
    static DWORD ToHandheldTime(const COleDateTime& dt);
    static COleDateTime FromHandheldTime(DWORD dwSeconds);
    // The item's own date: the task's Date2, the appointment's or note's Date1, else
    // MessageDate; 0 when it has none.
    DWORD GetItemDateField() const;

    // A GroupWise item to the handheld: 0 written or not needed, 1 the synchronization
    // must stop (cancelled, or a write failed).
    static int StoreGroupWiseItem(CPdaMessageDatabase& db, CGWMessage& item);
    int AddRecipientsFromGroupWise(CGWMessage& item);
    // The item's folder in handheld form; the calendar's items belong to the mailbox.
    static CString GetItemFolderKey(CGWMessage& item);
    // A GroupWise text as the handheld holds it: within the size rules of "Limit Type",
    // with the notice when cut, and without CRs.
    static CString HeldText(const CString& strText, const GWQuerySettings& q, BOOL* pbCut);
    // A text within the size rules of "Limit Type"; *pbCut tells whether it was cut.
    static CString LimitText(const CString& strText, int nLimitType, int nMessageSize, const CString& strNotice,
                             BOOL* pbCut);

    void SetItemType(int nItemType);
    void RemoveRecipients();

    SyncRawRecord m_rec; // the buffer is the record's own
    int m_nState;
    int m_nVersion;
    WORD m_wPartFlags;
    int m_nItemType;
    DWORD m_dwItemFlags;
    int m_nAction;
    DWORD m_dwModifiedTime;
    DWORD m_dwReserved14;
    DWORD m_dwItemDate;
    BYTE m_byByte22;
    BYTE m_byByte23;
    DWORD m_dwDword24;
    char m_szSubjectPrefix[ePrefixSize];
    char m_szSenderPrefix[ePrefixSize];
    char m_szFolderKey[eFolderKeySize];
    DWORD m_dwMessageDate;
    DWORD m_dwWrittenTime;
    int m_nPlacement;
    int m_nValue29;
    int m_nValue22;
    int m_nValue24;
    int m_nValue38;
    int m_nValue35;
    int m_nByte112;
    int m_nByte113;

    CString m_strKey;
    CString m_strText4000;
    CPdaRecipient* m_pSender;
    CPtrList m_Recipients; // of CPdaRecipient*, owned
    CString m_strSenderText;
    CString m_strSubject;
    CString m_strMessageText;
    CString m_strFolderKey;
    CString m_strText0080;
    CString m_strText0040;
    CString m_strText0020;
    CString m_strText0010;

    CPdaAppointmentInfo* m_pAppointmentInfo;
    CPdaTaskInfo* m_pTaskInfo;
    CPdaNoteInfo* m_pNoteInfo;

private:
    CPdaMessageRecord(const CPdaMessageRecord&);
    CPdaMessageRecord& operator=(const CPdaMessageRecord&);

    WORD ComputePartFlags() const;
    BOOL UnpackFixed(CRecordReader& reader);
    BOOL UnpackParts(CRecordReader& reader);
    BOOL UnpackRecipientList(CRecordReader& reader);
    BOOL UnpackSubRecord(CRecordReader& reader);
    BOOL PackFixed(CRecordWriter& writer);
    BOOL PackRecipientList(CRecordWriter& writer);
    BOOL PackSubRecord(CRecordWriter& writer);
    void FreeBuffer();
    void DeleteSubRecords();
};
