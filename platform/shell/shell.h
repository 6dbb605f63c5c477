#pragma once
// The shell and the user's shell folders, for the uninstaller and the launcher.
//
// What the two programs rely on:
// - The "Shell Folders" key of HKEY_CURRENT_USER answers "Programs" and
//   "Desktop" with the folders this desktop uses for them (the menu's
//   applications folder and the desktop folder, from the XDG settings; see
//   platform/posix/shell.cpp). Values are zero-terminated strings of any length; a query
//   with no buffer, or one too small, tells the size to use.
// - SHChangeNotify tells the desktop that a folder's contents changed, so
//   that the menus it builds from that folder are up to date.
// - ShellExecuteA with the verb "open" hands an address to the desktop's
//   default browser and returns without waiting for the browser.
// The calls (RegOpenKeyExA, RegQueryValueExA, RegCloseKey,
// GetCurrentDirectoryA, RemoveDirectoryA, SHChangeNotify, ShellExecuteA) have
// their Win32 names and signatures. On systems without the SDK:
// - Only SHELL_FOLDERS_KEY under HKEY_CURRENT_USER exists; anything else
//   gives ERROR_FILE_NOT_FOUND. RegQueryValueExA reads a value as REG_SZ,
//   terminator included; *size is the buffer's size on entry and the value's
//   on return; data null tells only the size; a buffer too small gives
//   ERROR_MORE_DATA and nothing written; an unknown value
//   ERROR_FILE_NOT_FOUND.
// - GetCurrentDirectoryA returns the length without the terminator; when the
//   buffer is too small, the size needed (terminator included) and nothing
//   written; 0 on failure. RemoveDirectoryA removes an empty folder only.
// - SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, folder, null) rebuilds the
//   desktop's caches of that folder where they already exist: mimeinfo.cache
//   of an applications folder with update-desktop-database, icon-theme.cache
//   of an icon theme with gtk-update-icon-cache. No cache is created where
//   there was none, a tool that is not installed is skipped silently, and the
//   tools' output is discarded. Returns once the tools have ended. Other
//   events and flags are ignored.
// - ShellExecuteA supports only "open" of an address: it goes to the default
//   browser, not waited for; owner, parameters and directory are ignored. The
//   result is above 32 when the browser could be started, SE_ERR_NOASSOC
//   otherwise.
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#else
#include "platform/posix/win32_names.h"
#endif

// The key holding the shell-folder paths.
#define SHELL_FOLDERS_KEY "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"

namespace platform {

// For tests: when set, ShellExecuteA hands its verb and file to hook instead
// of starting anything, and returns 42 when hook returns true. Null restores
// the real shell.
typedef bool (*ShellOpenHook)(const char* verb, const char* file);
void SetShellOpenHook(ShellOpenHook hook);

}  // namespace platform
