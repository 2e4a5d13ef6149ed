#pragma once
// Asks for the names of a new GroupWise address book and of a new handheld address book;
// either may stay empty. A handheld name is refused when it is too long for the handheld or
// names a book that exists or waits to be created, whatever its case.
#include <afxwin.h>

class CNewAddressBookDlg : public CDialog
{
public:
    CNewAddressBookDlg();

    // At most this many characters in a handheld address book's name.
    enum
    {
        eMaxPDANameLength = 15
    };

    CString m_strGWAddressBook;
    CString m_strPDAAddressBook;
    BOOL m_bAllowPDAAddressBook;
    // The handheld books known and those waiting to be created (borrowed; either may be null).
    const CMapStringToPtr* m_pExistingPDABooks;
    const CStringList* m_pPendingPDABooks;

    BOOL IsKnownPDABook(const CString& strName) const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();

    afx_msg void UpdateOkState();
    DECLARE_MESSAGE_MAP()

private:
    void Refuse(UINT nTextId);
};
