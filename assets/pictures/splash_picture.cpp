// The title picture: a ray-traced view of a maze board floating in space,
// seen from behind the golden hero, with the title and the controls.
// 2048 x 1152, the shape of today's 16:9 screens, which show it unstretched.
// The hero is the game's own model (its rest pose, smooth-shaded with the
// game's sphere-map reflection and gold tint) and every apple has the colour
// the game gives an apple in that cell. The top centre stays dark and calm:
// the best-scores table is drawn there.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "assets/pictures/glyph_writer.h"
#include "assets/pictures/pictures.h"
#include "glimmaze/data/mesh.h"

namespace pictures {

namespace {

const int kWidth = 2048, kHeight = 1152;
const float kStretch = 1.0f;  // shown at its own shape
const float kPi = 3.14159265358979f;

// 15 x 15 board, row 0 the far side; '#' wall, 'o' apple, 'E' enemy, '.' empty.
const char* const kMaze[15] = {
    "###############",
    "#ooooo#o#ooooo#",
    "#o###o#o#o###o#",
    "#o#ooooooooo#o#",
    "#o#o##o#o##o#o#",
    "#ooo#ooooo#ooo#",
    "###o#o###o#o###",
    "#ooooo#o#ooooo#",
    "#o###o#o#o###o#",
    "#Eoo#o...o#ooE#",
    "###o#o#.#o#o###",
    "#ooooo#.#ooooo#",
    "#o##E##.##E##o#",
    "#oooooo.oooooo#",
    "###############",
};

struct Vec {
    float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Normalize(Vec a) { return a * (1.0f / std::sqrt(Dot(a, a))); }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Board cell (row, col) spans x in [col - 7.5, col - 6.5] and y in
// [6.5 - row, 7.5 - row]: row 0 is far away (+y), the camera looks along +y.
bool IsWall(int row, int col) {
    return row >= 0 && row < 15 && col >= 0 && col < 15 && kMaze[row][col] == '#';
}

enum class Kind { None, Floor, WallSide, WallTop, Apple, Hero, Enemy };

struct Hit {
    Kind kind = Kind::None;
    float t = 1e30f;
    Vec p{}, n{};
    int row = 0, col = 0, object = 0;
};

struct Ellipsoid {
    Vec centre, radius;
    Kind kind;
    int row, col;
};

// The game's hero model (key frame 1) placed in the world: its forward, model
// +x, turned to +y (away from the camera), with smooth vertex normals.
struct HeroModel {
    std::vector<Vec> points, normals;
    std::vector<MeshTriangle> triangles;
    Vec low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};  // bounding box
};

HeroModel PlaceHero(Vec at) {
    HeroModel m;
    const MeshFrame& frame = g_heroFrames[1];
    for (int i = 0; i < frame.vertexCount; ++i) {
        const MeshVertex& v = frame.vertices[i];
        Vec p = at + Vec{-v.y, v.x, v.z};
        m.points.push_back(p);
        m.low = {std::fmin(m.low.x, p.x), std::fmin(m.low.y, p.y), std::fmin(m.low.z, p.z)};
        m.high = {std::fmax(m.high.x, p.x), std::fmax(m.high.y, p.y), std::fmax(m.high.z, p.z)};
    }
    m.triangles.assign(frame.triangles, frame.triangles + frame.triangleCount);
    // Area-weighted face normals summed at each position (split seam vertices
    // share their position, so the seams shade smoothly too).
    std::vector<Vec> sum(m.points.size(), Vec{0, 0, 0});
    for (const MeshTriangle& t : m.triangles) {
        const Vec& a = m.points[size_t(t.index[0])];
        Vec n = Cross(m.points[size_t(t.index[1])] - a, m.points[size_t(t.index[2])] - a);
        for (int k = 0; k < 3; ++k)
            sum[size_t(t.index[k])] = sum[size_t(t.index[k])] + n;
    }
    std::vector<size_t> order(m.points.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto key = [&](size_t i) { return std::make_tuple(m.points[i].x, m.points[i].y, m.points[i].z); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    m.normals.assign(m.points.size(), Vec{0, 0, 1});
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        Vec n{0, 0, 0};
        while (j < order.size() && key(order[j]) == key(order[i]))
            n = n + sum[order[j++]];
        if (Dot(n, n) > 0)
            for (size_t k = i; k < j; ++k)
                m.normals[order[k]] = Normalize(n);
        i = j;
    }
    return m;
}

// Ray against the box [low, high]: true when it passes through it at t > 0.
bool HitsBox(Vec low, Vec high, Vec o, Vec d) {
    float t0 = 0, t1 = 1e30f;
    const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(ds[a]) < 1e-12f) {
            if (os[a] < lo[a] || os[a] > hi[a])
                return false;
            continue;
        }
        float ta = (lo[a] - os[a]) / ds[a], tb = (hi[a] - os[a]) / ds[a];
        t0 = std::fmax(t0, std::fmin(ta, tb));
        t1 = std::fmin(t1, std::fmax(ta, tb));
    }
    return t0 <= t1;
}

// The nearest hit of the hero model (Moller-Trumbore), with the smooth normal
// there facing the ray; false when the ray misses it.
bool HitHero(const HeroModel& m, Vec o, Vec d, float& t, Vec& n) {
    if (!HitsBox(m.low, m.high, o, d))
        return false;
    bool found = false;
    t = 1e30f;
    for (const MeshTriangle& tri : m.triangles) {
        const Vec& a = m.points[size_t(tri.index[0])];
        Vec e1 = m.points[size_t(tri.index[1])] - a, e2 = m.points[size_t(tri.index[2])] - a;
        Vec p = Cross(d, e2);
        float det = Dot(e1, p);
        if (std::fabs(det) < 1e-12f)
            continue;
        float inv = 1 / det;
        Vec s = o - a;
        float u = Dot(s, p) * inv;
        if (u < 0 || u > 1)
            continue;
        Vec q = Cross(s, e1);
        float v = Dot(d, q) * inv;
        if (v < 0 || u + v > 1)
            continue;
        float hitT = Dot(e2, q) * inv;
        if (hitT <= 1e-4f || hitT >= t)
            continue;
        t = hitT;
        n = m.normals[size_t(tri.index[0])] * (1 - u - v) + m.normals[size_t(tri.index[1])] * u +
            m.normals[size_t(tri.index[2])] * v;
        found = true;
    }
    if (found) {
        n = Normalize(n);
        if (Dot(n, d) > 0)
            n = n * -1.0f;
    }
    return found;
}

struct Scene {
    std::vector<Ellipsoid> objects;
    std::vector<int> cellObjects[15][15];  // indices into objects
    Image wood = MakeWood(), top = MakeWallTop(), floor = MakeFloorTile();
    Image landscape = MakeLandscape(), skin = MakeEnemySheet();
    Vec light = Normalize({-0.45f, -0.5f, 0.75f});
    Vec hero{0.0f, -5.0f, 0.5f};
    HeroModel heroModel = PlaceHero(hero);
};

Scene BuildScene() {
    Scene s;
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c)
            if (kMaze[r][c] == 'o')
                s.objects.push_back({{c - 7.0f, 7.0f - r, 0.5f}, {0.13f, 0.13f, 0.12f}, Kind::Apple, r, c});
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c)
            if (kMaze[r][c] == 'E')
                s.objects.push_back({{c - 7.0f, 7.0f - r, 0.25f}, {0.3f, 0.3f, 0.25f}, Kind::Enemy, r, c});
    for (size_t i = 0; i < s.objects.size(); ++i)
        s.cellObjects[s.objects[i].row][s.objects[i].col].push_back(int(i));
    return s;
}

