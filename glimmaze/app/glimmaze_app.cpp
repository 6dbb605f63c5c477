/*
 * Runs the whole program as one modal dialog and then ends it.
 */
#include "glimmaze/app/glimmaze_app.h"

#include "glimmaze/app/glimmaze_dlg.h"

BOOL CGlimmazeApp::InitInstance()
{
    AfxEnableControlContainer();
    CGlimmazeDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
