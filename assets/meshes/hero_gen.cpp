// hero_gen: writes the hero's three key frames as C++ constant tables.
//
//   hero_gen <output.cpp>
//
// The hero is a round, friendly blob facing +x with +z up: a pear-shaped body,
// two big eyes with pupils and glints, a smile, little arms, two feet, a curly
// tail at the back and a three-strand tuft on top. Every part is a parametric
// surface on a ring-by-row grid with its own rectangle of the texture atlas;
// the texture seam column and the pole vertices are split by texture
// coordinate, as any unwrap does. Key frame 1 is the rest pose; key frames 0
// and 2 bend the upper part (the head above the eyes, and the tuft) to +y and -y.
//
// The output depends on nothing but this file: same bytes on every build.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gen_vec3.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kVertexCount = 4562;
constexpr int kTriangleCount = 8469;
constexpr int kMovedCount = 365;

// Stops the generator with a message when a property of the model fails.
void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "hero_gen: %s does not hold\n", what);
        std::exit(1);
    }
}

// ---------------------------------------------------------------- vectors

using Vec = V3;

// Returns a unit vector; the input must not be zero.
Vec Unit(Vec a) {
    double len = std::sqrt(Dot(a, a));
    Require(len > 0.0, "a non-zero vector");
    return a * (1.0 / len);
}

// Cubic Bezier through p0 .. p3 and its derivative.
struct Bezier {
    Vec p0, p1, p2, p3;
    Vec At(double t) const {
        double s = 1.0 - t;
        return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
    }
    Vec Tangent(double t) const {
        double s = 1.0 - t;
        return (p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t);
    }
};

// ---------------------------------------------------------------- mesh

struct Vertex {
    Vec p;
    double u, v;
};
struct Tri {
    int i[3];
};
// Four vertex indices in winding order; split along q0-q2 when built.
struct Quad {
    int q[4];
    int firstTri;  // the quad's two triangles are firstTri and firstTri + 1
};

struct Mesh {
    std::vector<Vertex> verts;
    std::vector<Tri> tris;
};

// A rectangle of the texture atlas, inside 0.0005 .. 0.9995.
struct UvRect {
    double u0, v0, u1, v1;
};

enum class End { Pole, Open };

// A surface on a grid of `segments` around by `rows` along. The function maps
// (s around in [0, 1], t along in [0, 1]) to a point; at a pole end it must
// return the same point for every s. Ring rows have segments + 1 vertices (the
// seam column twice, told apart by u); pole rows have one vertex per segment.
struct Surface {
    std::function<Vec(double s, double t)> at;
    int segments;
    int rows;  // bands of triangles along t
    End start, end;
    UvRect uv;
    bool splitPoles = true;  // one pole vertex per segment, or a single one
};

struct Part {
    int firstVertex, vertexCount;
    int firstTri, triCount;
    std::vector<Quad> quads;  // row-major: band * segments + segment
    int segments;
};

bool IsPoleRow(const Surface& s, int row) {
    return (row == 0 && s.start == End::Pole) || (row == s.rows && s.end == End::Pole);
}

