/*
 * Wraps the collection of address books. After QueryInterfaces and Attach, a book is fetched by
 * index or by name, or added, and the returned object is put into a CGWAddressBook that the caller
 * made beforehand. m_nCount is read in Attach and again after a successful Add, so it does not
 * follow changes made elsewhere.
 */
#include "GWAddressBooks.h"
#include "GWAddressBook.h"
#include "GWSession.h"
#include "GWVariant.h"

static const char kInvalidBooksInterface[] = "Error: Invalid AddressBooks Interface";
static const char kInvalidBooksItf[] = "Error: Invalid AddressBooks interface";
static const char kInvalidBookObject[] = "Error: Invalid AddressBook object";
static const char kInvalidBookName[] = "Error: Invalid AddressBook name";

CGWAddressBooks::CGWAddressBooks() : m_nCount(0), m_pBooks(NULL), m_pBooks3(NULL), m_iid(IID_IGWAddressBooks), m_pSession(NULL)
{
}

BOOL CGWAddressBooks::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iid, m_pBooks))
        return FALSE;
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWAddressBooks3, m_pBooks3, m_iid);
}

BOOL CGWAddressBooks::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pBooks, kInvalidBooksInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pBooks, &IGWAddressBooks::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWAddressBooks::Add(CString strName, CGWAddressBook** ppBook)
{
    if (!m_pBooks) {
        GWReportError(kInvalidBooksItf);
        return FALSE;
    }
    // Without a wrapper to fill, no book is made that nobody would hold.
    if (!ppBook || !*ppBook)
        return FALSE;
    IUnknown* pObject = NULL;
    BSTR bstrName = StringToBstr(strName);
    BOOL bOk = GWTakeObject(m_pBooks->Add(bstrName, &pObject), pObject);
    // The BSTR is freed before the result is tested, so that both outcomes release it.
    SysFreeString(bstrName);
    if (!bOk)
        return FALSE;
    // The count is read before the wrapper is filled, because the book exists by now even if the
    // wrapper cannot take its interface.
    GWGetLong(m_pBooks, &IGWAddressBooks::get_Count, m_nCount);
    return GWFillWrapper(*ppBook, m_pSession, pObject);
}

BOOL CGWAddressBooks::CheckItemArgs(CGWAddressBook** ppBook)
{
    // The wrapper is tested first, so only one box appears when both the wrapper and the interface
    // are missing.
    if (!ppBook || !*ppBook) {
        GWReportError(kInvalidBookObject);
        return FALSE;
    }
    if (!m_pBooks) {
        GWReportError(kInvalidBooksItf);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWAddressBooks::Item(long nIndex, CGWAddressBook** ppBook)
{
    if (!CheckItemArgs(ppBook))
        return FALSE;
    IUnknown* pObject = NULL;
    // Item takes a VARIANT: a long selects by index here, a text selects by name in ItemByName.
    // The index range is not checked on this side.
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    if (!GWTakeObject(m_pBooks->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppBook, m_pSession, pObject);
}

BOOL CGWAddressBooks::ItemByName(LPCSTR pszName, CGWAddressBook** ppBook)
{
    if (!CheckItemArgs(ppBook))
        return FALSE;
    if (!pszName || !*pszName) {
        GWReportError(kInvalidBookName);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    CGWVariant vName(pszName);
    if (!GWTakeObject(m_pBooks->Item(vName.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppBook, m_pSession, pObject);
}

void CGWAddressBooks::Release()
{
    GWReleaseInterface(m_pBooks);
    GWReleaseInterface(m_pBooks3);
    m_pSession = NULL;
}
