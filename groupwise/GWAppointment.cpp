/*
 * Adds the appointment's own values to CGWMessage. QueryInterfaces takes the interfaces, then
 * Attach reads a first set of values into members; the other getters refresh one member each. A
 * put writes to GroupWise first and updates the member only on success, so a refused write leaves
 * the cached value as it was. Values of the newer interface can be reached only when
 * m_pAppointment3 is held.
 */
#include "GWAppointment.h"
#include "GWSession.h"
#include "GWVariant.h"
#include "DateTimeHelpers.h"

static const char kAppointmentRefused[] = "Error: Invalid Appointment Interface";
static const char kAppointment3Refused[] = "Error: Invalid Appointment3 Interface";
static const char kInvalidApplicationObject[] = "Error: Invalid application object";
static const char kInvalidAppointmentInterface[] = "Error: Invalid Appointment interface";
static const int kDateStyle = 0;

CGWAppointment::CGWAppointment()
    : m_bApptFlag56(FALSE), m_dtDate61(0.0), m_nSlot92(0), m_bApptFlag57(FALSE), m_bApptFlag60(FALSE),
      m_bApptFlag65(FALSE), m_bDone73(FALSE), m_pParentMessage(NULL), m_pAppointment(NULL),
      m_pAppointment3(NULL), m_iidAppointment(IID_IGWAppointment)
{
}

BOOL CGWAppointment::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iidAppointment, m_pAppointment)) {
        GWReportError(kAppointmentRefused);
        return FALSE;
    }
    // With major version 1 the basic interface is enough, and m_pAppointment3 stays NULL.
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    if (!GWQueryNewer(pSource, IID_IGWAppointment3, m_pAppointment3, m_iidAppointment)) {
        GWReportError(kAppointment3Refused);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWAppointment::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pAppointment, kInvalidAppointmentInterface, kInvalidApplicationObject))
        return FALSE;
    m_pSession = pSession;
    // The results of these reads are not tested: a value that cannot be read keeps what the member
    // held, and Attach still succeeds.
    GWGetBool(m_pAppointment, &IGWAppointment::get_ApptFlag56, m_bApptFlag56);
    GWGetBool(m_pAppointment, &IGWAppointment::get_ApptFlag67, m_bTypedFlag);
    GWGetText(m_pAppointment, &IGWAppointment::get_ApptText68, m_strText68);
    GetDateSlot61();
    GWGetDate(m_pAppointment, &IGWAppointment::get_ApptDate70, m_dtDate70);
    GWGetDate(m_pAppointment, &IGWAppointment::get_ApptDate63, m_dtDate63);
    InvokeSlot92();
    // The texts are made from the dates just read, so they must come after both GWGetDate calls;
    // earlier they would show the previous dates.
    m_strDate70Text = FormatDateStyle(&m_dtDate70, kDateStyle, FALSE);
    m_strDate63Text = FormatDateStyle(&m_dtDate63, kDateStyle, FALSE);
    return TRUE;
}

BOOL CGWAppointment::GetDateSlot61()
{
    return GWGetDate(m_pAppointment, &IGWAppointment::get_ApptDate61, m_dtDate61);
}

BOOL CGWAppointment::InvokeSlot92()
{
    // Without the newer interface this returns FALSE and m_nSlot92 keeps its value, 0 after
    // construction.
    return m_pAppointment3 && GWGetLong(m_pAppointment3, &IGWAppointment3::get_ApptLong92, m_nSlot92);
}

BOOL CGWAppointment::GetBoolSlot57()
{
    return GWGetBool(m_pAppointment, &IGWAppointment::get_ApptFlag57, m_bApptFlag57);
}

BOOL CGWAppointment::GetBoolSlot60()
{
    return GWGetBool(m_pAppointment, &IGWAppointment::get_ApptFlag60, m_bApptFlag60);
}

BOOL CGWAppointment::GetBoolSlot65()
{
    return GWGetBool(m_pAppointment, &IGWAppointment::get_ApptFlag65, m_bApptFlag65);
}

BOOL CGWAppointment::PutBoolSlot66(BOOL b)
{
    if (!GWPutBool(m_pAppointment, &IGWAppointment::put_ApptFlag65, b))
        return FALSE;
    // The flag is stored as exactly TRUE or FALSE; a b of 5 is kept as 1.
    m_bApptFlag65 = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CGWAppointment::GetStringSlot68()
{
    return GWGetText(m_pAppointment, &IGWAppointment::get_ApptText68, m_strText68);
}

BOOL CGWAppointment::PutStringSlot69(LPCSTR pszText)
{
    CGWVariant vText(pszText);
    // This property takes a VARIANT, not the BSTR that GWPutText passes, so the NULL test and the
    // noting of the result are done here.
    if (!m_pAppointment || FAILED(GWNoteResult(m_pAppointment->put_ApptText68(vText.Value()))))
        return FALSE;
    m_strText68 = pszText;
    return TRUE;
}

BOOL CGWAppointment::PutDateSlot71(const COleDateTime& dt)
{
    if (!GWPutDate(m_pAppointment, &IGWAppointment::put_ApptDate70, dt))
        return FALSE;
    m_dtDate70 = dt;
    // The display text is derived from the date and has to be renewed together with it.
    m_strDate70Text = FormatDateStyle(&m_dtDate70, kDateStyle, FALSE);
    return TRUE;
}

BOOL CGWAppointment::PutDateSlot64(const COleDateTime& dt)
{
    if (!GWPutDate(m_pAppointment, &IGWAppointment::put_ApptDate63, dt))
        return FALSE;
    m_dtDate63 = dt;
    return TRUE;
}

BOOL CGWAppointment::PutDateSlot87(const COleDateTime& dt)
{
    // When m_pAppointment3 is NULL no call is made, so this returns FALSE and GWLastResult still
    // gives the result of an earlier call.
    if (!GWPutDate(m_pAppointment3, &IGWAppointment3::put_ApptDate87, dt))
        return FALSE;
    m_dtDate87 = dt;
    return TRUE;
}

BOOL CGWAppointment::PutLongSlot93(long n)
{
    if (!GWPutLong(m_pAppointment3, &IGWAppointment3::put_ApptLong92, n))
        return FALSE;
    m_nSlot92 = n;
    return TRUE;
}

BOOL CGWAppointment::InvokeSlot72(LPCSTR pszText, BOOL bFlag)
{
    if (!GWCallTextFlag(m_pAppointment, &IGWAppointment::ApptOperation72, pszText, bFlag))
        return FALSE;
    // The flag is read again so that the member follows what the operation did. If that read
    // fails, the old flag stays and the result is still TRUE.
    GWGetBool(m_pAppointment, &IGWAppointment::get_ApptFlag56, m_bApptFlag56);
    return TRUE;
}

BOOL CGWAppointment::InvokeSlot73(LPCSTR pszText, BOOL bFlag)
{
    if (!GWCallTextFlag(m_pAppointment, &IGWAppointment::ApptOperation73, pszText, bFlag))
        return FALSE;
    // Set once the operation has succeeded; nothing in this class sets it back, not even Release.
    m_bDone73 = TRUE;
    return TRUE;
}

void CGWAppointment::Release()
{
    GWReleaseInterface(m_pAppointment);
    GWReleaseInterface(m_pAppointment3);
    // The parent is not owned here, so its pointer is cleared without a release or delete.
    m_pParentMessage = NULL;
    m_strDate63Text.Empty();
    m_strText68.Empty();
    m_strDate70Text.Empty();
    CGWMessage::Release();
}
