#pragma once
// Owner-drawn push button of the options pages: its own face, edge, optional bitmap and
// caption in one of three looks; in its menu form it carries a popup menu of choices,
// shows the chosen entry as its caption and reports each choice to its parent.
#include <afxwin.h>

// Sent to the parent after a choice: wParam the button's id, lParam the command id.
#define WM_MENUBUTTON_CHOICE (WM_USER + 339)

class CMenuButton : public CButton
{
    DECLARE_DYNAMIC(CMenuButton)

public:
    enum
    {
        eTypePush = 0,
        eTypeMenu = 1
    };
    // The first command id of the menu's entries (500 + position, at most 100 entries).
    enum
    {
        eFirstCommand = 500,
        eMaxEntries = 100
    };

    CMenuButton();
    virtual ~CMenuButton();

    // Takes over the parent's control nId and prepares the look; nBitmapId 0: no bitmap.
    void Setup(UINT nId, CWnd* pParent, UINT nBitmapId, WORD nLayout, int nStyle);
    // Appends an entry (menu buttons only); bSelect makes it the current choice.
    void AddMenuItem(LPCSTR pszText, UINT nUnused, UINT nFlags, BOOL bSelect);
    // Makes m_nMenuSelection the current choice: checks it, shows it and tells the parent.
    void ApplyMenuSelection();
    // What the button does with the command that its menu returned (0: dismissed).
    void OnMenuClosed(UINT nCommand);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    int m_nType;
    CString m_strCaption;
    WORD m_nLayout;
    CFont m_font;
    int m_nStyle;
    RECT m_rcClient;
    POINT m_ptText;
    COLORREF m_crText;
    COLORREF m_crGrayText;
    COLORREF m_crHilight;
    COLORREF m_crFace;
    CBrush m_brBlack;
    CBrush m_brFace;
    CPen m_penBlack;
    CPen m_penHilight;
    CPen m_penShadow;
    CMenu m_menu;
    BOOL m_bMenuCreated;
    int m_nMenuDirection;
    int m_nMenuSelection;
    POINT m_ptBitmap;
    WORD m_nTextAlign;
    BOOL m_bGdiCreated;
    CBitmap* m_pBitmap;
    SIZE m_sizeBitmap;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    void CreateGdiObjects();
    void PlaceContents();
    void DrawEdge(CDC& dc, BOOL bPushed, int* pnOffset);
    void DrawCaption(CDC& dc, BOOL bEnabled, int nOffset);
    void DrawArrow(CDC& dc, BOOL bEnabled, const CRect& rcClient);
    void TrackMenu();
    int m_nEdge;
};
