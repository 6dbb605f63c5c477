/*
 * Registers the resource tables first, because RunUninstaller loads strings and dialogs.
 */
#include "uninstaller/uninstaller.h"

int main()
{
    AfxSetResources(&g_uninstallerResources);
    return RunUninstaller();
}
