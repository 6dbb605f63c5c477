/*
 * Picks a writable place for the scores file and deletes temporary files that dead processes left
 * beside it. ChooseScoresFile tries the game folder first, then the user's data folder.
 * RemoveStaleSaves takes the process id out of each file name through SavePid.
 */
#include "glimmaze/scores/score_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glimmaze/scores/score_settings.h"
#include "platform/file/user_files.h"

namespace {

// "<prefix><digits>.tmp" gives the digits' value; 0 for any other name.
long SavePid(const char* name, const std::string& prefix)
{
    if (strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return 0;
    char* end = nullptr;
    const char* digits = name + prefix.size();
    // strtol would also accept leading spaces or a sign, so the first character must be a digit.
    if (*digits < '0' || *digits > '9')
        return 0;
    const long pid = strtol(digits, &end, 10);
    // The digits must run right up to ".tmp": after the prefix, "412.tmp" gives 412 but "412x.tmp"
    // gives 0.
    return end && strcmp(end, ".tmp") == 0 ? pid : 0;
}

}  // namespace

std::string ChooseScoresFile()
{
    std::string why;
    if (platform::CanReplaceFile(SCORE_FILE_NAME, &why))
        return SCORE_FILE_NAME;
    const std::string folder = platform::UserDataFolder();
    const std::string file = folder.empty() ? "" : platform::InFolder(folder, SCORE_FILE_NAME);
    // The order matters: the folder has to exist before a file in it can be tested.
    if (folder.empty() || !platform::MakeFolders(folder) || !platform::CanReplaceFile(file)) {
        fprintf(stderr, "Glimmaze: the game folder's %s cannot be written (%s), nor can %s: the best scores of "
                "this run will not be kept\n", SCORE_FILE_NAME, why.c_str(),
                folder.empty() ? "a folder of the user's" : folder.c_str());
        return SCORE_FILE_NAME;
    }
    fprintf(stderr, "Glimmaze: the game folder's %s cannot be written (%s): the best scores are kept in %s\n",
            SCORE_FILE_NAME, why.c_str(), file.c_str());
    return file;
}

int RemoveStaleSaves(const std::string& scoresFile)
{
    const std::string folder = platform::FolderOf(scoresFile);
    const std::string prefix = platform::NameOf(scoresFile) + ".";
    int removed = 0;
    for (const std::string& name : platform::FolderEntries(folder)) {
        const long pid = SavePid(name.c_str(), prefix);
        if (pid <= 0 || pid == platform::OwnProcessId() || !platform::ProcessIsGone(pid))
            continue;  // not a save's leftover, or its process still runs (or is another user's)
        // A file that cannot be removed stays and is not counted.
        if (remove(platform::InFolder(folder, name).c_str()) == 0)
            ++removed;
    }
    return removed;
}
