#pragma once
// The typed child of a task. Its dates are held at midnight.
#include "GWMessage.h"

class CGWTask : public CGWMessage
{
public:
    CGWTask();
    ~CGWTask() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetStringSlot73();

    // Accessors of the client-synchronization library.
    BOOL GetBoolSlot59();
    BOOL GetBoolSlot68();
    BOOL PutBoolSlot62(BOOL b);
    BOOL PutBoolSlot69(BOOL b);
    BOOL PutStringSlot74(LPCSTR pszText);
    BOOL PutLongSlot76(long n);
    BOOL PutDateSlot72(const COleDateTime& dt);
    BOOL PutDateSlot58(const COleDateTime& dt);
    BOOL PutDateSlot65(const COleDateTime& dt);
    BOOL InvokeSlot77(LPCSTR pszText, BOOL bFlag);
    BOOL InvokeSlot78(LPCSTR pszText, BOOL bFlag);

    void Release();

    BOOL m_bTaskFlag56;
    COleDateTime m_dtDate57; // third date
    BOOL m_bTaskFlag61;
    BOOL m_bTaskFlag63;
    COleDateTime m_dtDate64; // first date; today when GroupWise gives none
    COleDateTime m_dtDate71; // second date
    CString m_strText73;
    long m_nValue75;
    CString m_strDate57Text;
    BOOL m_bTaskFlag59;
    BOOL m_bTaskFlag68;
    BOOL m_bDone78;
    CGWMessage* m_pParentMessage;
    IGWTask* m_pTaskInterface;
    IID m_iidTask;

private:
    BOOL PutFlag(HRESULT (STDMETHODCALLTYPE IGWTask::*method)(VARIANT_BOOL), BOOL b, BOOL& bMember);
    BOOL PutDate(HRESULT (STDMETHODCALLTYPE IGWTask::*method)(DATE), const COleDateTime& dt, COleDateTime& dtMember);
};
