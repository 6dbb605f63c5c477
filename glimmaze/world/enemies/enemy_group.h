#pragma once
// The five enemies, their shared texture, and their contact with the hero.
#include <GL/gl.h>

#include <vector>

#include "glimmaze/world/enemies/enemy.h"

class CBoard;
class CHero;
class CGame;

enum { ENEMY_COUNT = 5 };

class CEnemyGroup {
public:
    CEnemyGroup();
    virtual ~CEnemyGroup();

    int Init();
    int LoadTexture();
    void Reset();      // every enemy new at the start point, and shown there
    void Update();     // the frame's step: every enemy steps, then the contact test
    void DrawAll() const;  // every enemy where the last update showed it
    void CheckHero();

    std::vector<CEnemy*> m_list;  // owned, in creation order
    GLuint m_texture;
    CBoard* m_board;
    CHero* m_hero;
    CGame* m_game;

private:
    void PlaceAtStart();
    void HeroCaught();  // the contact's consequences, in order

    // The enemies as the frame shows them: where their steps left them,
    // before a contact in the same update sent them back to the start.
    std::vector<CEnemy> m_shown;
};
