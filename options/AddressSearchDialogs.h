#pragma once
// The small dialogs of the Address Book Search page, and the reference rule for the
// GroupWise address books that the search's candidates share.
#include <afxwin.h>
#include <afxcmn.h>

class CGWAddressBook;
struct AddressMapEntry;

// Every holder of a book wrapper (a candidate, or the page's target book) counts once in
// CGWAddressBook::m_nShareCount; the last holder to drop it releases and deletes it.
void HoldAddressBook(CGWAddressBook* pBook);
// Drops one reference; TRUE when that was the last and the wrapper is gone.
BOOL DropAddressBook(CGWAddressBook* pBook);
// Drops the entry's book reference and forgets it.
void DropEntryBook(AddressMapEntry* pEntry);

// The address-book entry query for one chosen address: its display name and, when that
// differs without regard to case, its e-mail address, each matched as a quoted value.
// Empty when both are empty.
CString BuildAddressQuery(const CString& strDisplayName, const CString& strEmailAddress);

// Shape of the two notices: an icon and a do-not-show-again box.
class CAddressNoticeDlg : public CDialog
{
public:
    CAddressNoticeDlg(UINT nTemplate, LPCTSTR pszIcon, CWnd* pParent);
    BOOL m_bDontShowAgain;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnCancel();

private:
    LPCTSTR m_pszIcon;
};

// Shown before a search while "Show Add" is set.
class CAddNoticeDlg : public CAddressNoticeDlg
{
public:
    CAddNoticeDlg();
    // Shows the notice and stores "Show Add" from its box.
    static void ShowIfWanted();
};

// Confirms an apply-to-the-rest choice while "Show Apply" is set.
class CApplyNoticeDlg : public CAddressNoticeDlg
{
public:
    explicit CApplyNoticeDlg(CWnd* pParent = NULL);
};

// One GroupWise address book to search.
class CSearchAddressBookDlg : public CDialog
{
public:
    CSearchAddressBookDlg();
    CComboBox m_cboBooks;
    CString m_strAddressBook;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
};

// The choice among the candidates of one address. Owns the candidates; the chosen one
// is left to the caller.
class CSelectAddressDlg : public CDialog
{
public:
    CSelectAddressDlg();
    virtual ~CSelectAddressDlg();

    CListCtrl m_lstCandidates;
    BOOL m_bApplyToAll;
    CString m_strPosition;
    CPtrList* m_pCandidates; // AddressMapEntry records
    AddressMapEntry* m_pChosen;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();

    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// The handheld address book that receives one address.
class CSelectHHAddressBookDlg : public CDialog
{
public:
    CSelectHHAddressBookDlg();

    CString m_strGWAddressBook;
    CString m_strEmailAddress;
    CString m_strDisplayName;
    CComboBox m_cboBooks;
    BOOL m_bApplyToAll;
    CString m_strPosition;
    CString m_strPDAAddressBook;
    CString m_strPreselect;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
};

// The counts of a search.
class CAddSummaryDlg : public CDialog
{
public:
    CAddSummaryDlg();
    CString m_strAdded;
    CString m_strMissing;
    CString m_strExisting;
    CString m_strChosen;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
};

// Both address books of one row.
class CChangeAddressBooksDlg : public CDialog
{
public:
    explicit CChangeAddressBooksDlg(CWnd* pParent);

    CComboBox m_cboPDABooks;
    CComboBox m_cboGWBooks;
    AddressMapEntry* m_pRecord; // borrowed
    CString m_strGWAddressBook;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
};