// Ray against an axis-aligned ellipsoid; normal in world space.
bool HitEllipsoid(const Ellipsoid& e, Vec o, Vec d, float& t, Vec& n) {
    Vec oc = o - e.centre;
    Vec os{oc.x / e.radius.x, oc.y / e.radius.y, oc.z / e.radius.z};
    Vec ds{d.x / e.radius.x, d.y / e.radius.y, d.z / e.radius.z};
    float a = Dot(ds, ds), b = Dot(os, ds), c = Dot(os, os) - 1;
    float disc = b * b - a * c;
    if (disc < 0)
        return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t <= 1e-4f)
        return false;
    Vec q = os + ds * t;
    n = Normalize({q.x / e.radius.x, q.y / e.radius.y, q.z / e.radius.z});
    return true;
}

// Keeps the nearest hit of the objects standing in cell (row, col).
void TraceCell(const Scene& s, int row, int col, Vec o, Vec d, Hit& hit) {
    if (row < 0 || row >= 15 || col < 0 || col >= 15)
        return;
    for (int i : s.cellObjects[row][col]) {
        const Ellipsoid& e = s.objects[size_t(i)];
        float t;
        Vec n;
        if (HitEllipsoid(e, o, d, t, n) && t < hit.t) {
            hit.kind = e.kind, hit.t = t, hit.p = o + d * t, hit.n = n, hit.object = i;
            hit.row = e.row, hit.col = e.col;
        }
    }
}

