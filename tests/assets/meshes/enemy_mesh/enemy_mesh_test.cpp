// The enemy's mesh: counts, extents, a sound closed shape in three parts
// (body and two eyeballs), and the texture mapping the painted picture expects.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "glimmaze/data/mesh.h"
#include "tests/assets/meshes/enemy_mesh/mesh_checks.h"

using mesh_checks::Mesh;
using mesh_checks::Point;

namespace {

const double PI = 3.14159265358979323846;

Mesh EnemyMesh() {
    Mesh mesh;
    for (int i = 0; i < g_enemyMesh.vertexCount; ++i) {
        const MeshVertex& v = g_enemyMesh.vertices[i];
        mesh.positions.push_back({v.x, v.y, v.z});
    }
    for (int i = 0; i < g_enemyMesh.triangleCount; ++i) {
        const int32_t* t = g_enemyMesh.triangles[i].index;
        mesh.triangles.push_back({t[0], t[1], t[2]});
    }
    return mesh;
}

// The vertices of each part (0 = the part holding the most vertices, the body).
std::vector<std::set<int>> VerticesByPart(const Mesh& mesh, std::vector<std::vector<mesh_checks::Tri>>* tris) {
    int count = 0;
    std::vector<int> part = mesh_checks::PartOfTriangle(mesh, &count);
    std::vector<std::set<int>> vertices(count);
    tris->assign(count, {});
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        (*tris)[part[i]].push_back(mesh.triangles[i]);
        vertices[part[i]].insert(mesh.triangles[i].begin(), mesh.triangles[i].end());
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return vertices[a].size() > vertices[b].size(); });
    std::vector<std::set<int>> sortedVertices;
    std::vector<std::vector<mesh_checks::Tri>> sortedTris;
    for (size_t i : order) {
        sortedVertices.push_back(vertices[i]);
        sortedTris.push_back((*tris)[i]);
    }
    *tris = sortedTris;
    return sortedVertices;
}

TEST(EnemyMesh, CountsAndExtents) {
    ASSERT_EQ(g_enemyMesh.vertexCount, ENEMY_VERTEX_COUNT);
    ASSERT_EQ(g_enemyMesh.triangleCount, ENEMY_TRIANGLE_COUNT);
    ASSERT_EQ(ENEMY_VERTEX_COUNT, 319);
    ASSERT_EQ(ENEMY_TRIANGLE_COUNT, 626);
    Mesh mesh = EnemyMesh();
    ASSERT_TRUE(mesh_checks::IndicesInRange(mesh));
    Point lo, hi;
    mesh_checks::Bounds(mesh, &lo, &hi);
    const Point wantLo = {-0.24, -0.25, 0.0}, wantHi = {0.24, 0.25, 0.43};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], wantLo[k], 0.001) << "axis " << k;
        EXPECT_NEAR(hi[k], wantHi[k], 0.001) << "axis " << k;
    }
    float uMin = 1e9f, uMax = -1e9f, vMin = 1e9f, vMax = -1e9f;
    for (int i = 0; i < g_enemyMesh.vertexCount; ++i) {
        uMin = std::min(uMin, g_enemyMesh.vertices[i].u);
        uMax = std::max(uMax, g_enemyMesh.vertices[i].u);
        vMin = std::min(vMin, g_enemyMesh.vertices[i].v);
        vMax = std::max(vMax, g_enemyMesh.vertices[i].v);
    }
    EXPECT_NEAR(uMin, 0.09, 1e-5);
    EXPECT_NEAR(uMax, 0.91, 1e-5);
    EXPECT_NEAR(vMin, -0.10, 1e-5);
    EXPECT_NEAR(vMax, 1.10, 1e-5);
}

TEST(EnemyMesh, EveryVertexIsUsedDistinctAndEveryTriangleHasArea) {
    Mesh mesh = EnemyMesh();
    EXPECT_EQ(mesh_checks::UnusedVertices(mesh), 0);
    std::set<std::tuple<float, float, float, float, float>> distinct;
    for (int i = 0; i < g_enemyMesh.vertexCount; ++i) {
        const MeshVertex& v = g_enemyMesh.vertices[i];
        distinct.insert({v.x, v.y, v.z, v.u, v.v});
    }
    EXPECT_EQ(static_cast<int>(distinct.size()), g_enemyMesh.vertexCount) << "duplicated vertex";
    EXPECT_GT(mesh_checks::SmallestDoubleArea(mesh), 1e-7);
}

