#pragma once
#include "platform/app/afx.h"

// The application: its whole life is the main window's modal run.
class CGlimmazeApp : public CWinApp {
public:
    CGlimmazeApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;  // FALSE always: the process ends when it returns
};