// Walls, tops, objects and floor: walk the grid cells between the top plane
// z = 1 and the floor z = 0. Every object stands inside its own cell's column
// below z = 1, so only the cells the ray crosses there need testing.
Hit TraceBoard(const Scene& s, Vec o, Vec d) {
    Hit hit;
    if (d.z >= 0)
        return hit;
    float tTop = (1 - o.z) / d.z, tFloor = -o.z / d.z;
    Vec p = o + d * tTop;
    int col = int(std::floor(p.x + 7.5f)), row = int(std::floor(7.5f - p.y));
    if (IsWall(row, col)) {
        hit.kind = Kind::WallTop, hit.t = tTop, hit.p = p, hit.n = {0, 0, 1}, hit.row = row, hit.col = col;
        return hit;
    }
    TraceCell(s, row, col, o, d, hit);
    int stepC = d.x > 0 ? 1 : -1, stepR = d.y > 0 ? -1 : 1;
    float nextX = (stepC > 0 ? col + 1 : col) - 7.5f, nextY = 7.5f - (stepR > 0 ? row + 1 : row);
    float tx = d.x != 0 ? tTop + (nextX - p.x) / d.x : 1e30f;
    float ty = d.y != 0 ? tTop + (nextY - p.y) / d.y : 1e30f;
    float dtx = d.x != 0 ? std::fabs(1 / d.x) : 1e30f, dty = d.y != 0 ? std::fabs(1 / d.y) : 1e30f;
    for (int guard = 0; guard < 64; ++guard) {
        float t = std::fmin(tx, ty);
        if (t >= tFloor || t >= hit.t)
            break;
        bool alongX = tx < ty;
        if (alongX)
            col += stepC, tx += dtx;
        else
            row += stepR, ty += dty;
        if (IsWall(row, col)) {
            hit.kind = Kind::WallSide, hit.t = t, hit.p = o + d * t, hit.row = row, hit.col = col;
            hit.n = alongX ? Vec{float(-stepC), 0, 0} : Vec{0, float(stepR), 0};
            return hit;
        }
        TraceCell(s, row, col, o, d, hit);
    }
    Vec f = o + d * tFloor;
    if (hit.kind == Kind::None && std::fabs(f.x) < 7.5f && std::fabs(f.y) < 7.5f)
        hit.kind = Kind::Floor, hit.t = tFloor, hit.p = f, hit.n = {0, 0, 1};
    return hit;
}

// The board and the hero, whose tuft rises above the walls' tops.
Hit Trace(const Scene& s, Vec o, Vec d) {
    Hit hit = TraceBoard(s, o, d);
    float t;
    Vec n;
    if (HitHero(s.heroModel, o, d, t, n) && t < hit.t) {
        hit.kind = Kind::Hero, hit.t = t, hit.p = o + d * t, hit.n = n;
        hit.row = 12, hit.col = 7;
    }
    return hit;
}

bool InShadow(const Scene& s, Vec p) {
    Vec o = p + s.light * 1e-3f;
    // Walls: step along the light until above the wall tops.
    for (float t = 0.02f; o.z + s.light.z * t < 1.0f; t += 0.04f) {
        Vec q = o + s.light * t;
        if (IsWall(int(std::floor(7.5f - q.y)), int(std::floor(q.x + 7.5f))))
            return true;
    }
    for (const Ellipsoid& e : s.objects) {
        float t;
        Vec n;
        if (e.kind == Kind::Enemy && HitEllipsoid(e, o, s.light, t, n))
            return true;
    }
    float t;
    Vec n;
    if (HitHero(s.heroModel, o, s.light, t, n))
        return true;
    return false;
}

// Calm deep space behind the board, brighter nebula toward the sides.
Color Backdrop(const Scene& s, float X, float Y) {
    Color c = Mix(Rgb(4, 5, 18), Rgb(26, 14, 44), SmoothStep(0.0f, 1.0f, Y));
    float side = SmoothStep(0.18f, 0.5f, std::fabs(X - 0.5f));
    Color neb = s.landscape.Sample(X * 1.6f * 0.9f, Y * 0.9f);
    return c + neb * (0.12f + 0.6f * side);
}

