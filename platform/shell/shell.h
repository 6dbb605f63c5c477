#pragma once
// The shell and the user's shell folders, for the uninstaller and the launcher.
//
// What the two programs rely on:
// - The "Shell Folders" key of HKEY_CURRENT_USER answers "Programs" and
//   "Desktop" with the folders this desktop uses for them (the menu's
//   applications folder and the desktop folder, from the XDG settings; see
//   shell.cpp). Values are zero-terminated strings of any length; a query
//   with no buffer, or one too small, tells the size to use.
// - SHChangeNotify tells the desktop that a folder's contents changed, so
//   that the menus it builds from that folder are up to date.
// - ShellExecuteA with the verb "open" hands an address to the desktop's
//   default browser and returns without waiting for the browser.
#include <cstdint>

#include "platform/app/wintypes.h"

typedef struct PlatformKey* HKEY;
typedef int32_t LSTATUS;
typedef int32_t LONG;

#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)

enum : LSTATUS { ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_INVALID_HANDLE = 6, ERROR_MORE_DATA = 234 };
enum : DWORD { KEY_READ = 0x20019, REG_SZ = 1 };
enum { SW_HIDE = 0, SW_SHOWNORMAL = 1 };
enum { SE_ERR_NOASSOC = 31 };

// The key holding the shell-folder paths.
#define SHELL_FOLDERS_KEY "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"

// Opens root\subKey for reading. Only SHELL_FOLDERS_KEY under
// HKEY_CURRENT_USER exists; anything else gives ERROR_FILE_NOT_FOUND.
LSTATUS RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
// Reads value name of key as REG_SZ, terminator included, into data.
// *size: the buffer's size in bytes on entry, the value's size on return.
// data null: only the size is told. A buffer too small: ERROR_MORE_DATA and
// nothing written. An unknown value: ERROR_FILE_NOT_FOUND.
LSTATUS RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegCloseKey(HKEY key);

// The current directory into buffer (size bytes, terminator included).
// Returns its length without the terminator; when buffer is too small, the
// size needed (terminator included) and nothing written; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);

// Removes an empty folder; FALSE when it is missing or not empty.
BOOL RemoveDirectoryA(const char* path);

enum : LONG { SHCNE_UPDATEDIR = 0x00001000 };
enum : UINT { SHCNF_PATHA = 0x0001 };

// Tells the desktop that the contents of a folder changed: event
// SHCNE_UPDATEDIR with flags SHCNF_PATHA and item1 the folder's path (other
// events and flags are ignored). Here the desktop's caches of that folder are
// rebuilt where they already exist: mimeinfo.cache of an applications folder
// with update-desktop-database, icon-theme.cache of an icon theme with
// gtk-update-icon-cache. No cache is created where there was none, a tool
// that is not installed is skipped silently, and the tools' output is
// discarded. Returns once the tools have ended.
void SHChangeNotify(LONG event, UINT flags, const void* item1, const void* item2);

// Runs the shell's verb on file. Only "open" of an address is supported: the
// address goes to the default browser (xdg-open, not waited for). owner,
// parameters and directory are ignored. Returns a value above 32 when the
// browser could be started, SE_ERR_NOASSOC otherwise.
INT_PTR ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                      const char* directory, int showCommand);

namespace platform {

// For tests: when set, ShellExecuteA hands its verb and file to hook instead
// of starting anything, and returns 42 when hook returns true. Null restores
// the real shell.
typedef bool (*ShellOpenHook)(const char* verb, const char* file);
void SetShellOpenHook(ShellOpenHook hook);

}  // namespace platform
