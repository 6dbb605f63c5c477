// The triangles that can show from an eye point, on a unit cube whose faces
// have corners of their own (as a texture seam splits a mesh's corners):
// touching goes by position, not by vertex number.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "glimmaze/render/mesh_faces.h"

namespace {

// Six faces of four vertices each, wound counter-clockwise seen from
// outside, two triangles per face: face f holds triangles 2f and 2f + 1.
// Order: +x, -x, +y, -y, +z, -z.
struct Cube {
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    MeshFrame frame;

    Cube()
    {
        const float quads[6][4][3] = {
            {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},  // +x
            {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // -x
            {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},  // +y
            {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // -y
            {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // +z
            {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},  // -z
        };
        for (const auto& quad : quads) {
            const int32_t first = (int32_t)vertices.size();
            for (const auto& p : quad)
                vertices.push_back(MeshVertex{p[0], p[1], p[2], 0, 0, 0});
            triangles.push_back(MeshTriangle{{first, first + 1, first + 2}});
            triangles.push_back(MeshTriangle{{first, first + 2, first + 3}});
        }
        frame = MeshFrame{vertices.data(), (int)vertices.size(), triangles.data(), (int)triangles.size()};
    }
};

// The numbers of the triangles listed in indices (each triangle's first
// vertex number tells it, corners being unshared).
std::vector<int> Triangles(const Cube& cube, const std::vector<uint32_t>& indices)
{
    std::vector<int> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        for (int t = 0; t < (int)cube.triangles.size(); t++)
            if ((uint32_t)cube.triangles[t].index[0] == indices[i] && (uint32_t)cube.triangles[t].index[1] == indices[i + 1])
                out.push_back(t);
    return out;
}

}  // namespace

TEST(MeshFaces, KeepsFrontFacesAndTheBackFacesThatTouchThemInTheMeshsOrder)
{
    Cube cube;
    CMeshFaces faces(cube.frame);
    struct Case {
        Vec3 eye;
        std::vector<int> showing;
    } const cases[] = {
        // One face seen: its opposite face touches none of its corners.
        {{5.0f, 0.5f, 0.5f}, {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{0.5f, 0.5f, -5.0f}, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}},
        // A corner seen: every back face touches a front face.
        {{5.0f, 5.0f, 5.0f}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Seen edge on (the eye in the plane of +y and -z): kept.
        {{5.0f, 1.0f, 0.0f}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << " " << c.eye.y << " " << c.eye.z);
        EXPECT_EQ(Triangles(cube, faces.Showing(c.eye)), c.showing);
    }
}

// A triangle naming a vertex past the table is drawn as it is (the drawing
// would pass it on whole), and costs nothing else.
TEST(MeshFaces, ATriangleOutsideTheVertexTableIsKept)
{
    Cube cube;
    cube.triangles.push_back(MeshTriangle{{0, 1, 99}});
    cube.frame.triangles = cube.triangles.data();
    cube.frame.triangleCount = (int)cube.triangles.size();
    CMeshFaces faces(cube.frame);
    const std::vector<uint32_t>& showing = faces.Showing(Vec3{5.0f, 0.5f, 0.5f});
    ASSERT_EQ(showing.size(), 11u * 3u);
    EXPECT_EQ(showing.back(), 99u);
}