// Adds the surface and winds its triangles so that the volume they enclose
// around the part's centre is positive (counter-clockwise seen from outside).
Part AddSurface(Mesh& mesh, const Surface& s) {
    Part part{};
    part.firstVertex = static_cast<int>(mesh.verts.size());
    part.firstTri = static_cast<int>(mesh.tris.size());
    part.segments = s.segments;
    std::vector<int> rowStart;
    for (int r = 0; r <= s.rows; ++r) {
        rowStart.push_back(static_cast<int>(mesh.verts.size()));
        double t = static_cast<double>(r) / s.rows;
        double v = s.uv.v0 + t * (s.uv.v1 - s.uv.v0);
        if (IsPoleRow(s, r) && !s.splitPoles) {
            mesh.verts.push_back({s.at(0.0, t), 0.5 * (s.uv.u0 + s.uv.u1), v});
        } else if (IsPoleRow(s, r)) {
            Vec p = s.at(0.0, t);
            for (int c = 0; c < s.segments; ++c) {
                double a = (c + 0.5) / s.segments;
                mesh.verts.push_back({p, s.uv.u0 + a * (s.uv.u1 - s.uv.u0), v});
            }
        } else {
            for (int c = 0; c <= s.segments; ++c) {
                double a = static_cast<double>(c) / s.segments;
                Vec p = s.at(c == s.segments ? 0.0 : a, t);  // the seam closes exactly
                mesh.verts.push_back({p, s.uv.u0 + a * (s.uv.u1 - s.uv.u0), v});
            }
        }
    }
    for (int r = 0; r < s.rows; ++r) {
        int a = rowStart[r], b = rowStart[r + 1];
        int pa = s.splitPoles ? 1 : 0;  // step along a pole row
        for (int c = 0; c < s.segments; ++c) {
            if (IsPoleRow(s, r)) {
                mesh.tris.push_back({{a + pa * c, b + c + 1, b + c}});
                part.quads.push_back({{-1, -1, -1, -1}, -1});
            } else if (IsPoleRow(s, r + 1)) {
                mesh.tris.push_back({{a + c, a + c + 1, b + pa * c}});
                part.quads.push_back({{-1, -1, -1, -1}, -1});
            } else {
                int first = static_cast<int>(mesh.tris.size());
                mesh.tris.push_back({{a + c, a + c + 1, b + c + 1}});
                mesh.tris.push_back({{a + c, b + c + 1, b + c}});
                part.quads.push_back({{a + c, a + c + 1, b + c + 1, b + c}, first});
            }
        }
    }
    part.vertexCount = static_cast<int>(mesh.verts.size()) - part.firstVertex;
    part.triCount = static_cast<int>(mesh.tris.size()) - part.firstTri;

    Vec centre{0, 0, 0};
    for (int k = 0; k < part.vertexCount; ++k) centre = centre + mesh.verts[part.firstVertex + k].p;
    centre = centre * (1.0 / part.vertexCount);
    double volume = 0.0;
    for (int k = 0; k < part.triCount; ++k) {
        const Tri& t = mesh.tris[part.firstTri + k];
        volume += Dot(mesh.verts[t.i[0]].p - centre,
                      Cross(mesh.verts[t.i[1]].p - centre, mesh.verts[t.i[2]].p - centre));
    }
    Require(volume != 0.0, "a part with volume");
    if (volume < 0.0) {
        for (int k = 0; k < part.triCount; ++k) std::swap(mesh.tris[part.firstTri + k].i[1], mesh.tris[part.firstTri + k].i[2]);
        for (Quad& q : part.quads) std::swap(q.q[1], q.q[3]);
    }
    return part;
}

// ---------------------------------------------------------------- shapes

// Grid sizes, tuned so that the whole hero has exactly the required counts.
struct Grid {
    int segments, rows;
    bool splitPoles;  // one pole vertex per segment, or a single one
};
const Grid kBodyGrid{28, 20, true};
const Grid kEyeGrid{30, 18, false};
const Grid kPupilGrid{22, 12, false};
const Grid kGlintGrid{8, 5, false};
const Grid kFootGrid{30, 18, false};
const Grid kSmileGrid{10, 28, false};
const Grid kArmGrid{15, 14, false};
const Grid kTailGrid{16, 20, false};
const Grid kTuftGrid[3] = {{7, 8, false}, {5, 8, false}, {5, 8, false}};

// An ellipsoid around `centre` with radii along the orthonormal axes e1, e2
// and the polar axis e3; t runs from the +e3 pole to the -e3 pole, s around
// from +e1 towards +e2.
Surface Ellipsoid(Vec centre, Vec e1, Vec e2, Vec e3, Vec radii, const Grid& g, UvRect uv) {
    auto at = [=](double s, double t) {
        double th = kPi * t, ph = 2.0 * kPi * s;
        double st = (t <= 0.0 || t >= 1.0) ? 0.0 : std::sin(th);
        double ct = t <= 0.0 ? 1.0 : t >= 1.0 ? -1.0 : std::cos(th);
        return centre + e1 * (radii.x * st * std::cos(ph)) + e2 * (radii.y * st * std::sin(ph)) +
               e3 * (radii.z * ct);
    };
    return {at, g.segments, g.rows, End::Pole, End::Pole, uv, g.splitPoles};
}

