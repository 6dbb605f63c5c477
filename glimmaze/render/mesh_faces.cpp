/*
 * Chooses which triangles of a mesh to draw for an eye point. The constructor does the work that
 * does not depend on the eye, numbering distinct positions and taking normals; Showing then marks
 * front faces and their corners, and collects those faces with the back faces touching a marked
 * corner.
 */
#include "glimmaze/render/mesh_faces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

Vec3 Corner(const MeshFrame& frame, int32_t index)
{
    const MeshVertex& v = frame.vertices[index];
    return Vec3{v.x, v.y, v.z};
}

bool Valid(const MeshFrame& frame, const MeshTriangle& t)
{
    return std::all_of(t.index, t.index + 3, [&](int32_t i) { return i >= 0 && i < frame.vertexCount; });
}

}  // namespace

// Only a reference to frame is kept, so it must outlive this object, with its vertices and
// triangles unchanged.
CMeshFaces::CMeshFaces(const MeshFrame& frame) : m_frame(frame)
{
    std::map<std::tuple<float, float, float>, int> numbers;
    m_corner.resize(frame.vertexCount > 0 ? frame.vertexCount : 0);
    for (int i = 0; i < frame.vertexCount; i++) {
        const MeshVertex& v = frame.vertices[i];
        // emplace leaves an existing position alone and returns its number: positions A, B, A
        // become 0, 1, 0.
        m_corner[i] = numbers.emplace(std::make_tuple(v.x, v.y, v.z), (int)numbers.size()).first->second;
    }
    m_touched.assign(numbers.size(), 0);
    m_normal.resize(frame.triangleCount > 0 ? frame.triangleCount : 0);
    m_front.resize(m_normal.size());
    for (int t = 0; t < frame.triangleCount; t++) {
        const MeshTriangle& tri = frame.triangles[t];
        if (!Valid(frame, tri)) {
            m_normal[t] = Vec3{0.0f, 0.0f, 0.0f};
            continue;
        }
        Vec3 e1, e2;
        Vec3Sub(e1, Corner(frame, tri.index[1]), Corner(frame, tri.index[0]));
        Vec3Sub(e2, Corner(frame, tri.index[2]), Corner(frame, tri.index[0]));
        Vec3Cross(m_normal[t], e1, e2);
    }
}

const std::vector<uint32_t>& CMeshFaces::Showing(const Vec3& eye)
{
    const int count = (int)m_normal.size();
    std::fill(m_touched.begin(), m_touched.end(), 0);
    for (int t = 0; t < count; t++) {
        const MeshTriangle& tri = m_frame.triangles[t];
        if (!Valid(m_frame, tri)) {
            m_front[t] = 1;  // nothing to tell: drawn as it is
            continue;
        }
        Vec3 toEye;
        Vec3Sub(toEye, eye, Corner(m_frame, tri.index[0]));
        // Faces seen nearly edge on count as front faces, whatever the
        // rounding: keeping one too many costs nothing.
        const double facing = Vec3Dot(m_normal[t], toEye);
        const double scale = Vec3Length(m_normal[t]) * Vec3Length(toEye);
        // Allows about 0.006 degrees past edge on. A triangle without area gives 0 > 0, false, and
        // stays only by its corners.
        m_front[t] = facing > -1e-4 * scale;
        if (m_front[t])
            for (int32_t i : tri.index)
                m_touched[m_corner[i]] = 1;
    }
    // A second pass, because a front face later in the order can mark a corner of an earlier back
    // face.
    m_indices.clear();
    for (int t = 0; t < count; t++) {
        const MeshTriangle& tri = m_frame.triangles[t];
        // The || also keeps an invalid triangle's indices from reaching m_corner.
        const bool shows = m_front[t] ||  // an invalid triangle counts as a front face
                           std::any_of(tri.index, tri.index + 3, [&](int32_t i) { return m_touched[m_corner[i]] != 0; });
        if (shows)
            m_indices.insert(m_indices.end(), tri.index, tri.index + 3);
    }
    // The next call overwrites this list.
    return m_indices;
}
