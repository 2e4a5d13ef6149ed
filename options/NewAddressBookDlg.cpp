/*
 * Collects two names and lets the dialog close only when the handheld one is acceptable. Each edit
 * runs UpdateOkState, which copies both fields into the members and enables OK while either has
 * text. OnOK reads them again and checks length first, then duplicates, against the two
 * collections that the caller sets before DoModal.
 */
#include "NewAddressBookDlg.h"

#include "AppServices.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"

BEGIN_MESSAGE_MAP(CNewAddressBookDlg, CDialog)
    ON_EN_CHANGE(IDC_NEWAB_GW_NAME, UpdateOkState)
    ON_EN_CHANGE(IDC_NEWAB_PDA_NAME, UpdateOkState)
END_MESSAGE_MAP()

CNewAddressBookDlg::CNewAddressBookDlg()
    : CDialog(IDD_NEW_ADDRESS_BOOK), m_bAllowPDAAddressBook(TRUE), m_pExistingPDABooks(NULL),
      m_pPendingPDABooks(NULL)
{
}

void CNewAddressBookDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEWAB_GW_NAME, m_strGWAddressBook);
    DDX_Text(pDX, IDC_NEWAB_PDA_NAME, m_strPDAAddressBook);
}

BOOL CNewAddressBookDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_bAllowPDAAddressBook)
    {
        GetDlgItem(IDC_NEWAB_PDA_NAME)->EnableWindow(FALSE);
        GetDlgItem(IDC_NEWAB_PDA_LABEL)->EnableWindow(FALSE);
        AppMessageBox(LoadResString(IDS_ABMAP_NO_FREE_SLOT), MB_ICONINFORMATION, this, GetAppName());
    }
    UpdateOkState();
    return TRUE;
}

void CNewAddressBookDlg::UpdateOkState()
{
    UpdateData(TRUE);
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(!m_strGWAddressBook.IsEmpty() || !m_strPDAAddressBook.IsEmpty());
}

BOOL CNewAddressBookDlg::IsKnownPDABook(const CString& strName) const
{
    // Looking a key up in the map directly would respect case, so its keys are walked and compared
    // one by one.
    if (m_pExistingPDABooks)
        for (POSITION pos = m_pExistingPDABooks->GetStartPosition(); pos;)
        {
            CString strKey;
            void* pValue = NULL;
            m_pExistingPDABooks->GetNextAssoc(pos, strKey, pValue);
            if (strKey.CompareNoCase(strName) == 0)
                return TRUE;
        }
    if (m_pPendingPDABooks)
        for (POSITION pos = m_pPendingPDABooks->GetHeadPosition(); pos;)
            if (m_pPendingPDABooks->GetNext(pos).CompareNoCase(strName) == 0)
                return TRUE;
    return FALSE;
}

void CNewAddressBookDlg::Refuse(UINT nTextId)
{
    // The dialog stays open with the whole name selected, so that typing replaces it.
    AppMessageBox(LoadResString(nTextId), MB_ICONINFORMATION, this, GetAppName());
    CEdit* pEdit = (CEdit*)GetDlgItem(IDC_NEWAB_PDA_NAME);
    pEdit->SetFocus();
    pEdit->SetSel(0, -1);
}

void CNewAddressBookDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An emptied name skips both checks below and tells the caller that no handheld book is
    // wanted.
    if (!m_bAllowPDAAddressBook)
        m_strPDAAddressBook.Empty();
    // A name of 15 characters passes, one of 16 is refused.
    if (m_strPDAAddressBook.GetLength() > eMaxPDANameLength)
    {
        Refuse(IDS_ABMAP_NAME_TOO_LONG);
        return;
    }
    if (!m_strPDAAddressBook.IsEmpty() && IsKnownPDABook(m_strPDAAddressBook))
    {
        Refuse(IDS_ABMAP_NAME_EXISTS);
        return;
    }
    // The base OnOK would exchange the data again and could bring back the name emptied above.
    EndDialog(IDOK);
}
