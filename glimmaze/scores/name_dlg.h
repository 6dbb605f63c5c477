#pragma once
// The name entry at game over: one edit field on dialog template 130.
#include <string>

#include "platform/app/afx.h"

class CNameDlg : public CDialog {
public:
    enum { IDD = 130 };
    enum { IDC_NAME = 1001 };

    explicit CNameDlg(CWnd* parent = nullptr);
    ~CNameDlg() override;

    // Empty when the dialog is created; after Enter, the text of the field
    // as typed (Windows-1252); after Escape or the close box still empty.
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