// Closed after welding vertices by position, every edge in two triangles in
// opposite directions; three sphere-like parts, each wound outward.
TEST(EnemyMesh, ThreeClosedPartsWoundOutward) {
    Mesh mesh = EnemyMesh();
    EXPECT_EQ(mesh_checks::ClosedFault(mesh), "");
    std::vector<std::vector<mesh_checks::Tri>> tris;
    std::vector<std::set<int>> parts = VerticesByPart(mesh, &tris);
    ASSERT_EQ(parts.size(), 3u);
    std::vector<int> weld = mesh_checks::WeldByPosition(mesh);
    for (size_t p = 0; p < parts.size(); ++p) {
        SCOPED_TRACE("part " + std::to_string(p));
        std::set<int> corners;
        std::set<std::pair<int, int>> edges;
        for (const auto& t : tris[p])
            for (int k = 0; k < 3; ++k) {
                int a = weld[t[k]], b = weld[t[(k + 1) % 3]];
                corners.insert(a);
                edges.insert({std::min(a, b), std::max(a, b)});
            }
        EXPECT_EQ(static_cast<int>(corners.size() - edges.size() + tris[p].size()), 2);
        EXPECT_GT(mesh_checks::SignedVolume6(mesh, tris[p]), 0.0);
    }
}

// The body is mapped mirrored about the face: u from the angle about the
// vertical axis, 0.09 at the back's middle (both sides of the back seam, so
// the seam shows one column of the picture) to 0.91 at the face's middle. The
// crown lies inside the picture (v in 0 .. 1: GL_CLAMP blends anything outside
// with the black border). Each eyeball sits on the front, one on either side,
// and shows the one painted eye at its front: the vertex carrying the eye's
// centre is the eyeball's foremost point.
TEST(EnemyMesh, TextureMappingMatchesThePaintedPicture) {
    Mesh mesh = EnemyMesh();
    std::vector<std::vector<mesh_checks::Tri>> tris;
    std::vector<std::set<int>> parts = VerticesByPart(mesh, &tris);
    ASSERT_EQ(parts.size(), 3u);
    int crown = *parts[0].begin();
    for (int i : parts[0]) {
        const MeshVertex& v = g_enemyMesh.vertices[i];
        if (v.z > g_enemyMesh.vertices[crown].z)
            crown = i;
        if (std::hypot(v.x, v.y) < 1e-6)
            continue;  // a pole
        double fromFace = std::fabs(std::atan2(v.y, v.x)) / PI;  // 0 at the face, 1 at the back
        EXPECT_NEAR(v.u, 0.91 - 0.82 * fromFace, 0.01) << "body vertex " << i;
    }
    const MeshVertex& top = g_enemyMesh.vertices[crown];
    EXPECT_GT(top.v, 0.02f);
    EXPECT_LT(top.v, 0.1f);

    const float eyeU = 0.71f, eyeV = 0.33f;
    std::set<bool> sides;
    for (size_t p = 1; p < parts.size(); ++p) {
        int pupil = -1, front = -1;
        for (int i : parts[p]) {
            const MeshVertex& v = g_enemyMesh.vertices[i];
            if (std::fabs(v.u - eyeU) < 1e-5 && std::fabs(v.v - eyeV) < 1e-5)
                pupil = i;
            if (front < 0 || v.x > g_enemyMesh.vertices[front].x)
                front = i;
        }
        ASSERT_GE(pupil, 0) << "part " << p;
        EXPECT_EQ(pupil, front);
        EXPECT_GT(g_enemyMesh.vertices[pupil].x, 0.1f);
        sides.insert(g_enemyMesh.vertices[pupil].y < 0);
    }
    EXPECT_EQ(sides.size(), 2u);  // one eye on each side of the face
}

}  // namespace
