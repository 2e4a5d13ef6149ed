/*
 * Looks up and defines custom fields through one COM collection. Item and ItemByName both end in
 * Lookup, which fills the caller's wrapper and tells a missing field from a failed call. Add runs
 * the same lookup first and defines the field only if it is missing, so its result may be a
 * definition that already existed. The caller supplies the wrapper; these methods fill it but do
 * not create one.
 */
#include "GWFieldDefinitions.h"
#include "GWFieldDefinition.h"
#include "GWVariant.h"

static const char kInvalidDefinitionsInterface[] = "Error: Invalid FieldDefinitions Interface";
static const char kInvalidDefinitionObject[] = "Error: Invalid FieldDefinition object";
static const char kInvalidDefinitionName[] = "Error: Invalid FieldDefinition name";
static const char kInvalidPDefinitionObject[] = "Error: Invalid pFieldDefinition object";
static const char kInvalidDefinitionsItf[] = "Error: Invalid Account interface";
static const char kInvalidIndex[] = "Error: Invalid index";
static const char kInvalidFieldName[] = "Error: Invalid field name";
static const char kQueryFailed[] = "Error: QueryInterface failed on IID_IGWFieldDefinition";

BOOL CGWFieldDefinitions::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWFieldDefinitions, m_pDefinitions);
}

BOOL CGWFieldDefinitions::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pDefinitions, kInvalidDefinitionsInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pDefinitions, &IGWFieldDefinitions::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWFieldDefinitions::Add(CString strName, long nFieldType, CGWFieldDefinition** ppDefinition)
{
    if (!ppDefinition || !*ppDefinition) {
        GWReportError(kInvalidDefinitionObject);
        return FALSE;
    }
    if (strName.IsEmpty()) {
        GWReportError(kInvalidDefinitionName);
        return FALSE;
    }
    // Defined only when GroupWise reported the name missing, or the found definition
    // refused its interface; a lookup that failed otherwise, or could not be made for
    // want of the collection's interface, defines nothing.
    switch (LookupByName(*ppDefinition, strName, nFieldType)) {
    // The lookup has already filled the caller's wrapper, so an existing name counts as success
    // and no second definition is made.
    case eFound:
        return TRUE;
    case eNotFound:
        break;
    default:
        return FALSE;
    }
    IUnknown* pObject = NULL;
    BSTR bstrName = StringToBstr(strName);
    // The result is kept in bOk so that the BSTR is freed before the early return; testing it
    // directly would leak the string on failure.
    BOOL bOk = GWTakeObject(m_pDefinitions->Add(bstrName, nFieldType, &pObject), pObject);
    SysFreeString(bstrName);
    if (!bOk)
        return FALSE;
    // Read before the wrapper is filled, because the collection has grown even if filling then
    // fails.
    GWGetLong(m_pDefinitions, &IGWFieldDefinitions::get_Count, m_nCount);
    return GWFillWrapper(*ppDefinition, m_pSession, pObject);
}

// vKey may hold a name or a number; both go to the same Item call, with the field type as second
// argument.
CGWFieldDefinitions::LookupResult CGWFieldDefinitions::Lookup(CGWFieldDefinition* pDefinition, const VARIANT& vKey,
                                                              long nFieldType)
{
    if (!m_pDefinitions) {
        GWReportError(kInvalidDefinitionsItf);
        return eFailed;
    }
    IUnknown* pObject = NULL;
    CGWVariant vType = CGWVariant::Long(nFieldType);
    HRESULT hr = m_pDefinitions->Item(vKey, vType.Value(), &pObject);
    // Only GW_E_NOTFOUND becomes eNotFound. Other failures must stay eFailed, or Add would define
    // a field after a lookup that proved nothing.
    if (!GWTakeObject(hr, pObject))
        return hr == GW_E_NOTFOUND ? eNotFound : eFailed;
    BOOL bOk = pDefinition->QueryInterfaces(m_pSession, pObject, FALSE);
    // Drops the reference that Item returned, on success and failure alike, so it has to stand
    // before the test of bOk.
    pObject->Release();
    if (!bOk) {
        GWReportError(kQueryFailed);
        return eNotFound;
    }
    pDefinition->Attach(m_pSession);
    return eFound;
}

CGWFieldDefinitions::LookupResult CGWFieldDefinitions::LookupByName(CGWFieldDefinition* pDefinition, LPCSTR pszName,
                                                                    long nFieldType)
{
    // The name is tested only when the collection has its interface. Without one, Lookup reports
    // that instead, so a call gives one message and not two.
    if (m_pDefinitions && (!pszName || !*pszName)) {
        GWReportError(kInvalidFieldName);
        return eFailed;
    }
    CGWVariant vName(pszName);
    return Lookup(pDefinition, vName.Value(), nFieldType);
}

BOOL CGWFieldDefinitions::Item(CGWFieldDefinition** ppDefinition, long nIndex, long nFieldType)
{
    if (!ppDefinition || !*ppDefinition) {
        GWReportError(kInvalidDefinitionObject);
        return FALSE;
    }
    // Only zero is refused here; other numbers are left to GroupWise. Without an interface the
    // test is skipped and Lookup reports the failure.
    if (m_pDefinitions && nIndex == 0) {
        GWReportError(kInvalidIndex);
        return FALSE;
    }
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    return Lookup(*ppDefinition, vIndex.Value(), nFieldType) == eFound;
}

BOOL CGWFieldDefinitions::ItemByName(CGWFieldDefinition** ppDefinition, LPCSTR pszName, long nFieldType)
{
    if (!ppDefinition || !*ppDefinition) {
        GWReportError(kInvalidPDefinitionObject);
        return FALSE;
    }
    return LookupByName(*ppDefinition, pszName, nFieldType) == eFound;
}

void CGWFieldDefinitions::Release()
{
    GWReleaseInterface(m_pDefinitions);
    m_pSession = NULL;
}
