#pragma once
// A game object wired up by hand for the hero's logic tests (no start-up
// sequence, no window). It lives in a temporary folder of its own, because
// the game writes its scores file there when it is destroyed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "glimmaze/game/game.h"
#include "platform/sound/playsound.h"

class HeroWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path()
                   / ("glimmaze-hero-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);

        m_game = std::make_unique<CGame>();
        CGame& game = *m_game;
        game.m_hero.m_board = &game.m_board;
        game.m_hero.m_game = &game;
        game.m_enemies.m_board = &game.m_board;
        game.m_enemies.m_hero = &game.m_hero;
        game.m_enemies.m_game = &game;
        game.m_score = 0;
        game.m_lives = 3;
        game.m_showLevelBanner = 0;
        LoadLevel(0);
        Place(-5.5f, -5.5f, 0.5f);
        Face(1, 0);
        game.m_hero.m_jumping = 0;
        game.m_hero.m_groundZ = 0.5f;
        g_slideRetry = 0;
        g_jumpDir = 1;
    }

    void TearDown() override
    {
        m_game.reset();
        PlaySoundA(nullptr, nullptr, 0);  // an effect still playing holds its file open on Windows
        std::filesystem::current_path(m_home);
        std::filesystem::remove_all(m_folder);
    }

    CGame& Game() { return *m_game; }
    // Runs f with the game's folder (its pictures) as the current directory.
    template <class F>
    void InGameFolder(F f)
    {
        std::filesystem::current_path(GAME_DIR);
        f();
        std::filesystem::current_path(m_folder);
    }
    CHero& Hero() { return m_game->m_hero; }
    CBoard& Board() { return m_game->m_board; }

    void LoadLevel(int level)
    {
        Board().m_level = level;
        Board().Reset();
    }

    // Empty floor inside the border walls, plus the given wall cells.
    void OpenBoard(std::initializer_list<std::pair<int, int>> walls = {})
    {
        for (int r = 0; r < BOARD_SIZE; r++) {
            for (int c = 0; c < BOARD_SIZE; c++) {
                const bool border = r == 0 || c == 0 || r == BOARD_SIZE - 1 || c == BOARD_SIZE - 1;
                Cell(r, c) = border ? CELL_WALL : CELL_EMPTY;
            }
        }
        for (const auto& w : walls)
            Cell(w.first, w.second) = CELL_WALL;
        Board().m_applesLeft = 0;
    }

    unsigned char& Cell(int r, int c) { return Board().m_cells[r * BOARD_SIZE + c]; }

    void Place(float x, float y, float z) { Hero().m_pos = Vec3{x, y, z}; }

    // An exact heading whose forward direction is (fx, fy, 0).
    void Face(float fx, float fy)
    {
        Matrix4& h = Hero().m_heading;
        Matrix4Identity(h);
        h[0] = fx;
        h[1] = fy;
        h[4] = -fy;
        h[5] = fx;
    }

private:
    std::filesystem::path m_home;
    std::filesystem::path m_folder;
    std::unique_ptr<CGame> m_game;
};

inline void ExpectNear(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}
