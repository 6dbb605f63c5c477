#pragma once
// The board's fixed geometry, built once per layout: the faces of the wall
// blocks and the floor tiles as vertex arrays. Only the drifting texture
// coordinates change from frame to frame; they are recomputed exactly as the
// straightforward drawing computes them, so both give the same texels.
//
// Every face is kept, even the sides two blocks share, which can never be
// seen: where such a side meets a seen face at a pixel, rounding may let it
// win the depth test, and it must go on winning there (leaving out the
// earlier of two coinciding sides changed such pixels by up to 8 levels).
// A wall's sides and its top are drawn in calls of their own, each face's
// corners in the straightforward drawing's order: how a call's quads are cut
// into triangles, and so their depths, can depend on the call.
//
// The walls come in the reverse of the straightforward drawing's order, face
// by face: the last wall first, its top before its sides, its sides last to
// first. Drawn so with the depth test's tie rule flipped (less where the
// straightforward drawing has less-or-equal), the same wall fragment wins
// every depth test between walls, ties included, so the walls' picture is
// the same to the bit (only a tie with something drawn before the walls, a
// flying piece of an eaten apple cutting a wall at a pixel, now goes to the
// piece); and a top now hides its own block's far sides, and a nearer block
// the blocks behind it when the camera looks down the rows towards the
// first, so far fewer hidden fragments are textured.
#include <GL/gl.h>

#include <vector>

#include "glimmaze/render/math3d.h"

class CBoardGeometry {
public:
    // Builds the arrays when the pattern of walls and floor tiles in cells
    // (BOARD_CELLS codes) differs from the one they were built for. Apples
    // eaten do not count: their cells keep their floor tile.
    void Update(const unsigned char* cells);
    // Recomputes the drifting texture coordinates for drift w (the board's
    // spin x 0.001).
    void SetDrift(double w);

    // Binds the arrays (vertex and texture-coordinate arrays); Unbind turns
    // the texture-coordinate array off again.
    void Bind() const;
    void Unbind() const;

    int WallCount() const { return (int)m_walls.size(); }
    // The block of wall number i (in the drawing's order), from its lowest
    // to its highest corner.
    void WallBox(int i, Vec3* lo, Vec3* hi) const;
    // The cell (row, column) of wall number i.
    void WallCell(int i, int* r, int* c) const
    {
        *r = m_walls[i].r;
        *c = m_walls[i].c;
    }
    // The top, then the wood sides (last to first), of wall number i in the
    // drawing's order: number 0 is the last wall in row-major order (a face
    // drawn in another batching may be cut into triangles another way and
    // get other depths).
    void DrawWallTop(int i) const;
    void DrawWallSides(int i) const;
    // Every floor tile, one call each as in the straightforward drawing (one
    // call for all of them cut the quads another way: texels off by a level).
    void DrawFloor() const;

private:
    // A texture coordinate base + step x w, formed in double like the
    // straightforward drawing's.
    struct Drifting {
        signed char sBase, sStep, tBase, tStep;
    };
    struct WallRange {
        int r, c;                    // its cell
        int topFirst;                // vertices
        int sidesFirst, sidesCount;
    };
    void AddQuad(const float corners[4][3], const Drifting coords[4]);
    void AddWall(int r, int c);
    void AddFloorTile(int r, int c);

    std::vector<unsigned char> m_pattern;  // per cell: 0 wall, 1 floor, 2 nothing
    std::vector<float> m_positions;        // 3 per vertex
    std::vector<Drifting> m_drifting;      // 1 per vertex
    std::vector<float> m_texCoords;        // 2 per vertex, for the current drift
    std::vector<WallRange> m_walls;
    int m_floorFirst = 0, m_floorCount = 0;
};
