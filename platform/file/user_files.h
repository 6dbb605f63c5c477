#pragma once
// The file system as the game needs it: where the player's settings and a
// user's own copy of the scores table may go when the game folder cannot be written, which
// leftovers of killed saves may be removed, and the program's own folder.
//
// Paths are the system's own: '/' separated on POSIX systems; on Windows
// '\' or '/', with a drive or share at the front.
#include <string>
#include <vector>

namespace platform {

// The folder part of a path ("." for a bare name, the root for a file in it).
std::string FolderOf(const std::string& path);

// The last part of a path: the file's own name.
std::string NameOf(const std::string& path);

// name inside folder, joined with the system's separator.
std::string InFolder(const std::string& folder, const std::string& name);

// The size in bytes of the file at path; -1 when there is none.
long long FileSize(const std::string& path);

// True when a save could make or replace the file at path: its folder takes
// new files, and the file, where it exists, may be written. When it cannot,
// *reason (if given) says why, as strerror would.
bool CanReplaceFile(const std::string& path, std::string* reason = nullptr);

// The game's folder among the user's own data, not made here:
// $XDG_DATA_HOME/glimmaze (default ~/.local/share/glimmaze) on POSIX systems,
// %LOCALAPPDATA%\Glimmaze on Windows. Empty when the system names none.
std::string UserDataFolder();

// The game's folder among the user's own settings, not made here:
// $XDG_CONFIG_HOME/glimmaze (default ~/.config/glimmaze; a relative or empty
// XDG_CONFIG_HOME counts as unset) on POSIX systems, %APPDATA%\Glimmaze on
// Windows. Empty when the system names none.
std::string UserConfigFolder();

// Makes folder and any missing parents; true when it is a folder afterwards.
bool MakeFolders(const std::string& folder);

// The names of the entries of folder, without "." and ".."; empty when it
// cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// The running program's own file, its full path; empty when unknown.
std::string ProgramFile();
// The folder of that file; empty when unknown.
std::string ProgramFolder();

// Makes folder the working folder; true when it did.
bool ChangeWorkingFolder(const std::string& folder);

// This process's id, the one the save's temporary file is named with.
long OwnProcessId();

// True only when no process with this id runs; false for an id the system
// cannot have, or one it will not say about (another user's process).
bool ProcessIsGone(long pid);

}  // namespace platform
