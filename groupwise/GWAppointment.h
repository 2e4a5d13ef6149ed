/*
 * Keeps an appointment's interfaces and cached copies of its values on top of the CGWMessage part.
 * The cached values are as fresh as the last Attach, getter or successful put.
 */
#pragma once
// The typed child of an appointment.
#include "GWMessage.h"

class CGWAppointment : public CGWMessage
{
public:
    CGWAppointment();
    ~CGWAppointment() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetDateSlot61();
    BOOL InvokeSlot92();

    // Accessors of the client-synchronization library.
    BOOL GetBoolSlot57();
    BOOL GetBoolSlot60();
    BOOL GetBoolSlot65();
    BOOL PutBoolSlot66(BOOL b);
    BOOL GetStringSlot68();
    BOOL PutStringSlot69(LPCSTR pszText);
    BOOL PutDateSlot71(const COleDateTime& dt);
    BOOL PutDateSlot64(const COleDateTime& dt);
    BOOL PutDateSlot87(const COleDateTime& dt);
    BOOL PutLongSlot93(long n);
    BOOL InvokeSlot72(LPCSTR pszText, BOOL bFlag);
    BOOL InvokeSlot73(LPCSTR pszText, BOOL bFlag);

    void Release();

    BOOL m_bApptFlag56;
    COleDateTime m_dtDate61;
    COleDateTime m_dtDate63;
    // Made from m_dtDate63 in Attach.
    CString m_strDate63Text;
    CString m_strText68;
    COleDateTime m_dtDate70;
    // Made from m_dtDate70 in Attach and again in PutDateSlot71.
    CString m_strDate70Text;
    long m_nSlot92;
    BOOL m_bApptFlag57;
    BOOL m_bApptFlag60;
    BOOL m_bApptFlag65;
    COleDateTime m_dtDate87;
    BOOL m_bDone73;
    CGWMessage* m_pParentMessage;
    IGWAppointment* m_pAppointment;
    // NULL when GWApiMajor gives 1; PutDateSlot87, InvokeSlot92 and PutLongSlot93 then return
    // FALSE.
    IGWAppointment3* m_pAppointment3;
    IID m_iidAppointment;
};
