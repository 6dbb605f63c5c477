#pragma once
// The name entry at game over: one edit field on its dialog template.
#include <string>

#include "glimmaze/app/resource_ids.h"
#include "platform/app/afx.h"

class CNameDlg : public CDialog {
public:
    enum { IDD = IDD_NAME_DIALOG };
    enum { IDC_NAME = IDC_NAME_EDIT };

    explicit CNameDlg(CWnd* parent = nullptr);
    ~CNameDlg() override;

    // Empty when the dialog is created; after Enter, the text of the field
    // as typed (Windows-1252); after Escape or the close box still empty.
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
