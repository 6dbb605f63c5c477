// The enemies' steps, turns and contact with the hero, on real boards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "tests/support/game_folder.h"
#include "glimmaze/game/game.h"
#include "glimmaze/game/game_random.h"
#include "glimmaze/world/enemies/enemy.h"
#include "platform/headless/headless.h"
#include "platform/app/system.h"

namespace {

// Drives the enemies of a real CGame, either one at a time through Step or as a group through
// CheckHero. SetUp links board, hero and enemies, and LoadLayout then picks the maze and creates
// fresh enemies, so a test places them only after that call. Chance is controlled through the
// game's random generator: FindState looks for a state that leads to the wanted case, and
// StateAfterDraws replays a number of draws to show how many a step took.
class EnemyBehaviour : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EnableHeadless(640, 480);  // the one-second pause runs on the virtual clock
        // These links must be in place before LoadLayout, because the enemies it creates get their
        // board and game pointers from the group.
        game.m_enemies.m_board = &game.m_board;
        game.m_enemies.m_hero = &game.m_hero;
        game.m_enemies.m_game = &game;
        game.m_hero.m_board = &game.m_board;
        game.m_hero.m_game = &game;
        game.m_lives = 3;
        game.m_showSplash = 0;
        game.m_gameOver = 0;
        game.m_hero.m_pos = Vec3{-5.5f, -5.5f, 0.5f};
        SetGameRandomState(1);
    }

    void LoadLayout(int level)
    {
        game.m_board.m_level = level;
        game.m_board.Reset();
        // Replaces the enemies, so positions and headings set before this call are lost.
        game.m_enemies.Reset();
    }

    CEnemy& Enemy(int i) { return *game.m_enemies.m_list.at(i); }

    // Declared before the game, so the folder exists when the game is constructed and is still
    // there when it is destroyed.
    ScopedGameFolder folder{"enemies"};  // the game writes its scores file where it runs
    CGame game;
};

// Direction of travel as a whole number of quarter turns from +x (repeated
// float turns drift a little), or -1 when
// the heading is not one of the four axes.
int QuarterTurns(const Matrix4& heading)
{
    const float dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int k = 0; k < 4; k++) {
        // Only x and y get a tolerance: turns about z leave the third component at exactly 0.
        if (std::fabs(heading[0] - dirs[k][0]) < 1e-4 && std::fabs(heading[1] - dirs[k][1]) < 1e-4 &&
            heading[2] == 0.0f)
            return k;
    }
    return -1;
}

// The first generator state from which the next numbers satisfy want.
uint32_t FindState(const std::function<bool(const int* next)>& want)
{
    // The search has no upper limit, so a condition that no state meets would never return. It
    // also leaves the generator four draws past the state found, and callers must set that state
    // again.
    for (uint32_t s = 1;; s++) {
        SetGameRandomState(s);
        // Braced initialisers run left to right, so next[0] is sure to be the first number drawn.
        int next[4] = {GameRandom(), GameRandom(), GameRandom(), GameRandom()};
        if (want(next))
            return s;
    }
}

uint32_t StateAfterDraws(uint32_t state, int draws)
{
    SetGameRandomState(state);
    for (int i = 0; i < draws; i++)
        GameRandom();
    return GameRandomState();
}

// Maps 0..32767 to 0..99, rounding down. A value below 5 therefore means n is at most 1638: 1638
// gives 4 and 1639 gives 5.
int Percent(int n) { return (int)(n / 32768.0 * 100.0); }

TEST_F(EnemyBehaviour, StartPointBoxedInByWallsKeepsEveryEnemyInPlace)
{
    for (int level : {9, 14, 16}) {
        SCOPED_TRACE(level);
        LoadLayout(level);
        std::set<int> headingsSeen;
        for (int frame = 0; frame < 200; frame++) {
            for (CEnemy* enemy : game.m_enemies.m_list) {
                enemy->Step();
                ASSERT_EQ(enemy->m_pos.x, 0.0f);
                ASSERT_EQ(enemy->m_pos.y, 0.0f);
                ASSERT_EQ(enemy->m_pos.z, 0.5f);
                int turns = QuarterTurns(enemy->m_heading);
                ASSERT_NE(turns, -1);
                headingsSeen.insert(turns);
            }
        }
        // The set mixes the headings of all the enemies, so it proves that the four directions
        // occur, not that each enemy faced all of them.
        EXPECT_EQ(headingsSeen.size(), 4u) << "blocked enemies turn on the spot";
    }
}

