#pragma once
// The player's character: movement with wall sliding and eating, the jump and
// ground height, and its model's drawing.
#include <GL/gl.h>

#include <memory>
#include <vector>

#include "glimmaze/data/mesh.h"
#include "glimmaze/game/checked_array.h"
#include "glimmaze/render/compiled_geometry.h"
#include "glimmaze/render/math3d.h"
#include "glimmaze/render/mesh_faces.h"

class CBoard;
class CGame;


// Process-wide state of the hero, never reset during a run.
extern int g_slideRetry;   // a slide was tried; the next wall contact stops the hero
extern int g_jumpDir;      // +1 rising, -1 falling
extern int g_heroBob;      // the bob counter, -9..9
extern int g_heroBobStep;  // +1 or -1

// Angle-weighted vertex normals of a mesh, each of length 2 (see the hero's
// drawing); a vertex no triangle uses gets (0, 0, 0).
std::vector<Vec3> ComputeVertexNormals(const MeshTriangle* triangles, int triangleCount,
                                       const MeshVertex* vertices, int vertexCount);
// One (luminance 255, alpha) texel pair per RGB pixel: alpha = (256 - mean) mod 256.
void MakeShadowTexels(int pixelCount, const unsigned char* rgb, unsigned char* out);

class CHero {
public:
    CHero();
    virtual ~CHero();

    void Init();
    void LoadTextures();
    // The hero's part of a frame: Step moves it vertically (UpdateJump) and,
    // when not jumping, advances the bob; Draw shows it as the last step
    // left it, changing nothing but the drawing's caches.
    void Step();
    void Draw() const;
    Vec3 TryMove(const Vec3& step);
    void StartJump();
    bool UpdateJump();
    void UpdateGround();

    Matrix4 m_heading;     // identity at construction: facing +x; never reset
    Vec3 m_pos;
    CBoard* m_board;
    CGame* m_game;
    GLuint m_texShadow;
    GLuint m_texHero;
    int m_jumping;
    int m_jumpCounter;
    float m_groundZ;
    CCheckedArray<Vec3> m_normals;

private:
    Vec3 SlideAlong(int r, int c, const Vec3& step) const;
    void EatApple(int r, int c);
    void ClearLevel();
    void DrawShadow() const;
    void DrawKeyFrame(int k, const Vec3& origin) const;
    Vec3 ModelPoint(const Vec3& world, const Vec3& origin) const;

    // What the last step leaves for the drawing: whether a jump was under
    // way (no bob then) and the bob counter the model is lifted by, the one
    // before the step advanced it.
    bool m_shownJumping;
    int m_shownBob;

    // The drawing's cache: per key frame, what tells the triangles that can
    // show from an eye point; made on first use.
    mutable std::unique_ptr<CMeshFaces> m_faces[HERO_FRAME_COUNT];
};