Color ShadeEnemy(const Scene& s, const Hit& h) {
    const Ellipsoid& e = s.objects[h.object];
    Vec q = h.p - e.centre;
    // Faces the camera (-y); the angle runs from the back (+y).
    float angle = std::atan2(q.x, q.y);
    if (angle < 0)
        angle += 2 * kPi;
    float u = 0.09f + 0.82f * angle / (2 * kPi);
    float v = -0.10f + 1.20f * (1 - h.p.z / (2 * e.radius.z));
    Color c = s.skin.Sample(u, Clamp01(v) * 0.996f + 0.002f);
    return c * (0.55f + 0.55f * std::fmax(0.0f, Dot(h.n, s.light)));
}

Color Shade(const Scene& s, const Hit& h, Vec d) {
    const float diffuse = std::fmax(0.0f, Dot(h.n, s.light));
    switch (h.kind) {
    case Kind::WallTop:
        return s.top.Sample(h.p.x + 7.5f, 7.5f - h.p.y) * 1.05f;
    case Kind::WallSide: {
        float along = h.n.x != 0 ? h.p.y : h.p.x;
        Color c = s.wood.Sample(along, 1 - h.p.z);
        float ao = 0.75f + 0.25f * SmoothStep(0.0f, 0.3f, h.p.z);
        return c * ((0.45f + 0.6f * diffuse) * ao);
    }
    case Kind::Floor: {
        Color tile = s.floor.Sample(h.p.x + 7.5f, 7.5f - h.p.y);
        Color under = s.landscape.Sample((h.p.x + 7.5f) / 5, (7.5f - h.p.y) / 5) * 0.5f;
        Color c = Mix(under, tile, 0.4f) * (InShadow(s, h.p) ? 0.45f : 1.0f);
        // The hero's glow on the floor.
        float r = std::hypot(h.p.x - s.hero.x, h.p.y - s.hero.y);
        return Mix(c, Rgb(178, 230, 26), 0.85f * std::pow(Clamp01(1 - r / 0.5f), 1.5f));
    }
    case Kind::Apple: {
        // The game's apple colour for the cell: its cells run along +x by the
        // first index and along +y by the second, so (col, 14 - row) here.
        // The game draws it flat; a little light keeps the round shape.
        int r = h.col, c = 14 - h.row;
        Color body{std::fabs(std::sin(r * c * 0.06666667f)), std::fabs(std::cos(r * r * 0.06666667f)),
                   std::fabs(std::sin(c * c * 0.06666667f))};
        Vec half = Normalize(s.light - d);
        float glint = std::pow(std::fmax(0.0f, Dot(h.n, half)), 40.0f);
        return body * (0.8f + 0.25f * diffuse) + Color{1, 1, 1} * (0.4f * glint);
    }
    case Kind::Hero: {
        Vec r = d - h.n * (2 * Dot(d, h.n));
        // Eye space of the sphere map: x right, y up, z toward the viewer.
        Color env = HeroEnvironment(r.x, r.z, -r.y);
        return env * Color{1.0f, 0.92f, 0.12f} * 1.1f;
    }
    case Kind::Enemy:
        return ShadeEnemy(s, h);
    case Kind::None:
        break;
    }
    return {};
}

Image RenderScene(const Scene& s) {
    Image img(kWidth, kHeight);
    const Vec eye{0.0f, -13.0f, 8.0f};
    const float pitch = 0.45f, halfH = 0.5f, halfW = halfH * kWidth / kHeight;
    const Vec fwd{0, std::cos(pitch), -std::sin(pitch)}, up{0, std::sin(pitch), std::cos(pitch)}, right{1, 0, 0};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color sum;
            for (int sub = 0; sub < 4; ++sub) {
                float X = (x + 0.25f + 0.5f * (sub & 1)) / kWidth, Y = (y + 0.25f + 0.5f * (sub >> 1)) / kHeight;
                Vec d = Normalize(fwd + right * ((2 * X - 1) * halfW) + up * ((1 - 2 * Y) * halfH));
                Hit h = Trace(s, eye, d);
                Color back = Backdrop(s, X, Y);
                if (h.kind == Kind::None) {
                    sum = sum + back;
                    continue;
                }
                float fog = SmoothStep(14.0f, 26.0f, h.t) * 0.6f;
                sum = sum + Mix(Shade(s, h, d), back, fog);
            }
            img.At(x, y) = sum * 0.25f;
        }
    return img;
}