// A tube around a Bezier spine with radius radius(t); t = 0 is an open ring
// (or a pole where radius(0) is 0), t = 1 the tip, where radius(1) must be 0.
// `up` is any direction never parallel to the spine.
Surface Tube(Bezier spine, std::function<double(double)> radius, Vec up, const Grid& g, End start,
             UvRect uv) {
    auto at = [=](double s, double t) {
        Vec c = spine.At(t);
        double r = radius(t);
        if (r == 0.0) return c;
        Vec tangent = Unit(spine.Tangent(t));
        Vec n = Unit(Cross(up, tangent));
        Vec b = Cross(tangent, n);
        double ph = 2.0 * kPi * s;
        return c + n * (r * std::cos(ph)) + b * (r * std::sin(ph));
    };
    return {at, g.segments, g.rows, start, End::Pole, uv, g.splitPoles};
}

// Radius profile of a tapering strand with a rounded tip: r0 at the base,
// r1 where the tip's rounding starts at t = tipStart, 0 at t = 1.
std::function<double(double)> Taper(double r0, double r1, double tipStart) {
    return [=](double t) {
        if (t >= 1.0) return 0.0;
        if (t <= tipStart) return r0 + (r1 - r0) * (t / tipStart);
        double k = (t - tipStart) / (1.0 - tipStart);
        return r1 * std::sqrt(1.0 - k * k);
    };
}

// ---------------------------------------------------------------- the hero

// Body: a pear-shaped ellipsoid, a little wider low down, flattened below.
const Vec kBodyCentre{-0.045, 0.0, 0.07};
constexpr double kBodyRadiusXY = 0.300;
constexpr double kBodyRadiusZ = 0.43;

// Radius of the body's horizontal section at cos(polar angle) ct.
double BodyRadiusAt(double ct) {
    double st2 = std::max(0.0, 1.0 - ct * ct);
    return kBodyRadiusXY * std::sqrt(st2) * (1.0 - 0.07 * ct);
}

Vec BodyPoint(double s, double t) {
    double th = kPi * t, ph = 2.0 * kPi * s;
    double ct = t <= 0.0 ? 1.0 : t >= 1.0 ? -1.0 : std::cos(th);
    double rho = (t <= 0.0 || t >= 1.0) ? 0.0 : BodyRadiusAt(ct);
    // The lower half is 0.88 as deep as the upper, through a curve without a
    // crease at the equator (a crease shows as a hard rim in the reflection).
    double z = kBodyCentre.z + kBodyRadiusZ * (0.94 * ct + 0.06 * ct * ct);
    // s = 0 is the front (+x), where the seam hides behind the face: the
    // camera follows the hero and sees its back, where a seam shows in the
    // reflection (the game's normals do not cross the split column).
    return {kBodyCentre.x + rho * std::cos(ph), rho * std::sin(ph), z};
}

// The body's surface at azimuth `az` (0 straight ahead, +y to the left) and
// polar angle `polar` from the top, and a direction out of it there.
Vec BodySurface(double az, double polar) { return BodyPoint(az / (2.0 * kPi), polar / kPi); }
Vec BodyOutward(double az, double polar) {
    return Unit(BodySurface(az, polar) - Vec{kBodyCentre.x, 0.0, kBodyCentre.z - 0.02});
}

// The atlas: a 5 x 5 grid of cells, the body on the top-left 2 x 2.
UvRect Cell(int col, int row, int span = 1) {
    const double m = 0.002, w = 0.2;
    return {col * w + m, row * w + m, (col + span) * w - m, (row + span) * w - m};
}

struct Hero {
    Mesh mesh;
    Part body;
    std::vector<Part> tuft;
};

