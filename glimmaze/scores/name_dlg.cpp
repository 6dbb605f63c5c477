/*
 * Carries the typed name between the dialog's edit field and m_strName.
 */
#include "glimmaze/scores/name_dlg.h"

CNameDlg::CNameDlg(CWnd* parent) : CDialog(IDD, parent) {}

CNameDlg::~CNameDlg() {}

void CNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
}
