#include "glimmaze/world/enemies/enemy_group.h"

#include "glimmaze/game/game.h"
#include "glimmaze/images/texture.h"
#include "glimmaze/world/enemies/enemy.h"
#include "glimmaze/world/hero/hero.h"
#include "platform/app/system.h"

namespace {

const double CONTACT_DISTANCE_SQUARED = 0.25;  // strictly below: the hero is caught
const float HERO_START_XY = -5.5f;
const DWORD CAUGHT_PAUSE_MS = 1000;

}  // namespace

CEnemyGroup::CEnemyGroup() : m_texture(0), m_board(nullptr), m_hero(nullptr), m_game(nullptr)
{
}

CEnemyGroup::~CEnemyGroup()
{
    for (CEnemy* enemy : m_list)
        delete enemy;
}

// The links m_board, m_hero and m_game are set before. Always returns 1.
int CEnemyGroup::Init()
{
    LoadTexture();
    Reset();
    return 1;
}

// 1 with m_texture made from "Enemy1.bmp"; 0 after the "Can't load image" box,
// and the enemies are then drawn untextured.
int CEnemyGroup::LoadTexture()
{
    return LoadBmpTexture("Enemy1.bmp", &m_texture, GL_CLAMP) ? 1 : 0;
}

void CEnemyGroup::Reset()
{
    PlaceAtStart();
    m_shown.clear();
    for (const CEnemy* enemy : m_list)
        m_shown.push_back(*enemy);
}

// Replaces every enemy by ENEMY_COUNT new ones at the start point.
void CEnemyGroup::PlaceAtStart()
{
    for (CEnemy* enemy : m_list)
        delete enemy;
    m_list.clear();

    for (int i = 0; i < ENEMY_COUNT; i++) {
        CEnemy* enemy = new CEnemy;
        m_list.push_back(enemy);
        enemy->Reset();
        enemy->m_texture = m_texture;
        enemy->m_board = m_board;
        enemy->m_game = m_game;
    }
}

// Steps each enemy in list order, notes where the frame shows them, then
// tests the contact with the hero.
void CEnemyGroup::Update()
{
    m_shown.clear();
    for (CEnemy* enemy : m_list) {
        enemy->Step();
        m_shown.push_back(*enemy);
    }
    CheckHero();
}

// In list order, as they stepped.
void CEnemyGroup::DrawAll() const
{
    for (const CEnemy& enemy : m_shown)
        enemy.Draw();
}

// The first enemy closer than 0.5 to the hero (exactly 0.5 does not count)
// takes a life; any others touching it in the same frame cost nothing more.
// After the last life this ends the game and may hold the name-entry dialog
// open before it returns.
void CEnemyGroup::CheckHero()
{
    const Vec3 h = m_hero->m_pos;
    for (CEnemy* enemy : m_list) {
        const Vec3& e = enemy->m_pos;
        double dx = (double)e.x - h.x, dy = (double)e.y - h.y, dz = (double)e.z - h.z;
        if (dx * dx + dy * dy + dz * dz < CONTACT_DISTANCE_SQUARED) {
            HeroCaught();
            return;
        }
    }
}

void CEnemyGroup::HeroCaught()
{
    m_game->PlaySoundEffect(SOUND_DEATH);
    PlaceAtStart();  // this frame still shows them where they were
    m_hero->m_pos.x = HERO_START_XY;
    m_hero->m_pos.y = HERO_START_XY;
    m_game->m_lives -= 1;
    Sleep(CAUGHT_PAUSE_MS);
    m_game->m_showSplash = 1;
    if (m_game->m_lives == 0) {
        m_game->m_gameOver = 1;
        m_game->PlaySoundEffect(SOUND_GAME_OVER);
        m_game->EnterBestScore();
    }
}