void AddEyes(Hero& h) {
    for (int k = 0; k < 2; ++k) {
        double side = k == 0 ? 1.0 : -1.0;
        const double az = side * 0.40, polar = 1.38;
        Vec n = BodyOutward(az, polar);
        Vec e2 = Unit(Cross(Vec{0, 0, 1}, n));  // horizontal, to the eye's left
        Vec e1 = Cross(n, e2);                  // upwards
        Vec white = BodySurface(az, polar) + n * 0.002;
        AddSurface(h.mesh, Ellipsoid(white, e1, e2, n, {0.100, 0.080, 0.055}, kEyeGrid, Cell(2 + k, 0)));
        Vec pupil = white + n * 0.045 + e1 * (-0.012) + e2 * (-side * 0.012);
        AddSurface(h.mesh, Ellipsoid(pupil, e1, e2, n, {0.060, 0.045, 0.022}, kPupilGrid, Cell(2 + k, 1)));
        Vec glint = pupil + n * 0.018 + e1 * 0.024 + e2 * 0.013;
        AddSurface(h.mesh, Ellipsoid(glint, e1, e2, n, {0.016, 0.016, 0.010}, kGlintGrid, Cell(4, k)));
    }
}

// The smile: a thin closed roll lying on the face, lower in the middle.
Vec SmileCurve(double a) {
    const double half = 0.36;
    double k = a / half;
    return BodySurface(a, 1.80 - 0.10 * k * k);
}
void AddSmile(Hero& h) {
    const double half = 0.36;  // azimuth of the corners
    auto at = [=](double s, double t) {
        double a = -half + 2.0 * half * t;
        double k = a / half;
        Vec outward = BodyOutward(a, 1.80 - 0.10 * k * k);
        Vec c = SmileCurve(a) + outward * 0.002;
        if (t <= 0.0 || t >= 1.0) return c;
        double r = 0.017 * std::pow(std::sin(kPi * t), 0.45) * (1.0 - 0.25 * k * k);
        Vec along = Unit(SmileCurve(a + 1e-4) - SmileCurve(a - 1e-4));
        Vec b = Unit(Cross(along, outward));
        double ph = 2.0 * kPi * s;
        return c + outward * (r * std::cos(ph)) + b * (r * std::sin(ph));
    };
    AddSurface(h.mesh, {at, kSmileGrid.segments, kSmileGrid.rows, End::Pole, End::Pole, Cell(4, 2),
                        kSmileGrid.splitPoles});
}

void AddFeet(Hero& h) {
    for (int k = 0; k < 2; ++k) {
        double side = k == 0 ? 1.0 : -1.0;
        Vec centre{0.115, side * 0.135, -0.325};
        double yaw = side * 0.18;  // toes turned a little outwards
        Vec e3{std::cos(yaw), std::sin(yaw), 0.0};
        Vec e1{0, 0, 1};
        Vec e2 = Cross(e3, e1);
        AddSurface(h.mesh, Ellipsoid(centre, e1, e2, e3, {0.055, 0.095, 0.185}, kFootGrid, Cell(k, 2)));
    }
}

void AddArms(Hero& h) {
    for (int k = 0; k < 2; ++k) {
        double side = k == 0 ? 1.0 : -1.0;
        double reach = k == 0 ? 0.36 : 0.37;  // the right arm waves a little higher
        double lift = k == 0 ? 0.0 : 0.035;
        Bezier spine{{-0.02, side * 0.20, 0.05},
                     {-0.00, side * (reach - 0.07), 0.04 + lift * 0.3},
                     {0.03, side * (reach - 0.05), -0.02 + lift},
                     {0.06, side * (reach - 0.04), -0.07 + lift}};
        AddSurface(h.mesh, Tube(spine, Taper(0.062, 0.050, 0.80), {0, 0, 1}, kArmGrid, End::Open, Cell(k, 3)));
    }
}

void AddTail(Hero& h) {
    Bezier spine{{-0.21, 0.0, -0.10}, {-0.41, 0.0, -0.17}, {-0.548, 0.0, -0.02}, {-0.44, 0.0, 0.10}};
    AddSurface(h.mesh, Tube(spine, Taper(0.060, 0.030, 0.86), {0, 1, 0}, kTailGrid, End::Open, Cell(2, 2)));
}

