#pragma once
// Single GroupWise addresses, chosen in the GroupWise address-book control, each looked
// up in the GroupWise address books and assigned to a handheld address book: the other
// way of the "Address Book" type to choose what is synchronized. The page works on its
// own rows; the sheet's OK moves them into the engine's address map.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "ColorStatic.h"
#include "MenuButton.h"

class CGWAddressBook;
class CGWab;
struct AddressMapEntry;

class COptionsAddressBookSearchPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsAddressBookSearchPage)

public:
    COptionsAddressBookSearchPage();
    virtual ~COptionsAddressBookSearchPage();

    // Rows detached from the list control (the records stay in m_pResultList).
    void ClearList();
    void UpdateControls(BOOL bRefresh);
    // The rows that stand for an address: the placeholder row is none.
    int AddressCount() const;
    // Whether the list shows the placeholder row (no handheld address books known).
    BOOL ShowsPlaceholder() const { return m_pPlaceholder != NULL; }

    CColorStatic m_stcResultLabel;
    CListCtrl m_lstResults;
    CColorStatic m_stcNotice;
    CMenuButton m_btnClearAll;
    CMenuButton m_btnMultiSelect;
    CString m_strCount;
    CPtrList* m_pResultList; // owned AddressMapEntry records
    CImageList* m_pImageList;
    CGWAddressBook* m_pTargetBook; // one reference of the shared-book rule
    CString m_strAllPDAAddressBook;
    CString m_strLastPDAAddressBook;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnSearch();
    afx_msg void OnClearAll();
    afx_msg void OnRemove();
    afx_msg void OnChangeAddressBooks();
    afx_msg void OnToggleMultiSelect();
    // Button 1121 (the platform's OnReset is the sheet's Cancel).
    afx_msg void OnResetButton();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The outcome of one chosen address.
    enum
    {
        eresolveAdded = 0,
        eresolveEndSearch = 1,
        eresolveNotAdded = 2
    };
    struct SearchCounts
    {
        int nAdded;
        int nExisting;
        int nMissing;
    };

    void SetupList();
    void FillList();
    void AddRow(AddressMapEntry* pRecord);
    void DeleteRecords();
    void ShowCount();
    AddressMapEntry* SelectedRecord(int* pnRow) const;
    void RedrawMenuButtons();
    void DropTargetBook();
    // The choice in the control and the lookup of every chosen address; FALSE when the
    // user ended the search before the summary.
    BOOL RunChoice(CGWab& control);
    void ChooseTargetBook();
    int ResolveAddress(AddressMapEntry* pRecord, int nIndex, int nCount, SearchCounts& counts,
                       const CPtrList& existingRows);
    int FindEntries(CGWAddressBook* pBook, const AddressMapEntry* pRecord, CPtrList& candidates);
    BOOL IsListed(const AddressMapEntry* pCandidate, const CPtrList& existingRows) const;

    AddressMapEntry* m_pPlaceholder; // in m_pResultList while shown
    BOOL m_bActivating;
};
