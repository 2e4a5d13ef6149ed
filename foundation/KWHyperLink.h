#pragma once
// Turns a static text control of a dialog into a clickable link: link colours and an
// underlined font, a hover colour and the hand cursor, the target in a tooltip, and the
// target opened with the shell when clicked. Only web and mail targets are opened.
#include <afxwin.h>
#include <afxcmn.h>

class KWHyperLink : public CStatic
{
public:
    KWHyperLink();
    virtual ~KWHyperLink();

    // Opens strTarget (http, https or mailto only); above 32 on success, else the
    // shell's or the program start's result.
    static int OpenTarget(const CString& strTarget, int nShowCmd);
    // Whether the target is one that the link may open.
    static BOOL IsOpenableTarget(const CString& strTarget);
    // The fallback's command: the ".htm" association's command with the quoted target.
    static CString BuildCommandLine(const CString& strAssociation, const CString& strTarget);
    static LONG ReadRegDefault(HKEY hRoot, const CString& strSubKey, CString& strOut);
    // The message of a failed open.
    static CString OpenErrorText(int nResult);

    void MarkVisited(BOOL bVisited);
    void FitToText();

    virtual BOOL PreTranslateMessage(MSG* pMsg);

    COLORREF m_crLink;
    COLORREF m_crVisited;
    COLORREF m_crHover;
    BOOL m_bHover;
    BOOL m_bVisited;
    BOOL m_bUnderline;
    BOOL m_bFitToText;
    CString m_strTarget;
    CFont m_fontLink;
    HCURSOR m_hHandCursor;
    CToolTipCtrl m_wndTip;

protected:
    virtual void PreSubclassWindow();

    afx_msg void OnClicked();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void LoadHandCursor();
    void ShowOpenError(int nResult);
};
