#include "uninstaller/uninstaller.h"

int main()
{
    return RunUninstaller();
}
