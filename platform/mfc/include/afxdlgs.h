// afxlite: property sheets and pages (on the common controls' property sheet).
#ifndef AFXLITE_AFXDLGS_H
#define AFXLITE_AFXDLGS_H

#include "afxcmn.h"
#include <prsht.h>

class CPropertySheet;

class AFXLITE_API CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    virtual ~CPropertyPage();

    // m_psp is handed to the sheet as it stands (flags such as PSP_HASHELP may be added).
    PROPSHEETPAGEA m_psp;

    void CancelToClose();
    void SetModified(BOOL bChanged = TRUE);
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    virtual BOOL OnSetActive();    // TRUE: the page may be shown (later times: UpdateData(FALSE))
    virtual BOOL OnKillActive();   // UpdateData(TRUE): FALSE keeps the page
    virtual BOOL OnApply();        // OnOK(), TRUE
    virtual void OnReset();        // OnCancel()
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);   // the sheet handles the dialog keys

    CString m_strCaption;
    BOOL m_bFirstSetActive;

    DECLARE_MESSAGE_MAP()
};

class AFXLITE_API CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    void Construct(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    virtual ~CPropertySheet();

    // m_psh is handed to the property sheet as it stands (flags such as PSH_NOAPPLYNOW may be added).
    PROPSHEETHEADERA m_psh;

    // Modeless
    virtual BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    // Modal: IDOK when the sheet was closed with OK, IDCANCEL otherwise, or the code given to EndDialog.
    virtual INT_PTR DoModal();

    int GetPageCount() const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    void EndDialog(int nEndID);
    BOOL PressButton(int nButton);
    void SetWizardMode();
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);

    virtual BOOL OnInitDialog();   // the property sheet's own initialisation (pages are made)
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    CPtrArray m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    BOOL m_bModeless;
    INT_PTR m_nModalResult;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void BuildHeader(CArray<PROPSHEETPAGEA, const PROPSHEETPAGEA&>& pages);
};

#endif