void AddTuft(Hero& h) {
    const Bezier strands[3] = {
        {{-0.05, 0.0, 0.44}, {-0.06, 0.0, 0.55}, {0.02, 0.0, 0.61}, {0.07, 0.0, 0.545}},
        {{-0.06, 0.04, 0.44}, {-0.07, 0.08, 0.53}, {-0.05, 0.14, 0.56}, {-0.02, 0.16, 0.52}},
        {{-0.06, -0.04, 0.44}, {-0.07, -0.08, 0.53}, {-0.05, -0.14, 0.56}, {-0.02, -0.16, 0.52}},
    };
    const double base[3] = {0.036, 0.028, 0.028};
    const int cell[3][2] = {{3, 3}, {4, 3}, {3, 2}};
    for (int k = 0; k < 3; ++k) {
        Vec up = k == 0 ? Vec{0, 1, 0} : Vec{1, 0, 0};
        h.tuft.push_back(AddSurface(h.mesh, Tube(strands[k], Taper(base[k], base[k] * 0.55, 0.82), up,
                                                 kTuftGrid[k], End::Open, Cell(cell[k][0], cell[k][1]))));
    }
}

// ---------------------------------------------------------------- key frames

// The upper part: every vertex above the pivot height, which is chosen so that
// exactly kMovedCount vertices lie above it (the head above the eyes and the
// tuft). The pivot ring itself stays put, so the bend is seamless.
struct Sway {
    double pivot, top;
    std::vector<int> moved;
};

Sway FindUpperPart(const Mesh& m) {
    std::vector<double> zs;
    for (const Vertex& v : m.verts) zs.push_back(v.p.z);
    std::sort(zs.rbegin(), zs.rend());
    Require(zs[kMovedCount - 1] > zs[kMovedCount], "a height gap below the upper part");
    Sway sway{zs[kMovedCount], zs[0], {}};
    Require(sway.pivot > 0.22, "the upper part lies above z = 0.22");
    for (int k = 0; k < static_cast<int>(m.verts.size()); ++k) {
        if (m.verts[k].p.z > sway.pivot) sway.moved.push_back(k);
    }
    Require(static_cast<int>(sway.moved.size()) == kMovedCount, "upper part size");
    return sway;
}

// Height within the upper part: 0 at the pivot, 1 at the top, eased in so
// the bend leaves the pivot ring smoothly (zero slope there).
double SwayHeight(const Sway& sway, const Vertex& v) {
    const double ease = 0.08;
    auto ramp = [&](double t) { return t - ease * (1.0 - std::exp(-t / ease)); };
    return ramp((v.p.z - sway.pivot) / (sway.top - sway.pivot)) / ramp(1.0);
}

// Mean of h^power over the upper part, h its eased height.
double MeanBend(const Sway& sway, const Mesh& m, double power) {
    double sum = 0.0;
    for (int k : sway.moved) sum += std::pow(SwayHeight(sway, m.verts[k]), power);
    return sum / sway.moved.size();
}

// Bends the upper part sideways by `side` * h^p, h its eased height within
// the part, with p chosen so the mean sideways shift is `meanShift`, and
// stretches it upwards by `lift` * h^2.
Mesh Bend(const Mesh& rest, const Sway& sway, double side, double meanShift, double lift) {
    double lo = 0.05, hi = 20.0;  // MeanBend falls as the power rises
    for (int k = 0; k < 100; ++k) {
        double mid = 0.5 * (lo + hi);
        (MeanBend(sway, rest, mid) * std::fabs(side) > meanShift ? lo : hi) = mid;
    }
    double power = 0.5 * (lo + hi);
    Mesh m = rest;
    for (int k : sway.moved) {
        double h = SwayHeight(sway, rest.verts[k]);
        m.verts[k].p.y += side * std::pow(h, power);
        m.verts[k].p.z += lift * h * h;
    }
    return m;
}

// The other diagonal for a quad of the body's crown.
void FlipQuad(Mesh& m, const Part& part, int band, int segment) {
    const Quad& q = part.quads[band * part.segments + segment];
    Require(q.firstTri >= 0, "a quad to flip");
    m.tris[q.firstTri] = {{q.q[1], q.q[2], q.q[3]}};
    m.tris[q.firstTri + 1] = {{q.q[1], q.q[3], q.q[0]}};
}

