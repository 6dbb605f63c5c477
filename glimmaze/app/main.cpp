#include "glimmaze/app/glimmaze_app.h"

static CGlimmazeApp theApp;

int main()
{
    return theApp.Run();
}
