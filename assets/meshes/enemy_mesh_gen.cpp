// Writes enemy_mesh.cpp: the enemy's one constant, textured triangle mesh.
//
// Usage: enemy_mesh_gen <output.cpp>
//
// The enemy is a ghost-like creature standing on its origin and facing +x:
// a rounded body whose hem hangs in eight lobes, and two eyeballs on its front.
// Each of the three parts is a closed surface, wound counter-clockwise seen
// from outside, and no vertex is shared between parts or duplicated.
//
// Texture mapping, the contract with the painted picture "Enemy1.bmp":
//  - body: mirrored about the face. u = 0.09 + 0.82 s, where s in [0, 1] is
//    the angle about the vertical axis from the back (s = 0) to the front
//    (s = 1, the face's middle), the same on both sides; so u = 0.09 at the
//    back and 0.91 at the front, and the picture holds one half of a
//    symmetric creature. The back seam is not a split column of vertices
//    (that would need more vertices than the model has) but a narrow sliver
//    of triangles two degrees wide; both its sides have u = 0.09, so it shows
//    one column of the picture and no seam.
//  - v follows the front profile from the crown (v = 0.03, inside the
//    picture: the texture is made with GL_CLAMP, and coordinates outside
//    0 .. 1 blend with its black border) down the body; v = 0.33 is the
//    height of the eyes. The underside, which the camera above never sees,
//    carries the ends of the range: 1.10 on its ring, -0.10 at its centre.
//  - eyeballs: both painted eyes are the one disc of radius 0.06 centred at
//    (u, v) = (0.71, 0.33). Each eyeball sits where that disc falls on the
//    body, one on each side of the face; its front hemisphere maps onto the
//    disc (the pupil at the disc's centre), the rest just outside the disc,
//    on body colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gen_vec3.h"

namespace {

const double PI = 3.14159265358979323846;

struct Vertex {
    V3 p;
    double u, v;
};

// A ring of vertices around an axis, each with its parameter t in [0, 1)
// (or [0, 1] for a ring whose last vertex stands just before the seam).
struct Ring {
    std::vector<int> index;
    std::vector<double> t;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> triangles;  // three per triangle

