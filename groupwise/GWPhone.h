/*
 * Adds two phone interface pointers and a parent message to the common message wrapper, with a
 * destructor that calls this class's own Release.
 */
#pragma once
// The typed child of a phone message.
#include "GWMessage.h"

class CGWPhone : public CGWMessage
{
public:
    CGWPhone();
    ~CGWPhone() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void Release();

    CGWMessage* m_pParentMessage;
    IGWPhoneMessage* m_pPhone;
    IGWPhoneMessage3* m_pPhone3;
    IID m_iidPhone;
};
