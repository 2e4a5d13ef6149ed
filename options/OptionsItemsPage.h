#pragma once
// Which GroupWise items the client synchronization takes: the box types, the item kinds
// with a state condition each, opened and unopened items per kind, private items, and the
// client list, alarms and task completion. While a filter or the client list is in use the
// item choice does not apply and is disabled.
#include <afxdlgs.h>

#include "ColorButton.h"
#include "ColorStatic.h"
#include "MenuButton.h"

class COptionsItemsPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsItemsPage)

public:
    COptionsItemsPage();
    virtual ~COptionsItemsPage();

    // One item kind: its menu button, its two check boxes and the values of its entries.
    struct Kind
    {
        UINT nButtonId;
        UINT nOpenedId;
        UINT nUnopenedId;
        const UINT* pEntryTexts; // interface strings, in menu order
        const int* pEntryValues; // the kind value of each entry
        int nEntries;
    };
    enum
    {
        eMail,
        eAppt,
        eTask,
        eNote,
        eKindCount
    };
    static const Kind kKinds[eKindCount];

    // The kind value that the button's chosen entry stands for, or nKept when no entry of
    // the menu is chosen.
    static int KindValue(int nKind, int nMenuSelection, int nKept);
    // Whether the GroupWise client list is in use on the sheet: the check box of its Items
    // page while that has its window, else the stored "Use Client List".
    static BOOL IsClientListInUse(CWnd* pSheet);

    virtual BOOL OnSetActive();
    afx_msg void UpdateControls();

    CColorButton m_btnUseClientList;
    CColorStatic m_lblStatus;
    CMenuButton m_btnMail;
    CMenuButton m_btnAppt;
    CMenuButton m_btnTask;
    CMenuButton m_btnNote;
    BOOL m_bItemsIncoming;
    BOOL m_bItemsOutgoing;
    BOOL m_bItemsPosted;
    BOOL m_bItemsDraft;
    int m_nMailType;
    int m_nApptType;
    int m_nTaskType;
    int m_nNoteType;
    BOOL m_bMailOpened;
    BOOL m_bMailUnopened;
    BOOL m_bApptOpened;
    BOOL m_bApptUnopened;
    BOOL m_bTaskOpened;
    BOOL m_bTaskUnopened;
    BOOL m_bNoteOpened;
    BOOL m_bNoteUnopened;
    int m_nPrivateType;
    BOOL m_bUseClientList;
    int m_nUseClientListType;
    BOOL m_bShowClientListPrompt;
    BOOL m_bCreateAlarms;
    BOOL m_bHHTaskWins;
    int m_nMailOpenedType;
    int m_nApptOpenedType;
    int m_nTaskOpenedType;
    int m_nNoteOpenedType;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    afx_msg void OnMailKind();
    afx_msg void OnApptKind();
    afx_msg void OnTaskKind();
    afx_msg void OnNoteKind();
    afx_msg LRESULT OnMenuChoice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CMenuButton& Button(int nKind);
    void OnKind(int nKind);
    void EnableItems(const UINT* pIds, int nCount, BOOL bEnable);
};
