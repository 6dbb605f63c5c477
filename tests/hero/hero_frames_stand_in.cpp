// TEMPORARY: a tiny three-frame model until the generated hero lands.
#include "glimmaze/data/mesh.h"

namespace {
#define V(x, y, z) MeshVertex{x, y, z, 0.5f, 0.5f, 0.5f}
// Four points in a ring at z 0.1, then a top and a bottom point. The three poses differ only in
// the top one, at index 4, so they can share one triangle list.
const MeshVertex kRest[] = {V(0.3f, 0, 0.1f), V(0, 0.3f, 0.1f), V(-0.3f, 0, 0.1f), V(0, -0.3f, 0.1f), V(0, 0, 0.5f), V(0, 0, -0.3f)};
const MeshVertex kLeft[] = {V(0.3f, 0, 0.1f), V(0, 0.3f, 0.1f), V(-0.3f, 0, 0.1f), V(0, -0.3f, 0.1f), V(0, 0.15f, 0.55f), V(0, 0, -0.3f)};
const MeshVertex kRight[] = {V(0.3f, 0, 0.1f), V(0, 0.3f, 0.1f), V(-0.3f, 0, 0.1f), V(0, -0.3f, 0.1f), V(0, -0.12f, 0.56f), V(0, 0, -0.3f)};
// The lower four name their ring points in reverse, which keeps the winding outward.
const MeshTriangle kTriangles[] = {{{0, 1, 4}}, {{1, 2, 4}}, {{2, 3, 4}}, {{3, 0, 4}},
                                   {{1, 0, 5}}, {{2, 1, 5}}, {{3, 2, 5}}, {{0, 3, 5}}};
}  // namespace

// Being weak, this gives way at link time to an ordinary definition of the same name.
__attribute__((weak)) extern const MeshFrame g_heroFrames[HERO_FRAME_COUNT] = {
    {kLeft, 6, kTriangles, 8}, {kRest, 6, kTriangles, 8}, {kRight, 6, kTriangles, 8}};
