// The application object and the program's name.
#include "platform/app/internal.h"
#include "platform/host/host.h"

// Holds the current application object and runs it: Run settles the name, starts watching for quit
// requests, then calls InitInstance, inside which the program does its work.
static CWinApp* s_app = nullptr;

CWinApp::CWinApp(const char* appName)
{
    if (appName)
        m_appName = appName;
    s_app = this;
}

CWinApp::~CWinApp()
{
    // A later application object may have taken the slot and must keep it.
    if (s_app == this)
        s_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return FALSE;
}

int CWinApp::Run()
{
    if (m_appName.empty())
        m_appName = afx::AppName();
    host::WatchQuitRequests();
    // The result is ignored; AnyDialogUnseen alone decides the exit code.
    InitInstance();
    return afx::AnyDialogUnseen() ? 1 : 0;
}

CWinApp* AfxGetApp()
{
    return s_app;
}

CWnd* AfxGetMainWnd()
{
    if (s_app && s_app->m_pMainWnd)
        return s_app->m_pMainWnd;
    return afx::TheHost().wnd;
}

void AfxEnableControlContainer() {}

namespace afx {

std::string AppName()
{
    if (CWinApp* app = AfxGetApp())
        if (!app->m_appName.empty())
            return app->m_appName;
    const std::string name = host::ProgramName();
    return name.empty() ? "Glimmaze" : name;
}

}  // namespace afx
