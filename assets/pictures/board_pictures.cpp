// The four board pictures: wall sides, wall tops, floor tile, background.
#include <cmath>

#include "assets/pictures/pictures.h"

namespace pictures {

namespace {

const float kPi = 3.14159265358979f;
// Planks run along u and stack in v; in the 256-pixel wood picture each is 64 rows high.
const int kPlanks = 4;

// Grain brightness of plank p at (u, v) in 0..1: long wavy rings along u.
float WoodGrain(float u, float v, int p) {
    // Both noises bend the ring phase, and p varies them so neighbouring planks differ. v spans
    // the whole picture here, so its 16 cycles put four rings in each plank.
    float warp = TiledFbm(u, v, 4, 4, 0.5f, 11u + p);
    float slow = TiledFbm(u, 0.37f * p, 2, 3, 0.5f, 17u);
    float rings = 0.5f + 0.5f * std::sin((v * kPlanks * 4.0f + warp * 2.5f + slow * 3.0f + p * 1.7f) * 2 * kPi);
    // Cubing leaves narrow bright crests between wide dark bands: 0.5 drops to 0.125.
    rings = std::pow(rings, 3.0f);
    float fibres = PeriodicNoise(u * 16, v * 512, 16, 31u + p);
    return Clamp01(0.65f * rings + 0.35f * fibres);
}

// Darkens a disc around a knot centre with rings of its own.
float Knot(float u, float v, float cu, float cv) {
    // v is plank-local while u spans the picture, so the 0.05 limit reaches about 21 pixels along
    // the grain (0.05 / 0.6 * 256) but only about 3 across it (0.05 * 64).
    float du = (u - cu) * 0.6f, dv = v - cv;
    float d = std::sqrt(du * du + dv * dv);
    if (d > 0.05f)
        return 0;
    return (1 - d / 0.05f) * (0.6f + 0.4f * std::sin(d * 260));
}

// d is the length of (dx, dy) and must not be zero, since the shade divides by it; the caller adds
// 0.01. Pixels up and left of the centre come out brightest.
Color Nail(float d, float dx, float dy) {
    Color metal = Mix(Rgb(70, 70, 75), Rgb(200, 200, 205), Clamp01(0.5f - 0.5f * (dx + dy) / d));
    return metal;
}

}  // namespace

Image MakeWood() {
    const int size = 256;
    Image img(size, size);
    const Color light = Rgb(214, 150, 84), dark = Rgb(128, 70, 32), gap = Rgb(46, 22, 10);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // Sampling at pixel centres keeps v below 1 (at most 255.5 / 256), so p never exceeds
            // 3.
            int p = int(v * kPlanks);
            float lv = v * kPlanks - p;
            Color c = Mix(dark, light, WoodGrain(u, v, p));
            // Gives each plank its own tone: the remainders 0, 2, 4, 1 become factors 0.9, 0.95,
            // 1.0 and 0.925.
            c = c * (0.9f + 0.1f * float((p * 37) % 5) / 4.0f);
            float knot = Knot(Fract(u + 0.31f * p), lv, 0.5f, 0.45f + 0.1f * (p % 2));
            c = Mix(c, Rgb(90, 45, 18), knot * 0.8f);
            // Bevels: lit just under each gap, shaded just over the next one.
            c = c * (1 + 0.25f * SmoothStep(0.12f, 0.03f, lv) - 0.35f * SmoothStep(0.86f, 0.97f, lv));
            // The two weights cover opposite ends of lv, so at most one is non-zero and their sum
            // stays within 0..1.
            c = Mix(c, gap, SmoothStep(0.035f, 0.015f, lv) + SmoothStep(0.965f, 0.985f, lv));
            img.At(x, y) = c;
            // Nails at both ends of every plank.
            for (float nu : {0.07f, 0.93f}) {
                // Both offsets are in pixels, which keeps the nail round although lv covers only a
                // quarter of the picture.
                float dx = (u - nu) * size, dy = (lv - 0.5f) * size / kPlanks;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < 5.5f)
                    img.At(x, y) = Mix(img.At(x, y), Nail(d + 0.01f, dx, dy), Clamp01(5.5f - d));
            }
        }
    return img;
}

Image MakeWallTop() {
    const int size = 256;
    Image img(size, size);
    const Color stone = Rgb(46, 92, 96), vein = Rgb(140, 200, 190), rim = Rgb(88, 140, 138);
    const Color gold = Rgb(240, 190, 70);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float n = TiledFbm(u, v, 4, 5, 0.55f, 77u);
            // Crossing the picture moves the phase by whole multiples of pi, where |sin| repeats,
            // so the veins meet at the edges. The 12th power thins them: 0.9 becomes 0.28.
            float veins = std::pow(1 - std::fabs(std::sin((u * 2 + v * 3 + n * 4) * kPi)), 12.0f);
            Color c = Mix(stone * (0.8f + 0.4f * n), vein, veins * 0.6f);
            // Bevelled rim: light from the top-left.
            float edge = std::fmin(std::fmin(u, v), std::fmin(1 - u, 1 - v));
            if (edge < 0.09f) {
                // The diagonals split the rim into left 1.25, bottom 0.6, top 1.35 and right 0.7;
                // (0.5, 0.02), for example, falls in the top part.
                float light = (u < v ? (u < 1 - v ? 1.25f : 0.6f) : (v < 1 - u ? 1.35f : 0.7f));
                c = rim * (0.85f + 0.3f * n) * light;
            }
            c = c * (1 - 0.6f * SmoothStep(0.02f, 0.0f, edge));
            // The product is a thin dark line, full from 0.09 to 0.095, that covers the hard
            // switch from rim to stone at 0.09.
            c = Mix(c, Rgb(20, 40, 42), SmoothStep(0.08f, 0.09f, edge) * SmoothStep(0.105f, 0.095f, edge));
            // Golden inlay: a diamond band and a ring around the centre.
            float du = u - 0.5f, dv = v - 0.5f;
            float diamond = std::fabs(std::fabs(du) + std::fabs(dv) - 0.3f);
            float ring = std::fabs(std::sqrt(du * du + dv * dv) - 0.1f);
            float inlay = std::fmax(SmoothStep(0.018f, 0.010f, diamond), SmoothStep(0.016f, 0.008f, ring));
            Color goldShade = gold * (0.8f + 0.4f * (0.5f - du - dv));
            c = Mix(c, goldShade, inlay);
            img.At(x, y) = c;
        }
    return img;
}

