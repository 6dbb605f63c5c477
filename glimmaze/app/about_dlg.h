#pragma once
#include "glimmaze/app/resource_ids.h"
#include "platform/app/afx.h"

// The About box: OK and Esc close it; the game keeps ticking behind it.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
