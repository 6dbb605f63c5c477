// Writes apple_mesh.cpp: the four pieces of the apple drawn on apple cells and
// in eaten-apple bursts (body, two leaves, stalk), as constant tables.
//
// Usage: apple_mesh_gen <output.cpp>
//
// Every vertex is six floats: the position, then a unit normal (the normal is
// not drawn; it is there for anyone who wants to shade the apple). Units are
// world units around the apple's centre, z up. Closed pieces (body, stalk) are
// wound counter-clockwise seen from outside; the leaves are open sheets wound
// counter-clockwise seen from above. The output is the same bytes on every run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gen_vec3.h"

namespace {

const double PI = 3.14159265358979323846;

struct Piece {
    std::vector<V3> points;
    std::vector<int> indices;  // three per triangle

    int Add(V3 p) {
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

// Closes a surface of revolution-like shape: `top` pole, rings from top to
// bottom (each listed counter-clockwise seen from the top end), `bottom` pole.
// Every ring must hold the same number of vertices.
void StitchClosed(Piece& piece, int top, const std::vector<std::vector<int>>& rings, int bottom) {
    const size_t n = rings.front().size();
    for (size_t j = 0; j < n; ++j)
        piece.Triangle(top, rings.front()[j], rings.front()[(j + 1) % n]);
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const std::vector<int>& up = rings[r];
        const std::vector<int>& lo = rings[r + 1];
        for (size_t j = 0; j < n; ++j) {
            size_t k = (j + 1) % n;
            // Split each quad along its shorter diagonal (twisted rings).
            V3 d1 = piece.points[up[j]] - piece.points[lo[k]];
            V3 d2 = piece.points[up[k]] - piece.points[lo[j]];
            if (Dot(d1, d1) <= Dot(d2, d2)) {
                piece.Triangle(up[j], lo[j], lo[k]);
                piece.Triangle(up[j], lo[k], up[k]);
            } else {
                piece.Triangle(up[j], lo[j], up[k]);
                piece.Triangle(up[k], lo[j], lo[k]);
            }
        }
    }
    for (size_t j = 0; j < n; ++j)
        piece.Triangle(bottom, rings.back()[(j + 1) % n], rings.back()[j]);
}

// Maps the piece's bounding box onto [lo, hi] axis by axis, so that the
// extents come out exactly as wanted while the designed shape is kept.
void FitBox(Piece& piece, V3 lo, V3 hi) {
    V3 bmin = piece.points[0], bmax = piece.points[0];
    for (const V3& p : piece.points) {
        bmin = {std::fmin(bmin.x, p.x), std::fmin(bmin.y, p.y), std::fmin(bmin.z, p.z)};
        bmax = {std::fmax(bmax.x, p.x), std::fmax(bmax.y, p.y), std::fmax(bmax.z, p.z)};
    }
    for (V3& p : piece.points) {
        p.x = lo.x + (p.x - bmin.x) * (hi.x - lo.x) / (bmax.x - bmin.x);
        p.y = lo.y + (p.y - bmin.y) * (hi.y - lo.y) / (bmax.y - bmin.y);
        p.z = lo.z + (p.z - bmin.z) * (hi.z - lo.z) / (bmax.z - bmin.z);
    }
}

// The body: an eight-sided apple with a dimple at the stalk and a shallower
// one underneath. Five rings of eight plus two poles: 42 vertices, 80 triangles.
// The widest ring lies on the axes, so the extents are those of the ellipse.
Piece MakeBody() {
    const double RADIUS_X = 0.0916, RADIUS_Y = 0.0963;
    // (radius as a fraction of the widest ring, height)
    const double PROFILE[5][2] = {
        {0.46, 0.0819}, {0.88, 0.0590}, {1.00, 0.0100}, {0.84, -0.0480}, {0.44, -0.0819},
    };
    const double TWIST[5] = {0.0, 0.5, 0.0, 0.5, 0.0};  // in eighths of a turn
    Piece body;
    int top = body.Add({0, 0, 0.0560});
    std::vector<std::vector<int>> rings;
    for (int r = 0; r < 5; ++r) {
        std::vector<int> ring;
        for (int j = 0; j < 8; ++j) {
            double a = (j + TWIST[r]) * PI / 4.0;
            double s = PROFILE[r][0];
            ring.push_back(body.Add({s * RADIUS_X * std::cos(a), s * RADIUS_Y * std::sin(a), PROFILE[r][1]}));
        }
        rings.push_back(ring);
    }
    int bottom = body.Add({0, 0, -0.0720});
    StitchClosed(body, top, rings, bottom);
    return body;
}

struct LeafShape {
    double heading;  // direction from base to tip, radians about z
    double length, width;
    double rise;     // height gained from base to tip along the midrib
    double curl;     // upward bow of the midrib at mid-length
    double fold;     // how far the edges hang below the midrib per unit of half-width
};

// A leaf: a flat-ish sheet of 15 vertices and 16 triangles. Five midrib points
// (base, three inner, tip) and five points on each edge; each half is zipped
// between the midrib and its edge. Wound counter-clockwise seen from above.
Piece MakeLeaf(const LeafShape& shape, V3 lo, V3 hi) {
    Piece leaf;
    V3 along = {std::cos(shape.heading), std::sin(shape.heading), 0};
    V3 side = {-along.y, along.x, 0};
    auto at = [&](double s, double w) {
        double z = shape.rise * s + shape.curl * std::sin(PI * s) - shape.fold * std::fabs(w);
        return along * (s * shape.length) + side * w + V3{0, 0, z};
    };
    auto halfWidth = [&](double s) {
        return 0.5 * shape.width * std::pow(std::sin(PI * std::pow(s, 0.85)), 0.9);
    };
    std::vector<int> rib;
    for (int i = 0; i <= 4; ++i)
        rib.push_back(leaf.Add(at(i / 4.0, 0)));
    for (int sign = 1; sign >= -1; sign -= 2) {
        std::vector<int> edge;
        std::vector<double> edgeS;
        for (int i = 1; i <= 5; ++i) {
            double s = i / 6.0;
            edge.push_back(leaf.Add(at(s, sign * halfWidth(s))));
            edgeS.push_back(s);
        }
        // Zip the inner midrib points 1..3 against the edge points.
        leaf.Triangle(rib[0], edge[0], rib[1]);
        size_t i = 1, k = 0;
        while (i < 3 || k < 4) {
            bool advanceRib = k == 4 || (i < 3 && (i + 1) / 4.0 <= edgeS[k + 1]);
            if (advanceRib) {
                leaf.Triangle(rib[i], edge[k], rib[i + 1]);
                ++i;
            } else {
                leaf.Triangle(rib[i], edge[k], edge[k + 1]);
                ++k;
            }
        }
        leaf.Triangle(rib[3], edge[4], rib[4]);
    }
    FitBox(leaf, lo, hi);
    // Turn every triangle so that its upper side is the counter-clockwise one.
    for (size_t t = 0; t < leaf.indices.size(); t += 3) {
        V3 a = leaf.points[leaf.indices[t]], b = leaf.points[leaf.indices[t + 1]],
           c = leaf.points[leaf.indices[t + 2]];
        if (Cross(b - a, c - a).z < 0)
            std::swap(leaf.indices[t + 1], leaf.indices[t + 2]);
    }
    return leaf;
}

// The stalk: a thin tube bending away from the apple's top, seven rings of
// seven around a curved centre line plus a centre on each end cap.
Piece MakeStalk() {
    const V3 p0 = {0.000, 0.000, 0.000}, p1 = {0.001, 0.010, 0.055}, p2 = {-0.016, 0.037, 0.086};
    const int RINGS = 7, SIDES = 7;
    Piece stalk;
    auto centre = [&](double t) { return p0 * ((1 - t) * (1 - t)) + p1 * (2 * t * (1 - t)) + p2 * (t * t); };
    auto tangent = [&](double t) { return Normalized((p1 - p0) * (2 * (1 - t)) + (p2 - p1) * (2 * t)); };
    int top = stalk.Add(centre(1.0) + tangent(1.0) * 0.0015);
    std::vector<std::vector<int>> rings;
    for (int r = RINGS - 1; r >= 0; --r) {
        double t = r / double(RINGS - 1);
        V3 tan = tangent(t);
        V3 n = Normalized(Cross({0, 1, 0}, tan));
        V3 b = Cross(tan, n);
        double radius = 0.0052 - 0.0012 * t;
        std::vector<int> ring;
        for (int j = 0; j < SIDES; ++j) {
            double a = 2 * PI * j / SIDES;
            ring.push_back(stalk.Add(centre(t) + (n * std::cos(a) + b * std::sin(a)) * radius));
        }
        rings.push_back(ring);
    }
    int bottom = stalk.Add(centre(0.0) - tangent(0.0) * 0.0015);
    StitchClosed(stalk, top, rings, bottom);
    FitBox(stalk, {-0.0245, -0.0062, 0.0649}, {0.0076, 0.0453, 0.1547});
    return stalk;
}

// Area-weighted vertex normals; a leaf's normals point to its upper side.
std::vector<V3> Normals(const Piece& piece) {
    std::vector<V3> normals(piece.points.size(), V3{0, 0, 0});
    for (size_t t = 0; t < piece.indices.size(); t += 3) {
        const int* idx = &piece.indices[t];
        V3 n = Cross(piece.points[idx[1]] - piece.points[idx[0]], piece.points[idx[2]] - piece.points[idx[0]]);
        for (int k = 0; k < 3; ++k)
            normals[idx[k]] = normals[idx[k]] + n;
    }
    for (V3& n : normals)
        n = Normalized(n);
    return normals;
}

double Clean(double v) {
    double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;  // no "-0.000000"
}

void WritePiece(FILE* out, const char* name, const Piece& piece, const char* vertexCount,
                const char* indexCount) {
    std::vector<V3> normals = Normals(piece);
    std::fprintf(out, "static const float %sVertices[] = {\n", name);
    for (size_t i = 0; i < piece.points.size(); ++i) {
        const V3& p = piece.points[i];
        const V3& n = normals[i];
        std::fprintf(out, "    %.6ff, %.6ff, %.6ff, %.6ff, %.6ff, %.6ff,\n", Clean(p.x), Clean(p.y), Clean(p.z),
                     Clean(n.x), Clean(n.y), Clean(n.z));
    }
    std::fprintf(out, "};\nstatic const uint32_t %sIndices[] = {\n", name);
    for (size_t t = 0; t < piece.indices.size(); t += 3)
        std::fprintf(out, "    %d, %d, %d,\n", piece.indices[t], piece.indices[t + 1], piece.indices[t + 2]);
    std::fprintf(out, "};\n");
    std::fprintf(out, "static_assert(sizeof(%sVertices) / sizeof(float) == 6 * %s, \"%s vertex count\");\n", name,
                 vertexCount, name);
    std::fprintf(out, "static_assert(sizeof(%sIndices) / sizeof(uint32_t) == %s, \"%s index count\");\n\n", name,
                 indexCount, name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    Piece body = MakeBody();
    Piece firstLeaf = MakeLeaf({0.35, 0.085, 0.040, 0.020, 0.006, 0.10}, {0.0044, -0.0221, 0.0826},
                               {0.0895, 0.0404, 0.1123});
    Piece secondLeaf = MakeLeaf({PI + 0.45, 0.085, 0.040, 0.036, 0.008, 0.10}, {-0.0883, -0.0353, 0.0759},
                                {-0.0036, 0.0342, 0.1241});
    Piece stalk = MakeStalk();

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by apple_mesh_gen. Do not edit.\n");
    std::fprintf(out, "#include \"glimmaze/data/mesh.h\"\n\n");
    WritePiece(out, "kAppleBody", body, "APPLE_BODY_VERTICES", "APPLE_BODY_INDICES");
    WritePiece(out, "kAppleFirstLeaf", firstLeaf, "APPLE_LEAF_VERTICES", "APPLE_LEAF_INDICES");
    WritePiece(out, "kAppleSecondLeaf", secondLeaf, "APPLE_LEAF_VERTICES", "APPLE_LEAF_INDICES");
    WritePiece(out, "kAppleStalk", stalk, "APPLE_STALK_VERTICES", "APPLE_STALK_INDICES");
    std::fprintf(out,
                 "const AppleMesh APPLE_MESH = {\n"
                 "    {kAppleBodyVertices, APPLE_BODY_VERTICES, kAppleBodyIndices, APPLE_BODY_INDICES},\n"
                 "    {kAppleFirstLeafVertices, APPLE_LEAF_VERTICES, kAppleFirstLeafIndices, APPLE_LEAF_INDICES},\n"
                 "    {kAppleSecondLeafVertices, APPLE_LEAF_VERTICES, kAppleSecondLeafIndices, APPLE_LEAF_INDICES},\n"
                 "    {kAppleStalkVertices, APPLE_STALK_VERTICES, kAppleStalkIndices, APPLE_STALK_INDICES},\n"
                 "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
