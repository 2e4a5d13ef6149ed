#pragma once
// Offers the GroupWise address books that no row of the map page has yet.
#include <afxwin.h>
#include <afxcmn.h>

class CGWAddressBooks;
class CGWAddressBook;

class CSelectAddressBookDlg : public CDialog
{
public:
    CSelectAddressBookDlg();
    virtual ~CSelectAddressBookDlg();

    CListCtrl m_lstBooks;
    CImageList* m_pImageList;
    CGWAddressBooks* m_pBooks; // borrowed
    CPtrList* m_pMapList;      // borrowed: the page's AddressBookMapEntry records
    CStringList m_listSelected;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual BOOL DestroyWindow();

    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    BOOL IsMapped(const CString& strName) const;
    void AddBook(CGWAddressBook* pBook);
    void UpdateOkState();
    void ReleaseRows();
};
