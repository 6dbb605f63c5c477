// The path helpers of the scores file's file-system service, with each
// system's own separators and roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Folders are made with their parents; a folder's entries are listed without
// "." and ".."; a file has its size, a folder or nothing none; the program's
// folder is where the running test program is, and its file in it.
TEST(UserFiles, FoldersAndTheProgramsFolder)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() /
                          ("glz-user-files-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string nested = platform::InFolder(platform::InFolder(root.string(), "a"), "b");
    ASSERT_TRUE(platform::MakeFolders(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(platform::MakeFolders(nested)) << "a folder that exists";
    std::ofstream(platform::InFolder(nested, "scores.dat")) << "x";
    EXPECT_FALSE(platform::MakeFolders(platform::InFolder(nested, "scores.dat"))) << "a file is no folder";
    EXPECT_EQ(platform::FileSize(platform::InFolder(nested, "scores.dat")), 1);
    EXPECT_EQ(platform::FileSize(nested), -1) << "a folder is no file";
    EXPECT_EQ(platform::FileSize(platform::InFolder(nested, "none")), -1);
    std::ofstream(platform::InFolder(nested, "scores.dat.7.tmp")) << "x";
    std::vector<std::string> names = platform::FolderEntries(nested);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"scores.dat", "scores.dat.7.tmp"}));
    EXPECT_TRUE(platform::FolderEntries(platform::InFolder(nested, "none")).empty());
    fs::remove_all(root);

    const std::string program = platform::ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(platform::FolderOf(platform::ProgramFile()), program);
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(fs::path(program) / "test_file.exe")) << program;
#else
    EXPECT_TRUE(fs::exists(fs::path(program) / "test_file")) << program;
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
