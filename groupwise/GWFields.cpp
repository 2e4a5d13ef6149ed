/*
 * Reads and adds custom field values through one COM collection. Item and Add fill a wrapper that
 * the caller has already made, while Find makes the wrapper itself and removes it again if the
 * lookup fails. QueryInterfaces and then Attach must have run before any of them can work.
 */
#include "GWFields.h"
#include "GWField.h"
#include "GWVariant.h"

static const char kInvalidFieldsInterface[] = "Error: Invalid Fields Interface";
static const char kInvalidFieldsItf[] = "Error: Invalid Fields interface";
static const char kInvalidFieldObject[] = "Error: Invalid Field object";

BOOL CGWFields::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWFields, m_pFields);
}

BOOL CGWFields::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pFields, kInvalidFieldsInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pFields, &IGWFields::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWFields::CheckArgs(CGWField** ppField)
{
    // Tested before the interface, so a call with both faults reports only the bad wrapper.
    // Callers can dereference *ppField once this returns TRUE.
    if (!ppField || !*ppField) {
        GWReportError(kInvalidFieldObject);
        return FALSE;
    }
    if (!m_pFields) {
        GWReportError(kInvalidFieldsItf);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWFields::Item(CGWField** ppField, LPCSTR pszName, long nFieldType)
{
    if (!CheckArgs(ppField))
        return FALSE;
    IUnknown* pObject = NULL;
    CGWVariant vName(pszName);
    CGWVariant vType = CGWVariant::Long(nFieldType);
    if (!GWTakeObject(m_pFields->Item(vName.Value(), vType.Value(), &pObject), pObject))
        return FALSE;
    // The wrapper's field type is taken from the caller's argument, and only after filling has
    // succeeded.
    if (!GWFillWrapper(*ppField, m_pSession, pObject))
        return FALSE;
    (*ppField)->m_nFieldType = nFieldType;
    return TRUE;
}

BOOL CGWFields::Add(CGWField** ppField, LPCSTR pszName, long nFieldType, LPCSTR pszValue)
{
    if (!CheckArgs(ppField))
        return FALSE;
    IUnknown* pObject = NULL;
    {
        BSTR bstrName = StringToBstr(pszName);
        CGWVariant vValue(pszValue);
        BOOL bOk = GWTakeObject(m_pFields->Add(bstrName, nFieldType, vValue.Value(), &pObject), pObject);
        // Freed before bOk is tested, so that a failed Add does not leak the name.
        SysFreeString(bstrName);
        if (!bOk)
            return FALSE;
    }
    GWGetLong(m_pFields, &IGWFields::get_Count, m_nCount);
    if (!GWFillWrapper(*ppField, m_pSession, pObject))
        return FALSE;
    (*ppField)->SetValue(pszValue, TRUE);
    return TRUE;
}

void CGWFields::Find(CGWField** ppField, LPCSTR pszName, long nFieldType)
{
    // The old wrapper goes before the lookup, so pointers to it are invalid even if the field is
    // not found. Item refuses a null wrapper, which is why a new one is made before it is known
    // whether the field exists.
    GWDelete(*ppField);
    *ppField = new CGWField;
    if (!Item(ppField, pszName, nFieldType))
        GWDelete(*ppField);
}

void CGWFields::Release()
{
    GWReleaseInterface(m_pFields);
    m_pSession = NULL;
}
