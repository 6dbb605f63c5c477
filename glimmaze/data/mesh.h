#pragma once
// Constant model data drawn with OpenGL vertex arrays.
#include <cstdint>

// 24 bytes, handed to OpenGL with a stride of 24: position, texture u v, and
// a third texture coordinate w that nothing reads.
struct MeshVertex {
    float x, y, z;
    float u, v;
    float w;
};
static_assert(sizeof(MeshVertex) == 24, "MeshVertex is 24 bytes");

// Three 0-based vertex indices into the vertex table of the same mesh, wound
// counter-clockwise seen from outside. Handed to OpenGL as GL_UNSIGNED_INT.
struct MeshTriangle {
    int32_t index[3];
};
static_assert(sizeof(MeshTriangle) == 12, "MeshTriangle is 12 bytes");

struct MeshFrame {
    const MeshVertex* vertices;
    int vertexCount;
    const MeshTriangle* triangles;
    int triangleCount;
};

// The hero: three key frames sharing vertex numbering (1 is the rest pose).
enum { HERO_FRAME_COUNT = 3, HERO_VERTEX_COUNT = 4562, HERO_TRIANGLE_COUNT = 8469 };
extern const MeshFrame g_heroFrames[HERO_FRAME_COUNT];

// The enemy: one closed mesh standing on its origin, facing +x.
enum { ENEMY_VERTEX_COUNT = 319, ENEMY_TRIANGLE_COUNT = 626 };
extern const MeshFrame g_enemyMesh;

// The apple: four triangle lists. Each vertex is six floats of which the first
// three (the position) are drawn, stride 24 bytes; indices are unsigned 32-bit.
struct ApplePiece {
    const float* vertices;      // vertexCount * 6 floats
    int vertexCount;
    const uint32_t* indices;    // indexCount = 3 * triangles
    int indexCount;
};
struct AppleMesh {
    ApplePiece body;
    ApplePiece firstLeaf;
    ApplePiece secondLeaf;
    ApplePiece stalk;
};
enum {
    APPLE_BODY_VERTICES = 42, APPLE_BODY_INDICES = 240,
    APPLE_LEAF_VERTICES = 15, APPLE_LEAF_INDICES = 48,
    APPLE_STALK_VERTICES = 51, APPLE_STALK_INDICES = 294
};
extern const AppleMesh APPLE_MESH;
