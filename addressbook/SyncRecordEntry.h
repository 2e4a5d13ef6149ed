#pragma once
// One record taking part in an address-book synchronization: a handheld address record
// or a GroupWise address-book entry. It owns the record objects it carries.
#include <afx.h>

class CContactRecord;
class CGWMessage;
class CGWAddressBook;
class CGWAddressBookEntry;

class SyncRecordEntry
{
public:
    // pObject goes into one slot by source and data type: a GroupWise message (source 1),
    // an address-book entry (source 2), or for a handheld record (source 3) a contact
    // record when the data type is esyncAddress or esyncContact. Any other object is
    // stored nowhere and stays the caller's.
    SyncRecordEntry(int bSyncActive, int nSource, int nDataType, void* pObject,
                    CGWAddressBook* pGWAddressBook);
    ~SyncRecordEntry();

    // Predicates on the effective attribute bits.
    BOOL IsDeleted() const;
    BOOL IsModified() const;
    BOOL IsUntouched() const { return m_dwAttributes == 0; }

    int m_bSyncActive;
    int m_nDataType;
    int m_nSource;
    int m_nConflictAction;            // 10: no action chosen
    SyncRecordEntry* m_pCounterpart;  // not owned
    DWORD m_dwRawAttributes;
    DWORD m_dwAttributes;             // effective bits
    int m_nResolution;
    BOOL m_bMatched;
    BOOL m_bDuplicate;
    BOOL m_bDone;
    DWORD m_dwRecordId;               // the map key; 0 = none
    DWORD m_dwRevision;
    CString m_strLastName;
    CString m_strFirstName;
    CString m_strOrganization;
    CContactRecord* m_pContact;       // owned
    CGWMessage* m_pGWMessage;         // owned
    CGWAddressBook* m_pGWAddressBook; // not owned
    CGWAddressBookEntry* m_pGWBookEntry; // owned
    CString m_strCategory;
    CString m_strBookName;
    // A handheld change that the writing passes did not carry over to GroupWise, or a
    // GroupWise change they did not carry over to the handheld: the update passes leave
    // its record as it is, so that the next synchronization finds the change again.
    BOOL m_bHeld;

private:
    SyncRecordEntry(const SyncRecordEntry&);
    SyncRecordEntry& operator=(const SyncRecordEntry&);
};