// Draws mask m with its top-left corner at (left, top), colour from fill(x, y).
template <typename Fill>
void Paint(Image& img, const Mask& m, int left, int top, float opacity, Fill fill) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float a = m.values[size_t(y) * m.width + x] * opacity;
            if (a > 0)
                img.Blend(left + x, top + y, fill(x, y), a);
        }
}

void DrawTitle(Image& img, const GlyphWriter& writer) {
    int baseline = 0;
    const int margin = 40;
    Mask text = writer.Render("Glimmaze", 230, kStretch, margin, &baseline);
    const int left = (kWidth - text.width) / 2, top = int(kHeight * 0.70f) - baseline;
    const float capTop = float(baseline - 165), capBottom = float(baseline);
    Paint(img, Blur(Dilate(text, 14), 28), left, top, 0.8f, [](int, int) { return Rgb(10, 4, 20); });
    Paint(img, Blur(Dilate(text, 18), 40), left, top, 0.35f, [](int, int) { return Rgb(255, 200, 60); });
    Paint(img, Dilate(text, 7), left, top, 1.0f, [](int, int) { return Rgb(60, 28, 6); });
    Paint(img, text, left, top, 1.0f, [&](int, int y) {
        float t = Clamp01((y - capTop) / (capBottom - capTop));
        Color c = Mix(Rgb(255, 250, 200), Rgb(250, 190, 40), SmoothStep(0.0f, 0.45f, t));
        c = Mix(c, Rgb(255, 240, 150), SmoothStep(0.5f, 0.56f, t) * 0.8f);  // polished band
        return Mix(c, Rgb(170, 90, 10), SmoothStep(0.56f, 1.0f, t));
    });
}

void DrawControls(Image& img, const GlyphWriter& writer) {
    const int bandTop = int(kHeight * 0.90f);
    for (int y = bandTop; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.Blend(x, y, Rgb(6, 4, 16), 0.75f * SmoothStep(float(bandTop), bandTop + 24.0f, float(y)));
    const char* const keys[4] = {"Arrows:", "Ctrl:", "Space:", "Esc:"};
    const char* const actions[4] = {" move and turn", " jump", " start", " quit"};
    const int overlap = 12;  // the two masks' margins
    Mask keyMasks[4], actMasks[4];
    int baselines[4], total = 0;
    for (int i = 0; i < 4; ++i) {
        int unused = 0;
        keyMasks[i] = writer.Render(keys[i], 40, kStretch, 6, &baselines[i]);
        actMasks[i] = writer.Render(actions[i], 40, kStretch, 6, &unused);
        total += keyMasks[i].width + actMasks[i].width - overlap;
    }
    // Equal gaps between the four groups and half a gap at both ends.
    const float gap = float(kWidth - total) / 4;
    float left = gap / 2;
    for (int i = 0; i < 4; ++i) {
        const int x = int(left), top = kHeight - 34 - baselines[i];
        const int actLeft = x + keyMasks[i].width - overlap;
        Paint(img, Blur(Dilate(keyMasks[i], 3), 6), x, top, 0.9f, [](int, int) { return Rgb(0, 0, 0); });
        Paint(img, Blur(Dilate(actMasks[i], 3), 6), actLeft, top, 0.9f, [](int, int) { return Rgb(0, 0, 0); });
        Paint(img, keyMasks[i], x, top, 1.0f, [](int, int) { return Rgb(255, 214, 60); });
        Paint(img, actMasks[i], actLeft, top, 1.0f, [](int, int) { return Rgb(240, 240, 250); });
        left += keyMasks[i].width + actMasks[i].width - overlap + gap;
    }
}

// Darkens the top centre where the best-scores table is written.
void CalmTableBand(Image& img) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float X = (x + 0.5f) / kWidth, Y = (y + 0.5f) / kHeight;
            float band = SmoothStep(0.36f, 0.24f, std::fabs(X - 0.55f)) * SmoothStep(0.52f, 0.40f, Y);
            img.Blend(x, y, Rgb(4, 4, 14), 0.45f * band);
        }
}

}  // namespace

Image MakeSplash(const std::string& fontPattern) {
    GlyphWriter writer(fontPattern);
    Scene scene = BuildScene();
    Image img = RenderScene(scene);
    CalmTableBand(img);
    DrawTitle(img, writer);
    DrawControls(img, writer);
    return img;
}

}  // namespace pictures
