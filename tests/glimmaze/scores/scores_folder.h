/*
 * Moves the whole process into a new temporary folder for each test and back out afterwards, so
 * the relative name "scores.dat" means the same file to the helpers here and to the code being
 * tested.
 */
#pragma once
// Runs a test inside a fresh temporary folder, where "scores.dat" lives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/portable.h"

class ScoresFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "glz-scores-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        m_folder = name.data();
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override
    {
        // Leave first: Windows does not remove a process's current folder.
        std::filesystem::current_path(m_oldFolder);
        // A test may have made the folder read-only, which would block deleting its entries.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        // Windows removes no read-only file.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_folder);
    }

    static void WriteScores(const std::string& bytes)
    {
        // Binary mode keeps Windows from turning \n into \r\n, so line ends reach the file exactly
        // as given.
        std::ofstream out("scores.dat", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadScores()
    {
        // A missing file reads as an empty string, just like an empty one.
        std::ifstream in("scores.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names of everything in the folder.
    std::vector<std::string> FolderContents() const
    {
        // The iterator's order is unspecified, so sort before comparing several names.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_oldFolder;
    std::filesystem::path m_folder;
};
