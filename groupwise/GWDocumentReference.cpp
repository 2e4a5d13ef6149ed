/*
 * Adds the document reference interfaces to CGWMessage. QueryInterfaces must succeed before
 * Attach, which stores the session and reads no values.
 */
#include "GWDocumentReference.h"
#include "GWSession.h"

static const char kInvalidDocumentReferenceInterface[] = "Error: Invalid DocumentReference Interface";

CGWDocumentReference::CGWDocumentReference()
    : m_pDocumentReference(NULL), m_pDocumentReference3(NULL), m_iidDocumentReference(IID_IGWDocumentReference)
{
}

BOOL CGWDocumentReference::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iidDocumentReference, m_pDocumentReference))
        return FALSE;
    // With major version 1 the newer interface is not asked for and its pointer stays NULL.
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWDocumentReference3, m_pDocumentReference3, m_iidDocumentReference);
}

BOOL CGWDocumentReference::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pDocumentReference, kInvalidDocumentReferenceInterface))
        return FALSE;
    m_pSession = pSession;
    return TRUE;
}

void CGWDocumentReference::Release()
{
    GWReleaseInterface(m_pDocumentReference);
    GWReleaseInterface(m_pDocumentReference3);
    // The base part is released last, after this class has given up its own two interfaces.
    CGWMessage::Release();
}
