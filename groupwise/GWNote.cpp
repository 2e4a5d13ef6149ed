/*
 * Adds the note's own date, flags and operations to the general message. The parent message
 * creates this child, links itself to it and calls QueryInterfaces and then Attach.
 * QueryInterfaces fills the note pointers alone and leaves the inherited m_pMessage untouched, so
 * general properties are read through the parent.
 */
#include "GWNote.h"
#include "GWSession.h"
#include "GWVariant.h"
#include "DateTimeHelpers.h"

static const char kNoteRefused[] = "Error: Invalid Note Interface";
static const char kNote3Refused[] = "Error: Invalid Note3 Interface";
static const char kInvalidApplicationObject[] = "Error: Invalid application object";
static const char kInvalidNoteInterface[] = "Error: Invalid Note interface";
static const int kDateStyle = 0;

CGWNote::CGWNote()
    : m_bNoteFlag56(FALSE), m_bNoteFlag61(FALSE), m_bNoteFlag64(TRUE), m_bNoteFlag57(FALSE), m_bDone70(FALSE),
      m_pParentMessage(NULL), m_pNoteInterface(NULL), m_pNoteInterface3(NULL), m_iidNote(IID_IGWNote)
{
}

BOOL CGWNote::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iidNote, m_pNoteInterface)) {
        GWReportError(kNoteRefused);
        return FALSE;
    }
    // For major 1 the base interface is enough, and m_pNoteInterface3 stays NULL.
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    if (!GWQueryNewer(pSource, IID_IGWNote3, m_pNoteInterface3, m_iidNote)) {
        GWReportError(kNote3Refused);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWNote::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pNoteInterface, kInvalidNoteInterface, kInvalidApplicationObject))
        return FALSE;
    m_pSession = pSession;
    GWGetDate(m_pNoteInterface, &IGWNote::get_NoteDate67, m_dtNoteDate);
    // The text is derived from m_dtNoteDate, so it has to be formatted after the date is read.
    // PutDateSlot68 rebuilds it for the same reason.
    m_strNoteDateText = FormatDateStyle(&m_dtNoteDate, kDateStyle, FALSE);
    GWGetBool(m_pNoteInterface, &IGWNote::get_NoteFlag56, m_bNoteFlag56);
    GWGetBool(m_pNoteInterface, &IGWNote::get_NoteFlag61, m_bNoteFlag61);
    GWGetBool(m_pNoteInterface, &IGWNote::get_NoteFlag66, m_bTypedFlag);
    // The item type is stored in the parent, not in this child; the parent's class name tells
    // which kind of record the note carries.
    CGWMessage::GetItemType(m_pParentMessage);
    return TRUE;
}

BOOL CGWNote::PutDateSlot68(const COleDateTime& dt)
{
    if (!GWPutDate(m_pNoteInterface, &IGWNote::put_NoteDate67, dt))
        return FALSE;
    m_dtNoteDate = dt;
    m_strNoteDateText = FormatDateStyle(&m_dtNoteDate, kDateStyle, FALSE);
    return TRUE;
}

BOOL CGWNote::PutBoolSlot65(BOOL b)
{
    if (!GWPutBool(m_pNoteInterface, &IGWNote::put_NoteFlag64, b))
        return FALSE;
    // Reduced to TRUE or FALSE, whatever nonzero value the caller passed.
    m_bNoteFlag64 = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CGWNote::PutDateSlot69(LPCSTR pszDateText, BOOL bFlag)
{
    if (!GWCallTextFlag(m_pNoteInterface, &IGWNote::NoteOperation69, pszDateText, bFlag))
        return FALSE;
    // The flag is read back from GroupWise instead of being inferred from bFlag.
    GWGetBool(m_pNoteInterface, &IGWNote::get_NoteFlag56, m_bNoteFlag56);
    return TRUE;
}

BOOL CGWNote::GetBoolSlot57()
{
    return GWGetBool(m_pNoteInterface, &IGWNote::get_NoteFlag57, m_bNoteFlag57);
}

BOOL CGWNote::GetBoolSlot64()
{
    return GWGetBool(m_pNoteInterface, &IGWNote::get_NoteFlag64, m_bNoteFlag64);
}

BOOL CGWNote::InvokeSlot70(LPCSTR pszText, BOOL bFlag)
{
    if (!GWCallTextFlag(m_pNoteInterface, &IGWNote::NoteOperation70, pszText, bFlag))
        return FALSE;
    // Records that the operation has succeeded at least once. A later failure does not clear it,
    // and it says nothing about the value of bFlag.
    m_bDone70 = TRUE;
    return TRUE;
}

// Hides the base Release, so it must call that one itself to free what the message part holds.
void CGWNote::Release()
{
    GWReleaseInterface(m_pNoteInterface);
    GWReleaseInterface(m_pNoteInterface3);
    m_pParentMessage = NULL;
    m_strNoteDateText.Empty();
    CGWMessage::Release();
}
