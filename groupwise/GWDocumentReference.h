/*
 * Extends CGWMessage with the interfaces of a document reference.
 */
#pragma once
// The typed child of a document reference.
#include "GWMessage.h"

class CGWDocumentReference : public CGWMessage
{
public:
    CGWDocumentReference();
    ~CGWDocumentReference() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void Release();

    IGWDocumentReference* m_pDocumentReference;
    IGWDocumentReference3* m_pDocumentReference3;
    // Starts as the basic interface's id and becomes the newer one's once that is taken.
    IID m_iidDocumentReference;
};
