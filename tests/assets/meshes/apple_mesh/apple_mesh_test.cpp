// The apple's four pieces: counts, extents, and shapes that draw correctly.
#include <gtest/gtest.h>

#include <set>

#include "glimmaze/data/mesh.h"
#include "tests/assets/meshes/enemy_mesh/mesh_checks.h"

using mesh_checks::Mesh;
using mesh_checks::Point;

namespace {

struct PieceCase {
    const char* name;
    const ApplePiece& piece;
    int vertices, indices;
    Point lo, hi;
    bool closed;  // body and stalk are closed; the leaves are open sheets
};

const PieceCase PIECES[] = {
    {"body", APPLE_MESH.body, 42, 240, {-0.0916, -0.0963, -0.0819}, {0.0916, 0.0963, 0.0819}, true},
    {"first leaf", APPLE_MESH.firstLeaf, 15, 48, {0.0044, -0.0221, 0.0826}, {0.0895, 0.0404, 0.1123}, false},
    {"second leaf", APPLE_MESH.secondLeaf, 15, 48, {-0.0883, -0.0353, 0.0759}, {-0.0036, 0.0342, 0.1241}, false},
    {"stalk", APPLE_MESH.stalk, 51, 294, {-0.0245, -0.0062, 0.0649}, {0.0076, 0.0453, 0.1547}, true},
};

Mesh ToMesh(const ApplePiece& piece) {
    Mesh mesh;
    for (int i = 0; i < piece.vertexCount; ++i) {
        const float* v = piece.vertices + 6 * i;
        mesh.positions.push_back({v[0], v[1], v[2]});
    }
    for (int i = 0; i + 2 < piece.indexCount; i += 3)
        mesh.triangles.push_back({static_cast<int>(piece.indices[i]), static_cast<int>(piece.indices[i + 1]),
                                  static_cast<int>(piece.indices[i + 2])});
    return mesh;
}

TEST(AppleMesh, PiecesHaveTheirCountsAndExtents) {
    for (const PieceCase& c : PIECES) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.piece.vertexCount, c.vertices);
        ASSERT_EQ(c.piece.indexCount, c.indices);
        Mesh mesh = ToMesh(c.piece);
        ASSERT_TRUE(mesh_checks::IndicesInRange(mesh));
        Point lo, hi;
        mesh_checks::Bounds(mesh, &lo, &hi);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], c.lo[k], 0.001) << "axis " << k;
            EXPECT_NEAR(hi[k], c.hi[k], 0.001) << "axis " << k;
        }
    }
}

TEST(AppleMesh, EveryVertexIsUsedDistinctAndEveryTriangleHasArea) {
    for (const PieceCase& c : PIECES) {
        SCOPED_TRACE(c.name);
        Mesh mesh = ToMesh(c.piece);
        EXPECT_EQ(mesh_checks::UnusedVertices(mesh), 0);
        std::set<Point> distinct(mesh.positions.begin(), mesh.positions.end());
        EXPECT_EQ(distinct.size(), mesh.positions.size()) << "two vertices at one position";
        EXPECT_GT(mesh_checks::SmallestDoubleArea(mesh), 1e-7);
    }
}

// Closed pieces: each edge is shared by two triangles running it in opposite
// directions, the piece is one sphere-like part (V - E + F = 2) and it is
// wound counter-clockwise seen from outside (positive enclosed volume).
TEST(AppleMesh, BodyAndStalkAreClosedSpheresWoundOutward) {
    for (const PieceCase& c : PIECES) {
        if (!c.closed)
            continue;
        SCOPED_TRACE(c.name);
        Mesh mesh = ToMesh(c.piece);
        EXPECT_EQ(mesh_checks::ClosedFault(mesh), "");
        int parts = 0;
        mesh_checks::PartOfTriangle(mesh, &parts);
        EXPECT_EQ(parts, 1);
        int edges = static_cast<int>(mesh_checks::DirectedEdges(mesh).size()) / 2;
        EXPECT_EQ(static_cast<int>(mesh.positions.size()) - edges + static_cast<int>(mesh.triangles.size()), 2);
        EXPECT_GT(mesh_checks::SignedVolume6(mesh, mesh.triangles), 0.0);
    }
}

// Leaves are single sheets seen from above: every triangle faces up, and no
// edge is run twice in one direction.
TEST(AppleMesh, LeavesAreSheetsFacingUp) {
    for (const PieceCase& c : PIECES) {
        if (c.closed)
            continue;
        SCOPED_TRACE(c.name);
        Mesh mesh = ToMesh(c.piece);
        for (const auto& t : mesh.triangles)
            EXPECT_GT(mesh_checks::AreaNormal(mesh, t)[2], 0.0);
        for (const auto& [edge, count] : mesh_checks::DirectedEdges(mesh))
            EXPECT_EQ(count, 1);
        int parts = 0;
        mesh_checks::PartOfTriangle(mesh, &parts);
        EXPECT_EQ(parts, 1);
    }
}

}  // namespace
