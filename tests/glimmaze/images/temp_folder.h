/*
 * Owns one uniquely named directory for as long as the object lives: Write puts files into it and
 * returns their full paths, which stop being valid once the destructor has deleted the tree.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/portable.h"

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glz-images-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer ending
        // in zero.
        name.push_back(0);
        m_path = mkdtemp(name.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }

    std::string Path(const std::string& fileName) const { return (m_path / fileName).string(); }

    std::string Write(const std::string& fileName, const std::vector<unsigned char>& bytes) const
    {
        std::string path = Path(fileName);
        // Mode "wb" replaces an earlier file of the same name.
        FILE* f = fopen(path.c_str(), "wb");
        // An empty vector's data() may be null, so the write is skipped; the empty file still
        // exists.
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }

private:
    std::filesystem::path m_path;
};