// The three key frames: 0 leans to +y, 1 is the rest pose, 2 leans to -y.
// The stretched side of the crown takes the other diagonal in its quads, and
// the tuft's first triangle starts from another corner.
void MakeKeyFrames(const Hero& h, Mesh (&frames)[3]) {
    Sway sway = FindUpperPart(h.mesh);
    frames[1] = h.mesh;
    frames[0] = Bend(h.mesh, sway, 0.25, 0.12, 0.65 - sway.top);
    frames[2] = Bend(h.mesh, sway, -0.21, 0.08, 0.66 - sway.top);
    const int quarter = h.body.segments / 4;  // s = 1/4 is the -y side
    FlipQuad(frames[0], h.body, 2, quarter - 1);
    FlipQuad(frames[0], h.body, 2, quarter);
    FlipQuad(frames[2], h.body, 2, 3 * quarter - 1);
    FlipQuad(frames[2], h.body, 2, 3 * quarter);
    for (int f : {0, 2}) {
        Tri& t = frames[f].tris[h.tuft[0].firstTri];
        t = {{t.i[1], t.i[2], t.i[0]}};
    }
}

// ---------------------------------------------------------------- output

// A float literal that reads back as exactly the same float ("0.5f", "1.0f").
std::string FloatLiteral(double value) {
    float x = static_cast<float>(value);
    if (x == 0.0f) x = 0.0f;  // no negative zero
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(x));
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

void WriteFrame(std::FILE* f, const Mesh& m, int k) {
    std::fprintf(f, "static const MeshVertex s_heroVertices%d[] = {\n", k);
    for (const Vertex& v : m.verts) {
        std::fprintf(f, "    {%s, %s, %s, %s, %s, 0.5f},\n", FloatLiteral(v.p.x).c_str(),
                     FloatLiteral(v.p.y).c_str(), FloatLiteral(v.p.z).c_str(), FloatLiteral(v.u).c_str(),
                     FloatLiteral(v.v).c_str());
    }
    std::fprintf(f, "};\nstatic_assert(sizeof(s_heroVertices%d) / sizeof(MeshVertex) == HERO_VERTEX_COUNT,\n"
                    "              \"key frame %d vertex count\");\n\n", k, k);
    std::fprintf(f, "static const MeshTriangle s_heroTriangles%d[] = {\n", k);
    for (const Tri& t : m.tris) std::fprintf(f, "    {{%d, %d, %d}},\n", t.i[0], t.i[1], t.i[2]);
    std::fprintf(f, "};\nstatic_assert(sizeof(s_heroTriangles%d) / sizeof(MeshTriangle) == HERO_TRIANGLE_COUNT,\n"
                    "              \"key frame %d triangle count\");\n\n", k, k);
}

bool WriteSource(const char* path, const Mesh (&frames)[3]) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "// Generated by hero_gen: the hero's three key frames (1 is the rest pose).\n"
                    "// Do not edit; change assets/meshes/hero_gen.cpp instead.\n"
                    "#include \"glimmaze/data/mesh.h\"\n\n");
    for (int k = 0; k < 3; ++k) WriteFrame(f, frames[k], k);
    std::fprintf(f, "const MeshFrame g_heroFrames[HERO_FRAME_COUNT] = {\n");
    for (int k = 0; k < 3; ++k) {
        std::fprintf(f, "    {s_heroVertices%d, HERO_VERTEX_COUNT, s_heroTriangles%d, HERO_TRIANGLE_COUNT},\n", k, k);
    }
    std::fprintf(f, "};\n");
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hero_gen <output.cpp>\n");
        return 2;
    }
    Hero h;
    h.body = AddSurface(h.mesh, {BodyPoint, kBodyGrid.segments, kBodyGrid.rows, End::Pole, End::Pole,
                                 Cell(0, 0, 2), kBodyGrid.splitPoles});
    AddEyes(h);
    AddSmile(h);
    AddFeet(h);
    AddArms(h);
    AddTail(h);
    AddTuft(h);
    Require(static_cast<int>(h.mesh.verts.size()) == kVertexCount, "vertex count");
    Require(static_cast<int>(h.mesh.tris.size()) == kTriangleCount, "triangle count");
    Mesh frames[3];
    MakeKeyFrames(h, frames);
    if (!WriteSource(argv[1], frames)) {
        std::fprintf(stderr, "hero_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
