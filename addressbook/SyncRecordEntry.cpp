/*
 * Files the object given for a record under the one slot its source selects, and later destroys
 * it. The attribute bits start at zero, so both predicates answer false until m_dwAttributes is
 * set.
 */
#include "SyncRecordEntry.h"

#include "ContactRecord.h"
#include "GWAddressBookEntry.h"
#include "GWMessage.h"
#include "SyncTypes.h"

namespace
{
const int kNoConflictAction = 10;
}

SyncRecordEntry::SyncRecordEntry(int bSyncActive, int nSource, int nDataType, void* pObject,
                                 CGWAddressBook* pGWAddressBook)
    : m_bSyncActive(bSyncActive),
      m_nDataType(nDataType),
      m_nSource(nSource),
      m_nConflictAction(kNoConflictAction),
      m_pCounterpart(NULL),
      m_dwRawAttributes(0),
      m_dwAttributes(0),
      m_nResolution(0),
      m_bMatched(0),
      m_bDuplicate(0),
      m_bDone(0),
      m_dwRecordId(0),
      m_dwRevision(0),
      m_pContact(NULL),
      m_pGWMessage(NULL),
      m_pGWAddressBook(pGWAddressBook),
      m_pGWBookEntry(NULL),
      m_bHeld(FALSE)
{
    if (!pObject)
        return;
    // The casts from void* are unchecked, so nSource must match the object's real type.
    switch (nSource)
    {
    case esrcGWMessage:
        m_pGWMessage = static_cast<CGWMessage*>(pObject);
        break;
    case esrcGWAddressBookEntry:
        m_pGWBookEntry = static_cast<CGWAddressBookEntry*>(pObject);
        break;
    case esrcPDARecord:
        if (nDataType == esyncAddress || nDataType == esyncContact)
            m_pContact = static_cast<CContactRecord*>(pObject);
        break;
    }
}

SyncRecordEntry::~SyncRecordEntry()
{
    m_pCounterpart = NULL;
    delete m_pContact;
    m_pContact = NULL;
    if (m_pGWMessage)
    {
        // Release works on the object itself, so it has to precede the delete.
        m_pGWMessage->Release();
        delete m_pGWMessage;
        m_pGWMessage = NULL;
    }
    if (m_pGWBookEntry)
    {
        m_pGWBookEntry->Release();
        delete m_pGWBookEntry;
        m_pGWBookEntry = NULL;
    }
    m_pGWAddressBook = NULL;
}

BOOL SyncRecordEntry::IsDeleted() const
{
    // Modified and archived together also count as deleted: 0x48 gives true, 0x40 or 0x08 alone
    // false.
    return (m_dwAttributes & eattrDeleted) != 0 ||
           (m_dwAttributes & (eattrModified | eattrArchived)) == (eattrModified | eattrArchived);
}

BOOL SyncRecordEntry::IsModified() const
{
    // A record with 0xC0 carries the modified bit but counts as deleted, so no record is both.
    return !IsDeleted() && (m_dwAttributes & eattrModified) != 0;
}
