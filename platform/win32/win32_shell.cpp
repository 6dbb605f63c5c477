// Handing an address to the desktop's browser, with the shell.
#include <windows.h>
#include <shellapi.h>

#include "platform/host/host.h"

namespace host {

bool OpenUrl(const char* url)
{
    return url && INT_PTR(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace host
