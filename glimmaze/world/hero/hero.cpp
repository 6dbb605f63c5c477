#include "glimmaze/world/hero/hero.h"

CHero::CHero()
    : m_pos{0.0f, 0.0f, 0.0f}, m_board(nullptr), m_game(nullptr), m_texShadow(0), m_texHero(0),
      m_jumping(0), m_jumpCounter(0), m_groundZ(0.5f), m_shownJumping(false), m_shownBob(0)
{
    Matrix4Identity(m_heading);
}

CHero::~CHero() = default;

// Needs the board and game links and a current rendering context. Leaves the
// heading and the jump counter as they are.
void CHero::Init()
{
    m_groundZ = 0.5f;
    m_jumping = 0;
    m_pos = Vec3{-5.5f, -5.5f, 0.5f};
    const MeshFrame& rest = g_heroFrames[1];
    m_normals.Assign(ComputeVertexNormals(rest.triangles, rest.triangleCount, rest.vertices,
                                          rest.vertexCount));
    LoadTextures();
}