Image MakeFloorTile() {
    const int size = 256;
    Image img(size, size);
    const Color cream = Rgb(238, 228, 204), sand = Rgb(206, 186, 150), grout = Rgb(58, 50, 44);
    const Color accent = Rgb(150, 110, 70);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float n = TiledFbm(u, v, 8, 4, 0.5f, 5u);
            Color c = Mix(sand, cream, n);
            float edge = std::fmin(std::fmin(u, v), std::fmin(1 - u, 1 - v));
            c = c * (1 - 0.15f * SmoothStep(0.08f, 0.02f, edge));
            // A compass star and a ring in the middle.
            float du = u - 0.5f, dv = v - 0.5f;
            float r = std::sqrt(du * du + dv * dv), a = std::atan2(dv, du);
            // Eight straight-edged points, the four main ones longer.
            float tri = 1 - 2 * std::fabs(Fract(a * 4 / (2 * kPi)) - 0.5f);
            // The half-period shift puts these peaks on the axes, while those of tri lie on the
            // diagonals.
            float main = 1 - 2 * std::fabs(Fract(a * 4 / (2 * kPi) + 0.5f) - 0.5f);
            // The star's radius at angle a: 0.25 at a main tip, 0.15 at a diagonal one, about
            // 0.066 midway between.
            float star = std::fmax(0.04f + 0.21f * std::pow(main, 3.0f), 0.04f + 0.11f * std::pow(tri, 3.0f));
            c = Mix(c, accent, SmoothStep(star + 0.008f, star - 0.008f, r) * 0.7f);
            c = Mix(c, accent, SmoothStep(0.012f, 0.004f, std::fabs(r - 0.3f)) * 0.8f);
            // Blended last so that it covers everything else; each tile carries half of the joint
            // shared with its neighbour.
            c = Mix(c, grout, SmoothStep(0.025f, 0.012f, edge));
            img.At(x, y) = c;
        }
    return img;
}

Image MakeLandscape() {
    const int size = 512;
    Image img(size, size);
    const Color space = Rgb(6, 8, 26), magenta = Rgb(190, 50, 150), teal = Rgb(30, 150, 200);
    const Color glow = Rgb(255, 190, 120);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float wu = TiledFbm(u, v, 3, 4, 0.5f, 301u), wv = TiledFbm(u, v, 3, 4, 0.5f, 302u);
            // Sampling at noise-shifted coordinates pulls the clouds into swirls. The second layer
            // turns the same shift by a quarter turn, so the two drift apart.
            float a = TiledFbm(u + 0.25f * wu, v + 0.25f * wv, 4, 6, 0.55f, 303u);
            float b = TiledFbm(u - 0.2f * wv, v + 0.2f * wu, 3, 6, 0.55f, 304u);
            float cloudA = SmoothStep(0.42f, 0.8f, a), cloudB = SmoothStep(0.45f, 0.8f, b);
            Color c = space + magenta * (cloudA * cloudA * 1.2f) + teal * (cloudB * cloudB * 1.1f);
            // Glows only where both clouds overlap: 0.5 and 0.5 give 0.25^1.5 * 0.9, about 0.11.
            c = c + glow * std::pow(cloudA * cloudB, 1.5f) * 0.9f;
            img.At(x, y) = c;
        }
    // Stars, drawn with wrap-around so the picture still tiles.
    Prng rng(4242u);
    for (int i = 0; i < 700; ++i) {
        float sx = rng.Range(0, size), sy = rng.Range(0, size);
        // The fourth power keeps most stars small: a draw of 0.5 gives 0.7, while the limit is
        // 2.2.
        float radius = 0.6f + 1.6f * std::pow(rng.Uniform(), 4.0f);
        float bright = rng.Range(0.4f, 1.0f);
        Color tint = Mix(Rgb(170, 200, 255), Rgb(255, 230, 200), rng.Uniform());
        int r = int(radius) + 2;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Adding size before the remainder keeps it from going negative: column 0 with dx
                // = -2 lands on 254. The distance below uses the unwrapped position, so a star
                // split by the edge keeps its shape.
                int px = (int(sx) + dx + size) % size, py = (int(sy) + dy + size) % size;
                float fx = int(sx) + dx + 0.5f - sx, fy = int(sy) + dy + 0.5f - sy;
                float d = std::sqrt(fx * fx + fy * fy);
                float a = bright * Clamp01(radius + 0.5f - d);
                Color& p = img.At(px, py);
                p = p + tint * a;
            }
    }
    return img;
}

}  // namespace pictures
