#pragma once
// The date window and the categories of the client synchronization's GroupWise query, and
// the removal of old items from the handheld. Dates are entered as text or picked in a
// calendar popup; counts stay within 0 to 365.
#include <afxdlgs.h>
#include <afxcmn.h>
#include <afxdisp.h>

#include "CalendarPopup.h"
#include "ColorStatic.h"
#include "MenuButton.h"
#include "NumberRange.h"

class COptionsSearchPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsSearchPage)

public:
    COptionsSearchPage();
    virtual ~COptionsSearchPage();

    // After, Before and Remove Old counts.
    static const NumberRange kRanges[];
    static const int kRangeCount;

    // A date text as the page writes it (empty for no date), and read back.
    static CString FormatDate(const COleDateTime& dt);
    static BOOL ParseDate(const CString& strText, COleDateTime& dt);

    CColorStatic m_lblStatus;
    CSpinButtonCtrl m_spinBeforeUnit;
    CSpinButtonCtrl m_spinAfterUnit;
    CMenuButton m_btnStartCalendar;
    CMenuButton m_btnEndCalendar;
    CMenuButton m_btnCategories;
    CString m_strEndDate;
    CString m_strStartDate;
    CString m_strCategories;
    DWORD m_nBeforeUnit;
    DWORD m_nAfterUnit;
    int m_nAfterType;
    int m_nBeforeType;
    BOOL m_bAfter;
    BOOL m_bBefore;
    int m_nRetrieveType;
    CString m_strLastConnection;
    BOOL m_bRemoveOld;
    DWORD m_nRemoveOldValue;
    int m_nRemoveOldType;
    CSpinButtonCtrl m_spinRemoveOldValue;
    CCalendarPopup m_calStart;
    CCalendarPopup m_calEnd;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnCategories();
    afx_msg void OnStartCalendar();
    afx_msg void OnEndCalendar();
    afx_msg void OnStartPicked();
    afx_msg void OnEndPicked();
    afx_msg void ValidateStartDate();
    afx_msg void ValidateEndDate();
    afx_msg void OnAfter();
    afx_msg void OnBefore();
    afx_msg void OnRemoveOld();
    afx_msg void ClampAfterUnit();
    afx_msg void ClampBeforeUnit();
    afx_msg void ClampRemoveOldValue();
    afx_msg void UpdateRetrieveControls();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateDateControls();
    // One of the two relative widenings: its check box decides over the end date.
    void UpdateWidening(BOOL bThis, BOOL bOther, const UINT* pUnitControls, int nUnitControls);
    void OpenCalendar(CCalendarPopup& popup, CMenuButton& button, const CString& strText, UINT nPopupId,
                      UINT nPickedId, COleDateTime& dtGiven);
    // TRUE when a day was picked: the popup closed on another date than the one it was given.
    BOOL TakePicked(const CCalendarPopup& popup, const COleDateTime& dtGiven, CString& strText);
    static COleDateTime FieldDate(const CString& strText);
    static CString Today();

    COleDateTime m_dtStartGiven; // the date each popup was opened on
    COleDateTime m_dtEndGiven;
    BOOL m_bInKillFocus;
};
