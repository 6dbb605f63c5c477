#pragma once
// The triangles of a closed mesh that can show from an eye point: every
// front face, and every back face that touches a front face at a corner.
//
// Made for the hero, every part of which is a closed surface wound
// counter-clockwise seen from outside (a tube's open base lies inside the
// body), with the eye always outside them all: the first surface any ray from
// the eye meets is a front face. A back face can still win a pixel on an
// outline, where it meets a front face, by the rasterizer's rule for pixels
// on an edge or by rounding; every such back face touches a front face at a
// corner, so it is kept. The rest, about two fifths of the triangles, lie
// behind front faces of their own part by far more than the depth buffer's
// resolution and are left out: the same picture, for fewer triangles to set
// up.
#include <cstdint>
#include <vector>

#include "glimmaze/data/mesh.h"
#include "glimmaze/render/math3d.h"

class CMeshFaces {
public:
    // Prepares for frame (its corners told apart by position, not by index:
    // a texture seam splits a corner into vertices of the same position).
    explicit CMeshFaces(const MeshFrame& frame);
    // The vertex indices, three per triangle in the frame's order, of the
    // triangles that can show from eye (in the mesh's own coordinates).
    const std::vector<uint32_t>& Showing(const Vec3& eye);

private:
    const MeshFrame& m_frame;
    std::vector<int> m_corner;       // per vertex: the number of its position
    std::vector<Vec3> m_normal;      // per triangle: its outward normal, not unit
    std::vector<uint8_t> m_touched;  // per position: a front face has a corner there
    std::vector<uint8_t> m_front;    // per triangle
    std::vector<uint32_t> m_indices;
};
