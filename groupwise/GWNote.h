#pragma once
// The typed child of a note; the handheld's own record types are notes of custom classes.
#include "GWMessage.h"

class CGWNote : public CGWMessage
{
public:
    CGWNote();
    ~CGWNote() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL PutDateSlot68(const COleDateTime& dt);
    BOOL PutBoolSlot65(BOOL b);
    BOOL PutDateSlot69(LPCSTR pszDateText, BOOL bFlag);
    BOOL InvokeSlot69(LPCSTR pszDateText, BOOL bFlag) { return PutDateSlot69(pszDateText, bFlag); }

    // Accessors of the client-synchronization library.
    BOOL GetBoolSlot57();
    BOOL GetBoolSlot64();
    BOOL InvokeSlot70(LPCSTR pszText, BOOL bFlag);

    void Release();

    BOOL m_bNoteFlag56;
    BOOL m_bNoteFlag61;
    BOOL m_bNoteFlag64; // read at 64, written at 65; 1 at construction
    COleDateTime m_dtNoteDate;
    CString m_strNoteDateText;
    BOOL m_bNoteFlag57;
    BOOL m_bDone70;
    CGWMessage* m_pParentMessage;
    IGWNote* m_pNoteInterface;
    IGWNote3* m_pNoteInterface3;
    IID m_iidNote;
};
