#pragma once
// One enemy: steps straight ahead, turns by quarter turns at walls and now
// and then in open corridors.
#include <GL/gl.h>

#include "glimmaze/render/math3d.h"

class CBoard;
class CGame;

class CEnemy {
public:
    CEnemy();
    virtual ~CEnemy();

    int Reset();                  // heading identity, position (0, 0, 0.5); returns 1
    void Step();
    bool IsBlocked(const Vec3& v) const;
    void Draw() const;

    Vec3 m_pos;
    Matrix4 m_heading;
    CBoard* m_board;
    CGame* m_game;
    GLuint m_texture;
};
