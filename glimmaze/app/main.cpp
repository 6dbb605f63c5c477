#include "glimmaze/app/glimmaze_app.h"
#include "glimmaze/app/resources.h"

static CGlimmazeApp theApp;

int main()
{
    AfxSetResources(&g_glimmazeResources);
    return theApp.Run();
}
