#pragma once
// Which GroupWise address-book field holds each handheld Address Book field. The page
// edits a working copy of the engine's field map through the editable list; the sheet's
// OK copies it back and has the engine write it.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "EditListCtrl.h"

struct FieldMapRow;
struct FieldMapEntry;

class COptionsFieldMappingPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsFieldMappingPage)

public:
    COptionsFieldMappingPage();
    virtual ~COptionsFieldMappingPage();

    void FillList();
    // Rows destroyed and items deleted; the working copy stays.
    void ClearList();
    FieldMapRow* GetSelectedRow() const;
    int GetSelectedIndex() const;
    // The working copy handed back into the engine's map, which is written; true when the
    // engine had a map to take it.
    BOOL StoreIntoEngine();

    virtual BOOL DestroyWindow();
    virtual void OnReset();
    virtual BOOL OnSetActive();

    CEditListCtrl m_lstFields;
    CPtrList* m_pWorkingMap; // owned FieldMapEntry copies, one per row
    BOOL m_bNoticeShown;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    afx_msg void OnEditField();
    afx_msg void OnFieldEdited();
    afx_msg void OnClearField();
    afx_msg void OnClearAll();
    afx_msg void OnUndo();
    afx_msg void OnDefaults();
    afx_msg void OnItemChangedList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void DeleteWorkingMap();
    void DisableIfNotConnected();
    void EnableClear(BOOL bEnable);
    void ClearRow(int nItem);
};
