#pragma once
// A fresh copy of the game folder as the current directory, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sound/playsound.h"

class ScopedGameFolder {
public:
    explicit ScopedGameFolder(const std::string& name)
    {
        namespace fs = std::filesystem;
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() / ("glimmaze-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const auto& entry : fs::directory_iterator(GAME_DIR))
            if (entry.is_regular_file() && entry.path().filename() != "scores.dat")
                fs::copy_file(entry.path(), m_dir / entry.path().filename());
        fs::current_path(m_dir);
    }
    ~ScopedGameFolder()
    {
        PlaySoundA(nullptr, nullptr, 0);  // an effect still playing holds its file open on Windows
        std::filesystem::current_path(m_old);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::filesystem::path& Path() const { return m_dir; }

private:
    std::filesystem::path m_old, m_dir;
};
