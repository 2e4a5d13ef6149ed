#pragma once
// Which GroupWise address book each handheld address book of the "Address Book" type is
// synchronized with. The page edits its own copy of the engine's rows; the sheet's OK
// merges them back. Creating a GroupWise book, queuing a new handheld book and the reset
// act at once.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "ColorStatic.h"

struct AddressBookMapEntry;
class CGWSession;

class COptionsAddressBookMapPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsAddressBookMapPage)

public:
    COptionsAddressBookMapPage();
    virtual ~COptionsAddressBookMapPage();

    // The row images of the GroupWise client build (18 x 16, green masked), or null.
    static CImageList* CreateBookImages();
    // A row-image strip of 16 pixels' height by the GroupWise client build: bitmap
    // nBitmapId for build 2085 and later, nOldBitmapId before; green masked; or null.
    static CImageList* CreateClientImages(UINT nBitmapId, UINT nOldBitmapId, int nWidth);
    static void EnableItems(CWnd* pParent, const UINT* pIds, int nCount, BOOL bEnable);

    // Rows detached from the list control (the records stay in m_pMapList).
    void ClearList();
    // Forgets every handheld book and mapping, at once; bConfirm asks first.
    void ResetMap(BOOL bConfirm);
    void UpdateControls(BOOL bRefresh);

    // The engine's GroupWise session when it is connected, else null.
    static CGWSession* ConnectedSession();
    // What the address-book pages need to be usable: a connected session, connected now
    // when it is not yet; FALSE when the connection failed or did not complete.
    static BOOL ConnectForPage();

    CColorStatic m_stcMapLabel;
    CColorStatic m_stcNotice;
    CListCtrl m_lstMap;
    BOOL m_bPrivateAddresses;
    CImageList* m_pImageList;
    CPtrList* m_pMapList; // owned AddressBookMapEntry records
    int m_nMinColumnWidth;
    BOOL m_bBlocked;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();
    virtual BOOL DestroyWindow();

    afx_msg void OnSelectAddressBook();
    afx_msg void OnClearMapping();
    afx_msg void OnClearAllMappings();
    afx_msg void OnNewAddressBook();
    // Button 1121 (the platform's OnReset is the sheet's Cancel).
    afx_msg void OnResetButton();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void SetupList();
    void FillList();
    void AddRow(AddressBookMapEntry* pRecord);
    void DeleteRecords();
    void SizeColumnsToHeaders();
    AddressBookMapEntry* SelectedRecord(int* pnRow) const;
    BOOL m_bActivating;
};
