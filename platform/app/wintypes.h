#pragma once
// The platform's basic types, constants and calls under their Win32 names:
// the SDK's own on Windows, the stand-ins of platform/posix elsewhere.
#ifdef _WIN32
#include <windows.h>
#else
#include "platform/posix/win32_names.h"
#endif
