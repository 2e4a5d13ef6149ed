/*
 * Keeps an item's properties as public members beside the COM pointers they are read from.
 * QueryMessage3 or Create supplies the interfaces, the Get methods refresh the members, and the
 * Put and Set methods write to GroupWise and update them. The members do not refresh themselves,
 * so a value is as old as the last read or write.
 */
#pragma once
// One GroupWise item of any kind, with a typed child for the kinds that have properties
// of their own (appointment, note, task, phone message, document reference).
#include "GWCall.h"
#include "GWMessageClasses.h"

class CGWSession;
class CGWRecipients;
class CGWFormattedText;
class CGWAppointment;
class CGWNote;
class CGWTask;
class CGWPhone;
class CGWDocumentReference;
class CGWFields;
class CGWField;
class CGWFolder;
class CGWFolders;
class CGWAddress;

class CGWMessage
{
public:
    CGWMessage();
    // Not virtual, so a typed child must be deleted through a pointer of its own type, as the
    // separate child members below allow. Deleting one as a CGWMessage would be undefined
    // behaviour.
    ~CGWMessage() { Release(); }

    BOOL QueryMessage3(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession, BOOL bSecondDate, BOOL bFull);
    BOOL CreateTypedChild();
    BOOL Create(CGWSession* pSession, LPCSTR pszSecondText, CGWFolder** ppFolder, CString strClassName, BOOL bFlag,
                long nNumber, long nAddNumber);
    CString GetClassName();
    // A NULL message gives 0, the same value as eItemTypeNone, so CGWNote::Attach can pass its
    // parent pointer untested.
    static long GetItemType(CGWMessage* pMessage);
    CString GetStringSlot21();
    BOOL GetDateSlot11();
    BOOL GetDateSlot56();
    BOOL GetSubject();
    BOOL SetSubject(CString strSubject);
    BOOL GetMessageText();
    BOOL SetMessageText(LPCSTR pszText) { return SetBodyText(pszText); }
    BOOL SetBodyText(LPCSTR pszText);
    BOOL GetFields();
    BOOL FindField(CGWField** ppField, LPCSTR pszName, long nFieldType);
    CString GetFieldValue(LPCSTR pszName);
    BOOL SetFieldValue(LPCSTR pszName, LPCSTR pszValue);
    BOOL GetRecipients();
    BOOL PutStringSlot18(LPCSTR pszText);
    void GetBoolSlot19();
    void GetBoolSlot31();
    BOOL InvokeSlot50();
    BOOL GetSlot55();

    // Accessors of the client-synchronization library.
    BOOL GetLongSlot6();
    BOOL GetLongSlot22();
    BOOL GetLongSlot24();
    BOOL GetLongSlot29();
    BOOL GetLongSlot35();
    BOOL GetLongSlot38();
    BOOL PutLongSlot23(long n);
    BOOL PutLongSlot25(long n);
    BOOL PutLongSlot30(long n);
    BOOL PutLongSlot36(long n);
    BOOL PutLongSlot39(long n);
    BOOL PutBoolSlot27(BOOL b);
    BOOL PutBoolSlot32(BOOL b);
    BOOL PutBoolSlot58(BOOL b);
    BOOL GetEnclosingFolders();
    BOOL GetSender();
    BOOL InvokeSlot52();
    BOOL InvokeSlot54();

    void Release();

    CString m_strMessageID;
    COleDateTime m_dtDate;
    CString m_strSecondText;
    CString m_strSubject;
    CString m_strMessageText;
    CString m_strClassName;
    // Starts as eItemKindMail (3); MakeTypedChild replaces it when the class name matches a typed
    // kind.
    long m_nKind;
    BOOL m_bFlag26;
    BOOL m_bFlag57;
    // For a note, CGWNote::Attach fills this in the child object, not in the parent message.
    BOOL m_bTypedFlag;
    BOOL m_bFlag31;
    CGWRecipients* m_pRecipients;
    CGWFormattedText* m_pSubjectText;
    BOOL m_bFlag19;
    COleDateTime m_dtChanged;
    BOOL m_bFlag41;
    BOOL m_bFlag43;
    BOOL m_bFlag12;
    CGWAppointment* m_pAppointment;
    CGWNote* m_pNote;
    CGWTask* m_pTask;
    CGWPhone* m_pPhone;
    CGWDocumentReference* m_pDocumentReference;
    long m_nItemType;
    // Position in the result list counted from 1, set by CGWMessageList::Item; 0 at construction.
    long m_nListIndex;
    CGWFormattedText* m_pMessageTextObject;
    CGWFields* m_pFields;
    long m_nSlot29; // read at 29, written at 30; 2 at construction
    IGWMessage* m_pMessage;
    IGWMessage3* m_pMessage3;
    IID m_iid;
    // The object the item came from, kept when it was not handed over; typed children query their
    // interfaces from it.
    IUnknown* m_pSource;
    // The object returned by the last Send, held until the next one or Release.
    IUnknown* m_pSlot55;
    // Not owned: Release clears the pointer and leaves the session alone.
    CGWSession* m_pSession;
    CGWFolders* m_pEnclosingFolders;
    CGWAddress* m_pSender;
    long m_nSlot6;
    long m_nSlot22;
    long m_nSlot24;
    long m_nSlot35;
    long m_nSlot38;

private:
    BOOL MakeTypedChild(BOOL bAttach);
    BOOL FetchText(CGWFormattedText*& pText, HRESULT (STDMETHODCALLTYPE IGWMessage::*method)(IUnknown**), BOOL bRefetchInterfaces);
    template <class I, class M>
    BOOL PutLong(I* p, M method, long n, long& nMember);
    template <class I, class M>
    BOOL PutBool(I* p, M method, BOOL b, BOOL& bMember);
};
