/*
 * Adds the task part to the message wrapper: three dates, a text, a number and several flags.
 * QueryInterfaces stores the task interface, and Attach then loads most members from it and cuts
 * the dates to midnight. After that the getters refresh single members, while the setters send a
 * value to the client first and store it only once it is accepted.
 */
#include "GWTask.h"
#include "GWVariant.h"
#include "DateTimeHelpers.h"

static const char kTaskRefused[] = "Error: Invalid Task Interface";
static const char kInvalidApplicationObject[] = "Error: Invalid application object";
static const char kInvalidTaskInterface[] = "Error: Invalid Task interface";
static const int kDateStyle = 0;

// Setting the date alone drops the time of day, so 14:30 on 5 March becomes 00:00 on 5 March. A
// null or invalid date is left as it is, having no usable year, month or day.
static void ToMidnight(COleDateTime& dt)
{
    if (dt.GetStatus() == COleDateTime::valid)
        dt.SetDate(dt.GetYear(), dt.GetMonth(), dt.GetDay());
}

CGWTask::CGWTask()
    : m_bTaskFlag56(FALSE), m_bTaskFlag61(FALSE), m_bTaskFlag63(FALSE), m_nValue75(0), m_bTaskFlag59(FALSE),
      m_bTaskFlag68(FALSE), m_bDone78(FALSE), m_pParentMessage(NULL), m_pTaskInterface(NULL), m_iidTask(IID_IGWTask)
{
}

BOOL CGWTask::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iidTask, m_pTaskInterface)) {
        GWReportError(kTaskRefused);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWTask::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pTaskInterface, kInvalidTaskInterface, kInvalidApplicationObject))
        return FALSE;
    m_pSession = pSession;
    GWGetDate(m_pTaskInterface, &IGWTask::get_TaskDate64, m_dtDate64);
    GWGetDate(m_pTaskInterface, &IGWTask::get_TaskDate71, m_dtDate71);
    GWGetDate(m_pTaskInterface, &IGWTask::get_TaskDate57, m_dtDate57);
    GetStringSlot73();
    GWGetLong(m_pTaskInterface, &IGWTask::get_TaskLong75, m_nValue75);
    // A zero date counts as none given and becomes the present moment. This has to precede the cut
    // to midnight, which removes the time of day that GetCurrentTime brings.
    if (m_dtDate64.m_dt == 0.0)
        m_dtDate64 = COleDateTime::GetCurrentTime();
    ToMidnight(m_dtDate64);
    ToMidnight(m_dtDate57);
    ToMidnight(m_dtDate71);
    // The text is made from the date after its cut to midnight.
    m_strDate57Text = FormatDateStyle(&m_dtDate57, kDateStyle, FALSE);
    GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag56, m_bTaskFlag56);
    GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag61, m_bTaskFlag61);
    GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag63, m_bTaskFlag63);
    GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag70, m_bTypedFlag);
    return TRUE;
}

BOOL CGWTask::GetStringSlot73()
{
    return GWGetText(m_pTaskInterface, &IGWTask::get_TaskText73, m_strText73);
}

// Attach does not load this flag, so the member stays FALSE until it is asked for here.
BOOL CGWTask::GetBoolSlot59()
{
    return GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag59, m_bTaskFlag59);
}

BOOL CGWTask::GetBoolSlot68()
{
    return GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag68, m_bTaskFlag68);
}

// The setter to call is passed in as a member pointer, so the flags share one rule: a failed put
// leaves the member unchanged. Any nonzero b is stored as TRUE, so 5 becomes 1.
BOOL CGWTask::PutFlag(HRESULT (STDMETHODCALLTYPE IGWTask::*method)(VARIANT_BOOL), BOOL b, BOOL& bMember)
{
    if (!GWPutBool(m_pTaskInterface, method, b))
        return FALSE;
    bMember = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CGWTask::PutDate(HRESULT (STDMETHODCALLTYPE IGWTask::*method)(DATE), const COleDateTime& dt, COleDateTime& dtMember)
{
    if (!GWPutDate(m_pTaskInterface, method, dt))
        return FALSE;
    dtMember = dt;
    return TRUE;
}

// The number in a setter's name is one above that of the property it writes: 62 writes flag 61, 69
// writes flag 68 and 74 writes text 73.
BOOL CGWTask::PutBoolSlot62(BOOL b)
{
    return PutFlag(&IGWTask::put_TaskFlag61, b, m_bTaskFlag61);
}

BOOL CGWTask::PutBoolSlot69(BOOL b)
{
    return PutFlag(&IGWTask::put_TaskFlag68, b, m_bTaskFlag68);
}

BOOL CGWTask::PutStringSlot74(LPCSTR pszText)
{
    if (!GWPutText(m_pTaskInterface, &IGWTask::put_TaskText73, pszText))
        return FALSE;
    m_strText73 = pszText;
    return TRUE;
}

BOOL CGWTask::PutLongSlot76(long n)
{
    if (!GWPutLong(m_pTaskInterface, &IGWTask::put_TaskLong75, n))
        return FALSE;
    m_nValue75 = n;
    return TRUE;
}

BOOL CGWTask::PutDateSlot72(const COleDateTime& dt)
{
    return PutDate(&IGWTask::put_TaskDate71, dt, m_dtDate71);
}

BOOL CGWTask::PutDateSlot58(const COleDateTime& dt)
{
    return PutDate(&IGWTask::put_TaskDate57, dt, m_dtDate57);
}

BOOL CGWTask::PutDateSlot65(const COleDateTime& dt)
{
    return PutDate(&IGWTask::put_TaskDate64, dt, m_dtDate64);
}

BOOL CGWTask::InvokeSlot77(LPCSTR pszText, BOOL bFlag)
{
    // GWCallTextFlag answers FALSE for a null interface, so the flag is read back only through a
    // live pointer, after the operation has succeeded.
    if (!GWCallTextFlag(m_pTaskInterface, &IGWTask::TaskOperation77, pszText, bFlag))
        return FALSE;
    GWGetBool(m_pTaskInterface, &IGWTask::get_TaskFlag56, m_bTaskFlag56);
    return TRUE;
}

BOOL CGWTask::InvokeSlot78(LPCSTR pszText, BOOL bFlag)
{
    if (!GWCallTextFlag(m_pTaskInterface, &IGWTask::TaskOperation78, pszText, bFlag))
        return FALSE;
    // This is noted locally and not read from the client; Release leaves it set.
    m_bDone78 = TRUE;
    return TRUE;
}

void CGWTask::Release()
{
    GWReleaseInterface(m_pTaskInterface);
    // The parent is borrowed, so it is cleared and not deleted.
    m_pParentMessage = NULL;
    m_strText73.Empty();
    m_strDate57Text.Empty();
    // The base class must be named: a plain Release() here would call this method again without
    // end.
    CGWMessage::Release();
}
