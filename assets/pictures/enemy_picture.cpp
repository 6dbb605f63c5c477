// The enemy's skin, in two forms.
//
// The sheet: the whole creature's skin unrolled, u = 0.5 the face, u = 0.09
// and 0.91 the back's middle, v by arc length from -0.10 at the crown; the
// splash picture paints its enemies with it.
//
// Enemy1.bmp, the game's skin: one half of a symmetric creature, which the
// mesh maps mirrored onto both sides of the body, so the back shows no seam:
// u = 0.09 is the back's middle, u = 0.91 the face's middle; v = 0.03 is the
// crown and 0.33 the eyes' height (the sheet's v squeezed about 0.33 by
// 0.40 / 0.43), the body's lower edge near v = 0.77. Both eyeballs map onto
// the one painted eye at (0.71, 0.33). The crown is one even colour.
#include <cmath>

#include "assets/pictures/pictures.h"

namespace pictures {

namespace {

const Color kBody = Rgb(118, 58, 168);
const float kEyeV = 0.33f, kEyeRadius = 0.06f;
const float kEyeU[2] = {0.40f, 0.60f};

const float kPaintedEyeU = 0.71f;  // Enemy1.bmp's one eye
const float kCrownV = 0.03f;

struct Spot {
    float u, v, r;
};

// How the two forms differ: the game's skin keeps its crown one even colour,
// has no ridge along the back's middle and keeps its spots off it.
struct SkinStyle {
    bool evenCrown;
    bool backRidge;
    float spotsFromFace;  // how far from the face the spots may lie, in u
};
const SkinStyle kSheetStyle = {false, true, 0.36f};
const SkinStyle kGameStyle = {true, false, 0.30f};

// The sheet point a point of Enemy1.bmp shows: mirrored about the face, and
// v stretched back about the eyes' height.
float SheetU(float u) { return 0.5f - std::fabs(0.91f - u) / 2; }
float SheetV(float v) { return kEyeV + (v - kEyeV) * (kEyeV + 0.10f) / (kEyeV - kCrownV); }

// Fur, darker back, lighter face and belly, spots.
Color BodyPattern(float u, float v, const Spot* spots, int spotCount, const SkinStyle& style) {
    float fur = PeriodicNoise(u * 96, v * 12, 96, 61u) * 0.6f + PeriodicNoise(u * 192, v * 24, 192, 62u) * 0.4f;
    Color c = kBody * (0.8f + 0.35f * fur);
    float front = std::fabs(u - 0.5f);
    float backShade = Mix(0.5f, 1.0f, SmoothStep(0.42f, 0.22f, front));
    if (style.evenCrown)
        backShade = Mix(1.0f, backShade, SmoothStep(0.1f, 0.35f, v));
    c = c * backShade;
    float belly = SmoothStep(0.2f, 0.12f, std::sqrt(front * front + 0.35f * (v - 0.62f) * (v - 0.62f)));
    c = Mix(c, Rgb(196, 150, 226) * (0.9f + 0.15f * fur), belly * 0.85f);
    for (int i = 0; i < spotCount; ++i) {
        float du = u - spots[i].u, dv = (v - spots[i].v) * 0.8f;
        float d = std::sqrt(du * du + dv * dv) / spots[i].r;
        c = Mix(c, Rgb(70, 30, 110), SmoothStep(1.0f, 0.85f, d));
        c = Mix(c, Rgb(230, 120, 60), SmoothStep(0.55f, 0.4f, d));
    }
    if (!style.backRidge)
        return c;
    // Back ridge: a row of darker stripes along the seam.
    float seam = std::fmin(std::fabs(u - 0.09f), std::fabs(u - 0.91f));
    float stripes = 0.5f + 0.5f * std::sin(v * 40);
    c = c * (1 - 0.35f * SmoothStep(0.08f, 0.0f, seam) * stripes);
    if (u < 0.09f || u > 0.91f)
        c = c * 0.6f;
    return c;
}

Color Eye(float du, float dv, Color under) {
    float d = std::sqrt(du * du + dv * dv) / kEyeRadius;
    if (d > 1.12f)
        return under;
    Color white = Rgb(250, 250, 245) * (1 - 0.25f * d * d);
    Color c = Mix(Rgb(30, 10, 40), white, SmoothStep(1.1f, 1.0f, d));
    // Iris and pupil look slightly down toward the player.
    float ix = du / kEyeRadius, iy = dv / kEyeRadius - 0.15f;
    float id = std::sqrt(ix * ix + iy * iy);
    c = Mix(c, Rgb(230, 40, 30) * (1.1f - 0.5f * id), SmoothStep(0.58f, 0.52f, id));
    c = Mix(c, Rgb(10, 5, 10), SmoothStep(0.3f, 0.25f, id));
    float hx = ix + 0.25f, hy = iy + 0.3f;
    c = Mix(c, Rgb(255, 255, 255), SmoothStep(0.17f, 0.12f, std::sqrt(hx * hx + hy * hy)));
    return Mix(under, c, SmoothStep(1.12f, 1.08f, d));
}

// Angry brows: slanted bars above both eyes, inner ends lower.
float Brow(float u, float v) {
    float side = u < 0.5f ? 1.0f : -1.0f;
    float cu = u < 0.5f ? kEyeU[0] : kEyeU[1];
    float x = (u - cu) * side;  // grows toward the middle
    if (std::fabs(x) > 0.075f)
        return 0;
    float centre = kEyeV - 0.085f + 0.35f * x;
    return SmoothStep(0.016f, 0.01f, std::fabs(v - centre));
}

Color Mouth(float u, float v, Color under) {
    float q = (u - 0.5f) / 0.14f;
    if (std::fabs(q) > 1.05f)
        return under;
    float top = 0.53f - 0.035f * q * q;
    float bottom = 0.53f + 0.10f * (1 - q * q) - 0.035f * q * q;
    float inside = SmoothStep(0.0f, 0.004f, v - top) * SmoothStep(0.0f, 0.004f, bottom - v);
    float lip = SmoothStep(0.012f, 0.0f, std::fmin(std::fabs(v - top), std::fabs(v - bottom))) *
                SmoothStep(1.05f, 0.95f, std::fabs(q));
    Color c = Mix(under, Rgb(60, 8, 24), inside);
    float tongue = std::sqrt((u - 0.5f) * (u - 0.5f) / 0.004f + (v - bottom + 0.005f) * (v - bottom + 0.005f) / 0.0012f);
    c = Mix(c, Rgb(220, 80, 110), inside * SmoothStep(1.0f, 0.9f, tongue));
    // Two fangs hanging from the upper lip, small teeth along the lower.
    for (float fu : {0.45f, 0.55f}) {
        float along = (v - top) / 0.05f, across = std::fabs(u - fu) / 0.016f;
        if (along > 0 && along < 1 && across < 1 - along)
            c = Rgb(250, 250, 235) * (1 - 0.25f * across);
    }
    for (int i = -3; i <= 3; ++i) {
        float tu = 0.5f + i * 0.03f;
        float tq = (tu - 0.5f) / 0.14f;
        float tb = 0.53f + 0.10f * (1 - tq * tq) - 0.035f * tq * tq;
        float along = (tb - v) / 0.022f, across = std::fabs(u - tu) / 0.009f;
        if (i != 0 && along > 0 && along < 1 && across < 1 - along)
            c = Rgb(240, 240, 225);
    }
    return Mix(c, Rgb(40, 10, 40), lip);
}

// The spots, on the flanks, clear of the face.
void PlaceSpots(Spot* spots, int count, const SkinStyle& style) {
    Prng rng(1717u);
    for (int i = 0; i < count; ++i) {
        float side = rng.Uniform() < 0.5f ? -1.0f : 1.0f;
        spots[i] = {0.5f + side * rng.Range(0.2f, style.spotsFromFace), rng.Range(0.12f, 0.9f),
                    rng.Range(0.025f, 0.05f)};
    }
}

// Everything but the eyes, at sheet point (u, v).
Color Skin(float u, float v, const Spot* spots, int spotCount, const SkinStyle& style) {
    Color c = BodyPattern(u, v, spots, spotCount, style);
    for (float cheek : {0.31f, 0.69f}) {
        float d = std::sqrt((u - cheek) * (u - cheek) + (v - 0.47f) * (v - 0.47f));
        c = Mix(c, Rgb(240, 110, 170), SmoothStep(0.05f, 0.0f, d) * 0.6f);
    }
    c = Mix(c, Rgb(40, 10, 50), Brow(u, v));
    return Mouth(u, v, c);
}

}  // namespace

Image MakeEnemySheet() {
    const int size = 256;
    Image img(size, size);
    Spot spots[14];
    PlaceSpots(spots, 14, kSheetStyle);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            Color c = Skin(u, v, spots, 14, kSheetStyle);
            for (float eu : kEyeU)
                c = Eye(u - eu, v - kEyeV, c);
            // Crown and feet fade into the plain body colour; the edge rows are plain.
            float edge = SmoothStep(0.0f, 0.07f, v) * SmoothStep(1.0f, 0.93f, v);
            c = Mix(kBody, c, edge);
            if (y == 0 || y == size - 1)
                c = kBody;
            img.At(x, y) = c;
        }
    return img;
}

Image MakeEnemySkin() {
    const int size = 256;
    Image img(size, size);
    Spot spots[14];
    PlaceSpots(spots, 14, kGameStyle);
    const Color plain = kBody * 0.975f;  // the fur's mean on the body colour
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float pu = (x + 0.5f) / size, pv = (y + 0.5f) / size;
            Color c = Skin(SheetU(pu), SheetV(pv), spots, 14, kGameStyle);
            c = Eye(pu - kPaintedEyeU, pv - kEyeV, c);
            // The crown (down past the first ring) and the unseen underside
            // are plain; so are the edge rows.
            float edge = SmoothStep(0.1f, 0.22f, pv) * SmoothStep(0.86f, 0.8f, pv);
            c = Mix(plain, c, edge);
            if (y == 0 || y == size - 1)
                c = plain;
            img.At(x, y) = c;
        }
    return img;
}

}  // namespace pictures