// A new enemy faces +x and moves before any optional turn, so x becomes 0.15 whatever the
// generator gives.
TEST_F(EnemyBehaviour, FirstFrameOnAnOpenStartMovesEveryEnemyOneStepAlongX)
{
    LoadLayout(0);
    ASSERT_EQ(game.m_enemies.m_list.size(), 5u);
    for (CEnemy* enemy : game.m_enemies.m_list)
        enemy->Step();
    for (CEnemy* enemy : game.m_enemies.m_list) {
        EXPECT_FLOAT_EQ(enemy->m_pos.x, 0.15f);
        EXPECT_EQ(enemy->m_pos.y, 0.0f);
        EXPECT_EQ(enemy->m_pos.z, 0.5f);
    }
}

// One step of the first enemy from its start point, for each way a step can
// go: the random numbers it takes, where it ends and where it then faces.
TEST_F(EnemyBehaviour, StepDrawsOneToThreeNumbersAndTurnsByQuarterTurns)
{
    struct Case {
        const char* what;
        int level;
        bool blocked;
        int k;        // turn count when blocked
        bool chance;  // percent value below 5
        int k2;       // optional turn count
        int draws;
        float x;
        int facing;   // quarter turns from +x afterwards
    };
    const Case cases[] = {
        {"open, no optional turn", 0, false, 0, false, 0, 1, 0.15f, 0},
        {"open, optional turn into a free way", 0, false, 0, true, 1, 2, 0.15f, 1},
        {"open, optional half turn", 0, false, 0, true, 2, 2, 0.15f, 2},
        {"blocked, k = 0 keeps facing the wall", 9, true, 0, false, 0, 2, 0.0f, 0},
        {"blocked, one quarter turn left", 9, true, 1, false, 0, 2, 0.0f, 1},
        {"blocked, half turn", 9, true, 2, false, 0, 2, 0.0f, 2},
        {"blocked, three quarter turns", 9, true, 3, false, 0, 2, 0.0f, 3},
        {"blocked, optional turn into a wall is dropped", 9, true, 0, true, 1, 3, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLayout(c.level);
        // Reads the numbers in the order Step takes them: a turn count only when blocked, then the
        // chance, then a second turn count only when the chance is below 5. Shifting by 13 maps
        // 0..32767 to 0..3. The last case thus needs a first number below 8192, a second of at
        // most 1638 and a third from 8192 to 16383, three draws in all.
        uint32_t start = FindState([&](const int* n) {
            int i = 0;
            if (c.blocked && (n[i++] >> 13) != c.k)
                return false;
            if ((Percent(n[i++]) < 5) != c.chance)
                return false;
            return !c.chance || (n[i] >> 13) == c.k2;
        });
        // The search has moved the generator on, so it is set back for the step to meet the chosen
        // numbers.
        SetGameRandomState(start);
        Enemy(0).Step();
        EXPECT_EQ(GameRandomState(), StateAfterDraws(start, c.draws));
        EXPECT_FLOAT_EQ(Enemy(0).m_pos.x, c.x);
        EXPECT_EQ(Enemy(0).m_pos.y, 0.0f);
        EXPECT_EQ(QuarterTurns(Enemy(0).m_heading), c.facing);
    }
}

TEST_F(EnemyBehaviour, BlockedEnemyWithNoTurnTriesTheSameWayNextFrame)
{
    LoadLayout(9);
    // Each blocked frame takes two numbers here, n[0] and n[1] for the first, n[2] and n[3] for
    // the second. Both chances must be 5 or more, or an optional turn would take a third number
    // and shift those of the second frame.
    SetGameRandomState(FindState([](const int* n) {
        return (n[0] >> 13) == 0 && Percent(n[1]) >= 5 && (n[2] >> 13) == 1 && Percent(n[3]) >= 5;
    }));
    Enemy(0).Step();
    EXPECT_EQ(QuarterTurns(Enemy(0).m_heading), 0);
    // Still facing the wall: the next frame is blocked again and turns by its own k.
    Enemy(0).Step();
    EXPECT_EQ(QuarterTurns(Enemy(0).m_heading), 1);
    EXPECT_EQ(Enemy(0).m_pos.x, 0.0f);
}

// The hero stands at (2, 3, z); the first enemy is moved next to it.
TEST_F(EnemyBehaviour, ContactNeedsTheHeroCloserThanHalfAUnit)
{
    struct Case {
        const char* what;
        float heroZ;
        Vec3 enemy;
        bool caught;
    };
    // The limit is a squared distance of 0.25, not included: 0.35 on two axes gives 0.245 and
    // touches, 0.36 gives 0.2592 and does not. Height counts as well, so a hero 1.0 above an enemy
    // is out of reach while one 0.2 above is caught.
    const Case cases[] = {
        {"exactly 0.5 away along x", 0.5f, {2.5f, 3.0f, 0.5f}, false},
        {"0.499 away along x", 0.5f, {2.499f, 3.0f, 0.5f}, true},
        {"0.499 away along y", 0.5f, {2.0f, 2.501f, 0.5f}, true},
        {"diagonal, squared distance 0.245", 0.5f, {2.35f, 3.35f, 0.5f}, true},
        {"diagonal, squared distance 0.2592", 0.5f, {2.36f, 3.36f, 0.5f}, false},
        {"hero on a wall top above the enemy", 1.5f, {2.0f, 3.0f, 0.5f}, false},
        {"hero in the first jump frame above the enemy", 0.7f, {2.0f, 3.0f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLayout(0);
        // An earlier caught case has taken a life and raised the splash flag, so both are set
        // again.
        game.m_lives = 3;
        game.m_showSplash = 0;
        game.m_hero.m_pos = Vec3{2.0f, 3.0f, c.heroZ};
        Enemy(0).m_pos = c.enemy;
        DWORD before = GetTickCount();

        game.m_enemies.CheckHero();

        if (!c.caught) {
            EXPECT_EQ(game.m_lives, 3);
            EXPECT_EQ(game.m_showSplash, 0);
            EXPECT_EQ(Enemy(0).m_pos.x, c.enemy.x);
            EXPECT_EQ(game.m_hero.m_pos.x, 2.0f);
            continue;
        }
        EXPECT_EQ(game.m_lives, 2);
        EXPECT_EQ(game.m_showSplash, 1);
        EXPECT_EQ(game.m_gameOver, 0);
        EXPECT_EQ(game.m_hero.m_pos.x, -5.5f);
        EXPECT_EQ(game.m_hero.m_pos.y, -5.5f);
        EXPECT_EQ(game.m_hero.m_pos.z, c.heroZ) << "the height is kept";
        EXPECT_EQ(GetTickCount() - before, 1000u) << "the game pauses for one second";
        ASSERT_EQ(game.m_enemies.m_list.size(), 5u);
        // One contact sends the whole group back to the start, not just the enemy that touched,
        // and each must still be linked to this board and game.
        for (CEnemy* enemy : game.m_enemies.m_list) {
            EXPECT_EQ(enemy->m_pos.x, 0.0f);
            EXPECT_EQ(enemy->m_pos.y, 0.0f);
            EXPECT_EQ(enemy->m_pos.z, 0.5f);
            EXPECT_EQ(QuarterTurns(enemy->m_heading), 0);
            EXPECT_EQ(enemy->m_board, &game.m_board);
            EXPECT_EQ(enemy->m_game, &game);
        }
    }
}

TEST_F(EnemyBehaviour, TwoEnemiesTouchingInOneFrameCostOneLife)
{
    LoadLayout(0);
    game.m_hero.m_pos = Vec3{2.0f, 3.0f, 0.5f};
    // This enemy and the next are both 0.1 from the hero, so either alone would cost a life;
    // together they must leave 2, not 1.
    Enemy(1).m_pos = Vec3{2.1f, 3.0f, 0.5f};
    Enemy(3).m_pos = Vec3{2.0f, 2.9f, 0.5f};
    game.m_enemies.CheckHero();
    EXPECT_EQ(game.m_lives, 2);
}

TEST_F(EnemyBehaviour, LosingTheLastLifeEndsTheGame)
{
    LoadLayout(0);
    game.m_lives = 1;
    // All five enemies still stand at the origin, 0.1 away, yet the count must stop at 0 and not
    // go below it.
    game.m_hero.m_pos = Vec3{0.1f, 0.0f, 0.5f};
    game.m_enemies.CheckHero();
    EXPECT_EQ(game.m_lives, 0);
    EXPECT_EQ(game.m_gameOver, 1);
    EXPECT_EQ(game.m_showSplash, 1);
}

TEST_F(EnemyBehaviour, ResetReplacesTheEnemiesAndKeepsTheSharedTexture)
{
    // Any nonzero number will do, as nothing is drawn. It is set before LoadLayout, so it has to
    // survive two resets.
    game.m_enemies.m_texture = 77;
    LoadLayout(0);
    // Moves the enemies off the start point, so that x = 0 afterwards can only come from the
    // reset.
    for (CEnemy* enemy : game.m_enemies.m_list)
        enemy->Step();
    game.m_enemies.Reset();
    ASSERT_EQ(game.m_enemies.m_list.size(), 5u);
    for (CEnemy* enemy : game.m_enemies.m_list) {
        EXPECT_EQ(enemy->m_pos.x, 0.0f);
        EXPECT_EQ(enemy->m_texture, 77u);
    }
}

}  // namespace
