#pragma once
// The conduit's options dialog: a modal property sheet whose pages depend on the conduit
// type; during a synchronization it counts down in its title and presses OK by itself.
// Its OK handler is the one place where page values reach the settings store.
#include <afxdlgs.h>

#include "Countdown.h"

class COptionsEnvironmentPage;
class CSyncEngine;

class COptionsSheet : public CPropertySheet, private CCountdownClient
{
    DECLARE_DYNAMIC(COptionsSheet)

public:
    explicit COptionsSheet(CWnd* pParentWnd = NULL);
    virtual ~COptionsSheet();

    // Runs the sheet modally; the countdown of dwSeconds runs only while a synchronization
    // is active. pbNotTimedOut (may be null) receives FALSE when the time-out closed it.
    int DoModalTimed(WORD nUnitStringId, DWORD dwSeconds, BOOL* pbNotTimedOut);
    // Called by the pages' OnSetActive: the countdown stops for good.
    void StopCountdown();

    // Layered-window transparency through user32's SetLayeredWindowAttributes.
    BOOL SetAlpha(HWND hWnd, COLORREF crKey, BYTE nAlpha, DWORD dwFlags);

    // The engine of the conduit's application object, or null.
    static CSyncEngine* GetEngine();
    // A bitmap of the interface-language library, or null when it has none.
    static CBitmap* LoadOptionalBitmap(UINT nId);
    static void DeleteBitmap(CBitmap*& pBitmap);

    virtual BOOL OnInitDialog();

    CBitmap* m_pLogoBitmap;
    HMODULE m_hUser32;
    CButton m_btnOK;
    CButton m_btnCancel;

    COptionsEnvironmentPage* m_pEnvironmentPage;

    HWND m_hSheetWnd;
    HWND m_hDefaultButton;
    CString m_strCaption;
    CString m_strBaseCaption;
    CString m_strUnit;
    WORD m_nUnitStringId;
    BOOL m_bCounting;
    BOOL m_bCountdownEnded;
    UINT m_nCommandId;
    BOOL m_bStopRequested;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnOK();
    afx_msg void OnCancel();
    DECLARE_MESSAGE_MAP()

private:
    void OnCountdownTick() override;
    void FindSheetWindow();
    void FadeOut(int nStep);
    CString BuildCaption() const;
    void StoreEnvironmentPage();

    CCountdown m_countdown;
};
