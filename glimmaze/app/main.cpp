#include "glimmaze/app/glimmaze_app.h"
#include "glimmaze/app/resources.h"
#include "platform/app/startup.h"

static CGlimmazeApp theApp;

// The files the game opens by bare name from its folder (scores.dat aside,
// which the game makes itself).
static const char* const DATA_FILES[] = {
    "wood.bmp", "board.bmp", "top.bmp", "LandScape.bmp", "Enemy1.bmp", "Hero.bmp",
    "Shadow.bmp", "First.jpg", "eat.wav", "death.wav", "over.wav", "SONAT_A1.MID",
};

int main()
{
    AfxSetResources(&g_glimmazeResources);
    // Started from another folder (a shortcut without a "start in" folder, a
    // terminal elsewhere): work in the program's own folder.
    platform::StartInProgramFolder(DATA_FILES, sizeof DATA_FILES / sizeof DATA_FILES[0]);
    if (!platform::RequireDisplay())
        return 1;
    return theApp.Run();
}
