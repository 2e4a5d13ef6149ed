#pragma once
// The engine's query options: which GroupWise items the client synchronization asks for
// and how much of each goes to the handheld. One declaration for both deliverables: the
// field order and widths are binding.
#include <afx.h>
#include <afxcoll.h>

class GWQuerySettings
{
public:
    GWQuerySettings();
    ~GWQuerySettings();

    CStringList* m_pCategories;   // owned; GroupWise categories wanted, empty = all
    CStringList* m_pFolders;      // owned; GroupWise folder ids (GroupWise form)
    CString m_strStartDate;
    CString m_strEndDate;
    BOOL m_bAfter;
    BOOL m_bBefore;
    int m_nAfterUnit;
    int m_nBeforeUnit;
    int m_nAfterType;             // 0 days, 1 weeks, 2 months, 3 years
    int m_nBeforeType;
    int m_nPrivateType;           // 0 private only, 2 non-private only, else both
    BOOL m_bUseFilter;
    CString m_strFilterExpression;
    BOOL m_bFilterSelected;
    BOOL m_bUseClientList;
    int m_nUseClientListType;
    int m_nRetrieveType;          // 0 no bounds, 1 since the last sync, 2 from today
    BOOL m_bItemsIncoming;
    BOOL m_bItemsOutgoing;
    BOOL m_bItemsPosted;
    BOOL m_bItemsDraft;
    int m_nMailType;
    int m_nMailOpenedType;
    int m_nApptType;
    int m_nApptOpenedType;
    int m_nTaskType;
    int m_nTaskOpenedType;
    int m_nNoteType;
    int m_nNoteOpenedType;
    int m_nDeleteOnHH;
    int m_nDeleteInGW;
    int m_nRemoveFolders;
    WORD m_wRecipientSize;
    WORD m_wMessageSize;
    int m_nSizeLimit;
    BOOL m_bLimitItems;
    WORD m_wLimitItemNumber;

private:
    GWQuerySettings(const GWQuerySettings&);
    GWQuerySettings& operator=(const GWQuerySettings&);
};
