// The path helpers of the scores file's file-system service, with each
// system's own separators and roots.
#include <gtest/gtest.h>

#include "platform/file/user_files.h"

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
};

const PathCase PATHS[] = {
    {"scores.dat", ".", "scores.dat"},
    {"data/scores.dat", "data", "scores.dat"},
    {"/home/ann/.local/share/glimmaze/scores.dat", "/home/ann/.local/share/glimmaze", "scores.dat"},
    {"/scores.dat", "/", "scores.dat"},
#ifdef _WIN32
    {"C:\\Users\\Ann\\AppData\\Local\\Glimmaze\\scores.dat", "C:\\Users\\Ann\\AppData\\Local\\Glimmaze", "scores.dat"},
    {"C:\\scores.dat", "C:\\", "scores.dat"},
    {"C:scores.dat", "C:", "scores.dat"},
    {"D:/games/scores.dat", "D:/games", "scores.dat"},
    {"\\\\server\\share\\scores.dat", "\\\\server\\share\\", "scores.dat"},
    {"\\\\server\\share\\games\\scores.dat", "\\\\server\\share\\games", "scores.dat"},
#else
    {"dir\\with\\backslashes/scores.dat", "dir\\with\\backslashes", "scores.dat"},  // a file name character here
#endif
};

TEST(UserFiles, FolderAndNameOfAPath)
{
    for (const PathCase& c : PATHS) {
        EXPECT_EQ(platform::FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(platform::NameOf(c.path), c.name) << c.path;
    }
}

TEST(UserFiles, InFolderJoinsWithOneSeparator)
{
#ifdef _WIN32
    EXPECT_EQ(platform::InFolder("C:\\Users\\Ann", "scores.dat"), "C:\\Users\\Ann\\scores.dat");
    EXPECT_EQ(platform::InFolder("C:\\", "scores.dat"), "C:\\scores.dat");
    EXPECT_EQ(platform::InFolder("C:", "scores.dat"), "C:scores.dat");
    EXPECT_EQ(platform::InFolder("D:/games/", "scores.dat"), "D:/games/scores.dat");
#else
    EXPECT_EQ(platform::InFolder("/home/ann", "scores.dat"), "/home/ann/scores.dat");
    EXPECT_EQ(platform::InFolder("/", "scores.dat"), "/scores.dat");
#endif
}

// A process that has ended is gone; this one, and ids no system gives, are not.
TEST(UserFiles, OnlyEndedProcessesAreGone)
{
    EXPECT_FALSE(platform::ProcessIsGone(platform::OwnProcessId()));
    EXPECT_FALSE(platform::ProcessIsGone(0));
    EXPECT_FALSE(platform::ProcessIsGone(-4));
}

}  // namespace
