/*
 * Wraps the list of addresses that a search returned. Attach needs the interface taken by
 * QueryInterfaces and reads the count once; Item then puts one address into a wrapper made by the
 * caller.
 */
#include "GWAddresses.h"
#include "GWAddress.h"
#include "GWVariant.h"

static const char kInvalidAddressesInterface[] = "Error: Invalid Addresses Interface";
static const char kInvalidAddressesItf[] = "Error: Invalid Addresses interface";
static const char kInvalidAddressObject[] = "Error: Invalid Address object";

BOOL CGWAddresses::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWAddresses, m_pAddresses);
}

BOOL CGWAddresses::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pAddresses, kInvalidAddressesInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pAddresses, &IGWAddresses::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWAddresses::Item(long nIndex, CGWAddress** ppAddress)
{
    if (!ppAddress || !*ppAddress) {
        GWReportError(kInvalidAddressObject);
        return FALSE;
    }
    if (!m_pAddresses) {
        GWReportError(kInvalidAddressesItf);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    // On success pObject carries one reference, which GWFillWrapper gives up whether or not the
    // wrapper accepts the object. On failure there is nothing to release.
    if (!GWTakeObject(m_pAddresses->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppAddress, m_pSession, pObject, TRUE);
}

void CGWAddresses::Release()
{
    GWReleaseInterface(m_pAddresses);
    m_pSession = NULL;
}