    int Add(V3 p, double u, double v) {
        vertices.push_back({p, u, v});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

    double Dist2(int a, int b) const {
        V3 d = vertices[a].p - vertices[b].p;
        return Dot(d, d);
    }

    // Joins two rings (each counter-clockwise seen from the top pole, the
    // upper one nearer to it) by zipping along t, then closes the gap between
    // their last and first vertices.
    void Band(const Ring& up, const Ring& lo) {
        size_t i = 0, k = 0;
        const size_t n = up.index.size(), m = lo.index.size();
        while (i + 1 < n || k + 1 < m) {
            bool advanceLower;
            if (i + 1 == n)
                advanceLower = true;
            else if (k + 1 == m)
                advanceLower = false;
            else if (std::fabs(up.t[i + 1] - lo.t[k + 1]) < 1e-9)
                advanceLower = Dist2(up.index[i], lo.index[k + 1]) <= Dist2(up.index[i + 1], lo.index[k]);
            else
                advanceLower = lo.t[k + 1] < up.t[i + 1];
            if (advanceLower) {
                Triangle(up.index[i], lo.index[k], lo.index[k + 1]);
                ++k;
            } else {
                Triangle(up.index[i], lo.index[k], up.index[i + 1]);
                ++i;
            }
        }
        Triangle(up.index[n - 1], lo.index[m - 1], lo.index[0]);
        Triangle(up.index[n - 1], lo.index[0], up.index[0]);
    }

    void Closed(int top, const std::vector<Ring>& rings, int bottom) {
        const Ring& first = rings.front();
        for (size_t j = 0; j < first.index.size(); ++j)
            Triangle(top, first.index[j], first.index[(j + 1) % first.index.size()]);
        for (size_t r = 0; r + 1 < rings.size(); ++r)
            Band(rings[r], rings[r + 1]);
        const Ring& last = rings.back();
        for (size_t j = 0; j < last.index.size(); ++j)
            Triangle(bottom, last.index[(j + 1) % last.index.size()], last.index[j]);
    }
};

const double U_BACK = 0.09, U_SPAN = 0.82;     // u = 0.09 + 0.82 s
const double V_CROWN = 0.03;                     // the crown, inside the picture
const double V_UNDER_RING = 1.10, V_UNDER_CENTRE = -0.10;  // unseen underside
const double EYE_V = 0.33;
// Profile heights: p runs from -0.10 at the crown to 1.10 at the underside's
// centre by arc length along the front profile; the painted v squeezes the
// seen part of it about the eyes' height so that the crown gets v = 0.03.
const double P_CROWN = -0.10, P_BASE = 1.10;
double PaintedV(double p) { return EYE_V + (p - EYE_V) * (EYE_V - V_CROWN) / (EYE_V - P_CROWN); }
const double SEAM_HALF_ANGLE = PI / 180.0;   // the back sliver is two degrees wide
const double Y_STRETCH = 0.25 / 0.24;        // the body is a little wider than deep
const int HEM_LOBES = 8;
const double HEM_LIFT = 0.036;               // height of the hem between two lobes

// One ring of the body's profile, crown to base.
struct ProfileRing {
    int columns;
    double radius, height;
    bool hem;  // the lobed hem: height and radius vary around the ring
};
const ProfileRing BODY_PROFILE[] = {
    {9, 0.070, 0.423, false},  {17, 0.135, 0.402, false}, {25, 0.183, 0.366, false},
    {25, 0.217, 0.316, false}, {25, 0.235, 0.252, false}, {25, 0.240, 0.180, false},
    {25, 0.236, 0.105, false}, {33, 0.243, 0.000, true},  {9, 0.150, 0.046, false},
};
const int BODY_RINGS = sizeof(BODY_PROFILE) / sizeof(BODY_PROFILE[0]);
const double CROWN_HEIGHT = 0.430, BASE_HEIGHT = 0.040;

double AngleOf(double t) { return -PI + SEAM_HALF_ANGLE + t * (2 * PI - 2 * SEAM_HALF_ANGLE); }

// u of the body at ring parameter t: mirrored, the face's middle (t = 0.5) at 0.91.
double BodyU(double t) { return U_BACK + U_SPAN * (1 - std::fabs(2 * t - 1)); }

// Lobed hem: 0 at the tip of a lobe, 1 halfway between two lobes.
double HemNotch(double angle) {
    double f = angle * HEM_LOBES / (2 * PI);
    f -= std::floor(f + 0.5);
    return 0.5 * (1 - std::cos(2 * PI * f));
}

V3 BodyPoint(const ProfileRing& ring, double angle) {
    double r = ring.radius, z = ring.height;
    if (ring.hem) {
        double notch = HemNotch(angle);
        z = HEM_LIFT * notch;
        r += 0.012 * (1 - notch);
    }
    return {r * std::cos(angle), r * Y_STRETCH * std::sin(angle), z};
}

// Profile height p of each body ring, by arc length along the front profile.
std::vector<double> RingP() {
    std::vector<V3> path = {{0, 0, CROWN_HEIGHT}};
    for (const ProfileRing& ring : BODY_PROFILE)
        path.push_back(BodyPoint(ring, 0.0));
    path.push_back({0, 0, BASE_HEIGHT});
    std::vector<double> length(path.size(), 0.0);
    for (size_t i = 1; i < path.size(); ++i)
        length[i] = length[i - 1] + std::sqrt(Dot(path[i] - path[i - 1], path[i] - path[i - 1]));
    std::vector<double> v;
    for (size_t i = 1; i + 1 < path.size(); ++i)
        v.push_back(P_CROWN + (P_BASE - P_CROWN) * length[i] / length.back());
    return v;
}

void AddBody(Mesh& mesh) {
    std::vector<double> ringP = RingP();
    int crown = mesh.Add({0, 0, CROWN_HEIGHT}, 0.5, V_CROWN);
    std::vector<Ring> rings;
    for (int r = 0; r < BODY_RINGS; ++r) {
        const ProfileRing& profile = BODY_PROFILE[r];
        const double v = r + 1 == BODY_RINGS ? V_UNDER_RING : PaintedV(ringP[r]);
        Ring ring;
        for (int j = 0; j < profile.columns; ++j) {
            double t = j / double(profile.columns - 1);
            ring.index.push_back(mesh.Add(BodyPoint(profile, AngleOf(t)), BodyU(t), v));
            ring.t.push_back(t);
        }
        rings.push_back(ring);
    }
    int base = mesh.Add({0, 0, BASE_HEIGHT}, 0.5, V_UNDER_CENTRE);
    mesh.Closed(crown, rings, base);
}

// The point of the body's surface at the angle about the vertical axis and
// the profile height p, and the surface's outward normal there.
void BodySurfaceAt(double angle, double p, V3* point, V3* normal) {
    std::vector<double> ringP = RingP();
    int r = 0;
    while (r + 2 < BODY_RINGS && ringP[r + 1] < p)
        ++r;
    double f = (p - ringP[r]) / (ringP[r + 1] - ringP[r]);
    V3 a = BodyPoint(BODY_PROFILE[r], angle), b = BodyPoint(BODY_PROFILE[r + 1], angle);
    *point = a + (b - a) * f;
    V3 around = {-std::sin(angle), Y_STRETCH * std::cos(angle), 0};
    *normal = Normalized(Cross(around, a - b));
}

const int EYE_COLUMNS = 12;
const double EYE_RING_ANGLES[] = {20, 40, 60, 80, 105};  // degrees from the pupil
const double EYE_RADIUS = 0.078, EYE_OUT = 0.012;         // size; centre this far out of the body
const double EYE_WIDEN = 1.25;  // across: the painted eye stretches wide on the body; this covers it
const double EYE_UV_RADIUS = 0.06, EYE_U = 0.71;
// The eyes' angle from the face's middle: where u = 0.71 falls on the body.
const double EYE_ANGLE = (1 - (EYE_U - U_BACK) / U_SPAN) * (PI - SEAM_HALF_ANGLE);

// An eyeball: a ball, a little oval across, centred just outside the body where
// the painted eye falls (side -1: the -y side), its pole looking nearly straight
// ahead. Its front hemisphere carries the painted eye disc (azimuthal mapping,
// pupil at the pole).
void AddEye(Mesh& mesh, int side) {
    const double eyeU = EYE_U;
    V3 surface, normal;
    BodySurfaceAt(side * EYE_ANGLE, EYE_V, &surface, &normal);
    V3 centre = surface + normal * EYE_OUT;
    V3 look = Normalized(normal * 0.2 + V3{1, 0, 0});  // nearly straight ahead
    V3 right = Normalized(Cross({0, 0, 1}, look));  // the picture's +u
    V3 down = Cross(right, look);                    // the picture's +v
    auto at = [&](double theta, double phi) {
        V3 dir = look * std::cos(theta) + (right * (EYE_WIDEN * std::cos(phi)) + down * std::sin(phi)) * std::sin(theta);
        return centre + dir * EYE_RADIUS;
    };
    auto rho = [&](double theta) {
        double q = theta / (PI / 2);
        return EYE_UV_RADIUS * (q <= 1 ? q : 1 + 0.3 * (q - 1));
    };
    int front = mesh.Add(at(0, 0), eyeU, EYE_V);
    std::vector<Ring> rings;
    for (double degrees : EYE_RING_ANGLES) {
        double theta = degrees * PI / 180;
        Ring ring;
        for (int j = 0; j < EYE_COLUMNS; ++j) {
            double phi = -2 * PI * j / EYE_COLUMNS;  // counter-clockwise seen from the front
            ring.index.push_back(mesh.Add(at(theta, phi), eyeU + rho(theta) * std::cos(phi),
                                          EYE_V + rho(theta) * std::sin(phi)));
            ring.t.push_back(j / double(EYE_COLUMNS));
        }
        rings.push_back(ring);
    }
    int back = mesh.Add(at(PI, 0), eyeU, EYE_V - 1.4 * EYE_UV_RADIUS);
    mesh.Closed(front, rings, back);
}

// Scales the model about its origin, axis by axis, so that its box becomes
// the model's box (x and y: the larger of the two sides meets the bound; the
// model is built almost symmetric in x and exactly symmetric in y). The origin
// stays on the floor under the crown.
void FitBox(Mesh& mesh, V3 hi) {
    V3 reach = {0, 0, 0};
    for (const Vertex& v : mesh.vertices)
        reach = {std::max(reach.x, std::fabs(v.p.x)), std::max(reach.y, std::fabs(v.p.y)),
                 std::max(reach.z, v.p.z)};
    for (Vertex& v : mesh.vertices)
        v.p = {v.p.x * hi.x / reach.x, v.p.y * hi.y / reach.y, v.p.z * hi.z / reach.z};
}

double Clean(double v) {
    double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;  // no "-0.000000"
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    Mesh mesh;
    AddBody(mesh);
    AddEye(mesh, -1);
    AddEye(mesh, 1);
    FitBox(mesh, {0.24, 0.25, 0.43});

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by enemy_mesh_gen. Do not edit.\n");
    std::fprintf(out, "#include \"glimmaze/data/mesh.h\"\n\n");
    std::fprintf(out, "static const MeshVertex kEnemyVertices[] = {\n");
    for (const Vertex& v : mesh.vertices)
        std::fprintf(out, "    {%.6ff, %.6ff, %.6ff, %.6ff, %.6ff, 0.0f},\n", Clean(v.p.x), Clean(v.p.y),
                     Clean(v.p.z), Clean(v.u), Clean(v.v));
    std::fprintf(out, "};\nstatic const MeshTriangle kEnemyTriangles[] = {\n");
    for (size_t t = 0; t < mesh.triangles.size(); t += 3)
        std::fprintf(out, "    {{%d, %d, %d}},\n", mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]);
    std::fprintf(out, "};\n");
    std::fprintf(out,
                 "static_assert(sizeof(kEnemyVertices) / sizeof(kEnemyVertices[0]) == ENEMY_VERTEX_COUNT,\n"
                 "              \"enemy vertex count\");\n"
                 "static_assert(sizeof(kEnemyTriangles) / sizeof(kEnemyTriangles[0]) == ENEMY_TRIANGLE_COUNT,\n"
                 "              \"enemy triangle count\");\n\n"
                 "const MeshFrame g_enemyMesh = {kEnemyVertices, ENEMY_VERTEX_COUNT, kEnemyTriangles,\n"
                 "                               ENEMY_TRIANGLE_COUNT};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
