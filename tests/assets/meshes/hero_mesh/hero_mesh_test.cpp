// The hero's key frames as generated at build time: counts, pose, the sway of
// the upper part, and a well-formed surface (winding, no degenerate triangles,
// no unused or duplicated vertices, texture coordinates in range).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "glimmaze/data/mesh.h"

namespace {

// Checks the hero's key frames as plain vertex and triangle tables, with frame 1 as the rest pose
// that frames 0 and 2 are measured against. The small vector helpers work in double on the float
// positions. MovedVertices gives the set of vertices that sway, which the sway and triangle table
// tests both build on, and PartOfVertex splits a surface into connected parts so that the winding
// can be judged part by part. The tests share nothing but the constant tables, so they can run in
// any order.
struct P {
    double x, y, z;
};
P Pos(const MeshVertex& v) { return {v.x, v.y, v.z}; }
P Sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P Cross(P a, P b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Exact comparison on purpose: a vertex counts as moved at the slightest difference, so vertices
// outside the swaying part must be copied unchanged from the rest pose.
bool SameVertex(const MeshVertex& a, const MeshVertex& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v && a.w == b.w;
}

// Vertices that differ between key frame `frame` and the rest pose.
std::set<int> MovedVertices(int frame) {
    std::set<int> moved;
    for (int i = 0; i < HERO_VERTEX_COUNT; ++i) {
        if (!SameVertex(g_heroFrames[frame].vertices[i], g_heroFrames[1].vertices[i])) moved.insert(i);
    }
    return moved;
}

// Connected parts of a frame's surface: a part number per vertex.
std::vector<int> PartOfVertex(const MeshFrame& f, int* partCount) {
    // A union-find forest: each vertex starts as its own root, and the triangles then join their
    // corners. Corners are joined by vertex number, not by position, so two vertices at one point
    // stay apart unless triangles link them.
    std::vector<int> parent(f.vertexCount);
    for (int i = 0; i < f.vertexCount; ++i) parent[i] = i;
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (int t = 0; t < f.triangleCount; ++t) {
        const int32_t* ix = f.triangles[t].index;
        // Both other corners are hung under the root of the first. If they already share that
        // root, it is set to itself and stays a root.
        parent[find(ix[1])] = find(ix[0]);
        parent[find(ix[2])] = find(ix[0]);
    }
    std::map<int, int> numbers;
    std::vector<int> part(f.vertexCount);
    for (int i = 0; i < f.vertexCount; ++i) {
        // Roots are numbered in the order they are met: the first gets 0, the next new one 1, and
        // a root seen before keeps its number because emplace leaves an existing entry alone.
        part[i] = numbers.emplace(find(i), static_cast<int>(numbers.size())).first->second;
    }
    *partCount = static_cast<int>(numbers.size());
    return part;
}

TEST(HeroMesh, EveryKeyFrameHasTheFullCountsAndValidIndices) {
    for (int f = 0; f < HERO_FRAME_COUNT; ++f) {
        const MeshFrame& frame = g_heroFrames[f];
        ASSERT_EQ(frame.vertexCount, 4562) << "frame " << f;
        ASSERT_EQ(frame.triangleCount, 8469) << "frame " << f;
        for (int t = 0; t < frame.triangleCount; ++t) {
            // Asserted rather than expected, since an index out of range makes the rest of this
            // table meaningless.
            for (int32_t i : frame.triangles[t].index) ASSERT_TRUE(i >= 0 && i < frame.vertexCount) << t;
        }
    }
}

TEST(HeroMesh, RestPoseSpansTheModelBox) {
    const MeshFrame& rest = g_heroFrames[1];
    // Starts inside out, so the first vertex replaces all six limits.
    P lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (int i = 0; i < rest.vertexCount; ++i) {
        P p = Pos(rest.vertices[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const struct {
        const char* what;
        double got, want;
    } cases[] = {
        {"x min (tail)", lo.x, -0.51}, {"x max (front)", hi.x, 0.30}, {"y min", lo.y, -0.37},
        {"y max", hi.y, 0.36},         {"z min (feet)", lo.z, -0.38}, {"z max (top)", hi.z, 0.59},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 0.01) << c.what;
}

TEST(HeroMesh, KeyFramesShareNumberingAndTextureCoordinates) {
    // Both side frames are held against frame 1, which makes all three agree. A vertex number
    // therefore means the same point of the picture in each frame, and a difference found by
    // MovedVertices is one of position.
    for (int f : {0, 2}) {
        for (int i = 0; i < HERO_VERTEX_COUNT; ++i) {
            const MeshVertex& a = g_heroFrames[f].vertices[i];
            const MeshVertex& b = g_heroFrames[1].vertices[i];
            ASSERT_TRUE(a.u == b.u && a.v == b.v && a.w == b.w) << "frame " << f << " vertex " << i;
        }
    }
}

TEST(HeroMesh, SideFramesSwayTheSameUpperPart) {
    std::set<int> moved = MovedVertices(0);
    ASSERT_EQ(moved.size(), 365u);
    EXPECT_EQ(MovedVertices(2), moved);
    for (int i : moved) EXPECT_GT(g_heroFrames[1].vertices[i].z, 0.22) << "vertex " << i;

    // maxShift is a narrow window, not just a ceiling: for frame 0 the largest shift must lie
    // above 0.24 and at most 0.2501. The means have opposite signs because the two frames lean to
    // opposite sides.
    const struct {
        int frame;
        double meanShiftY, maxShift, top;
    } cases[] = {{0, 0.12, 0.25, 0.65}, {2, -0.08, 0.21, 0.66}};
    for (const auto& c : cases) {
        double sum = 0.0, largest = 0.0, top = -1e9;
        for (int i : moved) {
            double dy = g_heroFrames[c.frame].vertices[i].y - g_heroFrames[1].vertices[i].y;
            // Summed with its sign, so a lean to the wrong side fails the mean; the largest shift
            // below uses the absolute value.
            sum += dy;
            largest = std::max(largest, std::fabs(dy));
        }
        // Taken over the whole model, not just the moved vertices, so it is the height of the
        // complete pose.
        for (int i = 0; i < HERO_VERTEX_COUNT; ++i) top = std::max<double>(top, g_heroFrames[c.frame].vertices[i].z);
        EXPECT_NEAR(sum / moved.size(), c.meanShiftY, 0.005) << "frame " << c.frame;
        EXPECT_LE(largest, c.maxShift + 1e-4) << "frame " << c.frame;
        EXPECT_GT(largest, c.maxShift - 0.01) << "frame " << c.frame;
        EXPECT_NEAR(top, c.top, 0.005) << "frame " << c.frame;
    }
}

TEST(HeroMesh, TriangleTablesDifferOnlyInAFewTrianglesOfTheUpperPart) {
    std::set<int> moved = MovedVertices(0);
    for (int f : {0, 2}) {
        std::set<int> before, after;
        int differing = 0;
        for (int t = 0; t < HERO_TRIANGLE_COUNT; ++t) {
            const int32_t* a = g_heroFrames[f].triangles[t].index;
            const int32_t* b = g_heroFrames[1].triangles[t].index;
            // Compares the corners in their stored order, so the same triangle started from
            // another corner counts as differing.
            if (std::equal(a, a + 3, b)) continue;
            ++differing;
            after.insert(a, a + 3);
            before.insert(b, b + 3);
        }
        EXPECT_GE(differing, 2) << "frame " << f;
        EXPECT_LE(differing, 10) << "frame " << f;
        // The changed triangles must cover the same vertices as before. Turning the diagonal of a
        // quad does this: 0,1,2 and 0,2,3 become 0,1,3 and 1,2,3, two differing triangles over the
        // same four vertices.
        EXPECT_EQ(after, before) << "frame " << f;
        for (int i : after) EXPECT_EQ(moved.count(i), 1u) << "frame " << f << " vertex " << i;
    }
}

TEST(HeroMesh, SurfaceIsWoundOutwardsWithoutDegenerateTriangles) {
    for (int f = 0; f < HERO_FRAME_COUNT; ++f) {
        const MeshFrame& frame = g_heroFrames[f];
        // Each directed edge once: neighbouring triangles agree on the winding.
        std::set<std::pair<int, int>> edges;
        for (int t = 0; t < frame.triangleCount; ++t) {
            const int32_t* ix = frame.triangles[t].index;
            P n = Cross(Sub(Pos(frame.vertices[ix[1]]), Pos(frame.vertices[ix[0]])),
                        Sub(Pos(frame.vertices[ix[2]]), Pos(frame.vertices[ix[0]])));
            // The length of the cross product is twice the triangle's area, so the limit applies
            // to the doubled area.
            ASSERT_GT(std::sqrt(Dot(n, n)), 1e-8) << "frame " << f << " triangle " << t;
            for (int k = 0; k < 3; ++k) {
                // Edges go by vertex number and nothing asks for the reverse edge, so open borders
                // and texture seams pass; two neighbours wound against each other would insert the
                // same directed edge twice and fail.
                ASSERT_TRUE(edges.insert({ix[k], ix[(k + 1) % 3]}).second)
                    << "frame " << f << " triangle " << t << " edge " << k;
            }
        }
        // And each part encloses a positive volume around its own centre.
        int parts = 0;
        std::vector<int> part = PartOfVertex(frame, &parts);
        std::vector<P> centre(parts, P{0, 0, 0});
        std::vector<int> size(parts, 0);
        for (int i = 0; i < frame.vertexCount; ++i) {
            P p = Pos(frame.vertices[i]);
            centre[part[i]] = {centre[part[i]].x + p.x, centre[part[i]].y + p.y, centre[part[i]].z + p.z};
            ++size[part[i]];
        }
        // No size is zero here, as a part number is given out only when a vertex needs it.
        for (int k = 0; k < parts; ++k) centre[k] = {centre[k].x / size[k], centre[k].y / size[k], centre[k].z / size[k]};
        std::vector<double> volume(parts, 0.0);
        for (int t = 0; t < frame.triangleCount; ++t) {
            const int32_t* ix = frame.triangles[t].index;
            P c = centre[part[ix[0]]];
            // Each term is six times the signed volume of the tetrahedron from the part's centre
            // to the triangle. Measuring from the part's own centre matters because a part may be
            // open, and its sum would then depend on the point chosen. The first corner's part
            // stands for the triangle, since PartOfVertex joined all three.
            volume[part[ix[0]]] += Dot(Sub(Pos(frame.vertices[ix[0]]), c),
                                       Cross(Sub(Pos(frame.vertices[ix[1]]), c), Sub(Pos(frame.vertices[ix[2]]), c)));
        }
        EXPECT_GE(parts, 10) << "frame " << f;  // body, eyes, smile, limbs, tail, tuft
        for (int k = 0; k < parts; ++k) EXPECT_GT(volume[k], 0.0) << "frame " << f << " part " << k;
    }
}

TEST(HeroMesh, EveryVertexIsUsedOnceAndTextureCoordinatesAreInRange) {
    for (int f = 0; f < HERO_FRAME_COUNT; ++f) {
        const MeshFrame& frame = g_heroFrames[f];
        std::vector<bool> used(frame.vertexCount, false);
        for (int t = 0; t < frame.triangleCount; ++t) {
            for (int32_t i : frame.triangles[t].index) used[i] = true;
        }
        // The key leaves out w: two vertices may share a position if u or v differs, as along a
        // texture seam, but a difference in w alone still counts as a repeat.
        std::set<std::tuple<float, float, float, float, float>> seen;
        for (int i = 0; i < frame.vertexCount; ++i) {
            const MeshVertex& v = frame.vertices[i];
            EXPECT_TRUE(used[i]) << "frame " << f << " vertex " << i << " unused";
            EXPECT_TRUE(seen.insert({v.x, v.y, v.z, v.u, v.v}).second) << "frame " << f << " vertex " << i << " repeated";
            for (float c : {v.u, v.v, v.w}) {
                EXPECT_TRUE(c >= 0.0005f && c <= 0.9995f) << "frame " << f << " vertex " << i << " coordinate " << c;
            }
        }
    }
}

}  // namespace
