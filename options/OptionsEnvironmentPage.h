#pragma once
// First page of the options sheet: the direction of the synchronization, whether the
// sheet is shown at the start of every HotSync session and whether changes made then are
// kept, and the free-memory floor of the handheld.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "NumberRange.h"

class COptionsEnvironmentPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsEnvironmentPage)

public:
    COptionsEnvironmentPage();
    virtual ~COptionsEnvironmentPage();

    CSpinButtonCtrl m_spinMemory;
    int m_nPromptForSettings;       // "Prompt For Settings": radio group 1029, 1027
    int m_nDirection;               // "Sync Type": radio group 1012, 35, 36, 1025
    BOOL m_bSaveSettingsAsDefault;  // "Save Settings As Default": check box 1030
    DWORD m_dwMinimumMemory;        // "Minimum Memory": edit 1169, 1000 to 512000

    CBitmap* m_pSyncBitmap;
    CBitmap* m_pPromptBitmap;
    CBitmap* m_pSaveBitmap;
    CBitmap* m_pMemoryBitmap;

    static DWORD ClampMinimumMemory(DWORD dwBytes);
    // The number fields that the sheet's OK checks.
    static const NumberRange kRanges[];
    static const int kRangeCount;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnPaint();
    afx_msg void OnOptionClicked();
    afx_msg void OnMinimumMemoryKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnableRule();
    void ApplyConduitTypeTexts();

    BOOL m_bInKillFocus;
};
