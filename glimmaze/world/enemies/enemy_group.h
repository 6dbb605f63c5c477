#pragma once
// The five enemies, their shared texture, and their contact with the hero.
#include <GL/gl.h>

#include <vector>

class CEnemy;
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
    void Reset();
    void Update();
    void DrawAll();  // draws every enemy where it stands: no step, no contact test
    void CheckHero();

    std::vector<CEnemy*> m_list;  // owned, in creation order
    GLuint m_texture;
    CBoard* m_board;
    CHero* m_hero;
    CGame* m_game;

private:
    void HeroCaught();  // the contact's consequences, in order
};
