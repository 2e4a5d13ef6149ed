#pragma once
// One control drawn flat by the control painter: the control paints itself, then this
// object draws its frame over the non-client area. Base of every painter kind.
#include <windows.h>

// Bits of the painted state.
enum
{
    ePaintHot = 0x1,      // under the mouse
    ePaintSmall = 0x2,    // the frame rectangle is less than 30 pixels high
    ePaintFocused = 0x4,  // has the keyboard focus
    ePaintReadOnly = 0x8  // read-only edit; the check mark of a toolbar button frame
};

class CPaintedControl
{
public:
    explicit CPaintedControl(HWND hWnd);
    virtual ~CPaintedControl();

    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual BOOL IsHotChanged(POINT ptScreen);
    // The DC to draw on (released by Redraw) and the frame rectangle in it.
    virtual void GetDrawContext(HDC& hDC, RECT& rc);
    virtual void DrawFrame(HDC hDC, RECT rc);
    virtual BOOL HasFocus();

    void Redraw();
    HWND GetHwnd() const { return m_hWnd; }
    WORD GetState() const { return m_wState; }
    void SetHot(BOOL bHot);
    int GetHotItem() const { return m_nHotItem; }
    // The window's own procedure (the next one in the subclass chain).
    LRESULT CallOwn(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // Frame helpers: a one-pixel rectangle, a ring with a on top and left and b on
    // bottom and right, and the two- and three-ring frames built of them.
    static void FillSolid(HDC hDC, int x, int y, int cx, int cy, COLORREF cr);
    static void Ring(HDC hDC, const RECT& rc, int nTopLeft, int nBottomRight);
    static void Frame2(HDC hDC, RECT rc, int a, int b, int c, int d);
    static void Frame3(HDC hDC, RECT rc, int a, int b, int c, int d, int e, int f);
    // The generic frame of rc by the state (hot means hot or focused).
    void DrawGenericFrame(HDC hDC, const RECT& rc);
    // Flat frames over the arrows and thumb of the window's own scroll bars, or of a
    // scroll-bar control (bControl).
    void DrawScrollBars(HDC hDC, const RECT& rc, BOOL bControl);
    BOOL IsHotOrFocused() const { return (m_wState & (ePaintHot | ePaintFocused)) != 0; }
    BOOL IsEnabled() const { return IsWindowEnabled(m_hWnd); }

protected:
    HWND m_hWnd;
    WORD m_wState;
    WORD m_wLastState;
    int m_nHotItem;   // header, toolbar and tab kinds: the item under the mouse, -1 none
    BOOL m_bLosingFocus;
};
