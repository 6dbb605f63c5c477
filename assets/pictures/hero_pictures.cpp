// The hero's two pictures: the sphere-map environment and the glow disc.
// Hero.bmp is a warm sky, a soft horizon and a soft warm floor, so that the
// yellow-tinted hero reads as polished gold.
#include <cmath>

#include "assets/pictures/pictures.h"

namespace pictures {

namespace {

const float kPi = 3.14159265358979f;

// Ground below the horizon: a polished checker floor fading into the distance.
Color Ground(float x, float y, float z) {
    float t = -1.0f / std::fmin(y, -0.02f);
    float px = x * t, pz = z * t;
    int check = (int(std::floor(px * 0.8f)) + int(std::floor(pz * 0.8f))) & 1;
    float fade = std::exp(-t * 0.12f);
    Color near = check ? Rgb(120, 70, 30) : Rgb(40, 22, 10);
    Color far = Rgb(150, 100, 55);
    return Mix(far, near, fade);
}

// Two tall soft boxes and a sun over a sky's colour c: the sharp highlights
// of polished metal.
Color BoxesAndSun(Color c, float azimuth, float x, float y, float z) {
    for (float box : {-1.9f, 1.2f}) {
        float d = std::fabs(std::remainder(azimuth - box, 2 * kPi));
        float strip = SmoothStep(0.22f, 0.16f, d) * SmoothStep(0.75f, 0.6f, y) * SmoothStep(0.05f, 0.12f, y);
        c = Mix(c, Rgb(255, 240, 205), strip);
    }
    float sx = -0.45f, sy = 0.55f, sz = 0.70f;
    float sun = (x * sx + y * sy + z * sz) / std::sqrt(sx * sx + sy * sy + sz * sz);
    return c + Rgb(255, 250, 230) * (std::pow(Clamp01(sun), 400.0f) * 2.0f + std::pow(Clamp01(sun), 12.0f) * 0.35f);
}

Color Sky(float x, float y, float z) {
    float azimuth = std::atan2(x, -z);
    Color c = BoxesAndSun(Mix(Rgb(255, 226, 160), Rgb(140, 92, 50), std::pow(y, 0.6f)), azimuth, x, y, z);
    // Distant hills along the horizon.
    float hill = 0.05f + 0.10f * PeriodicNoise((azimuth / (2 * kPi) + 0.5f) * 12, 0.5f, 12, 9u);
    if (y < hill)
        c = Mix(Rgb(70, 45, 25), Rgb(140, 95, 50), y / hill);
    return c;
}

// The game's reflection: a soft warm floor that darkens smoothly away from a
// hazy horizon, with only broad, gentle variations: polished gold shows it as
// a smooth warm shading, never as a pattern.
Color SoftFloor(float x, float y, float z) {
    float down = Clamp01(-y);  // 0 at the horizon, 1 straight down
    float azimuth = std::atan2(x, -z);
    float broad = PeriodicNoise((azimuth / (2 * kPi) + 0.5f) * 3, down * 2, 3, 23u);
    // Darkening gently from the horizon: a steep start shows on the hero's
    // back as a hard rim.
    Color c = Mix(Rgb(196, 140, 72), Rgb(92, 54, 22), SmoothStep(0.0f, 1.0f, down));
    c = c * (0.92f + 0.16f * broad);
    // A faint warm glow on the floor under the sun's side.
    float glow = Clamp01(-x * 0.45f + z * 0.7f);
    return c + Rgb(60, 40, 15) * (std::pow(glow, 3.0f) * (1 - down) * 0.6f);
}

// The game's sky: the soft boxes and the sun of the splash's sky, over a
// horizon of low hills whose edge is soft.
Color SoftSky(float x, float y, float z) {
    float azimuth = std::atan2(x, -z);
    Color c = BoxesAndSun(Mix(Rgb(255, 226, 160), Rgb(150, 104, 58), std::pow(y, 0.6f)), azimuth, x, y, z);
    float hill = 0.05f + 0.08f * PeriodicNoise((azimuth / (2 * kPi) + 0.5f) * 12, 0.5f, 12, 9u);
    Color land = Mix(Rgb(150, 100, 55), Rgb(200, 146, 80), Clamp01(y / hill));
    return Mix(land, c, SmoothStep(hill - 0.03f, hill + 0.03f, y));
}

Color GoldEnvironment(float x, float y, float z) {
    float len = std::sqrt(x * x + y * y + z * z);
    x /= len, y /= len, z /= len;
    // The floor meets the hills' foot without an edge, over a band wide
    // enough that the hero's curved back shows a gradual horizon.
    float skyward = SmoothStep(-0.3f, 0.25f, y);
    if (skyward <= 0)
        return SoftFloor(x, y, z);
    if (skyward >= 1)
        return SoftSky(x, y, z);
    return Mix(SoftFloor(x, y, z), SoftSky(x, std::fmax(y, 0.0f), z), skyward);
}

}  // namespace

// The splash picture's golden hero reflects this one (a checker floor).
Color HeroEnvironment(float x, float y, float z) {
    float len = std::sqrt(x * x + y * y + z * z);
    x /= len, y /= len, z /= len;
    if (y < 0)
        return Ground(x, y, z);
    return Sky(x, y, z);
}

Image MakeHeroEnvironment() {
    const int size = 256;
    Image img(size, size);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            // The game uploads this picture bottom row first: t grows upward.
            float sx = 2 * (i + 0.5f) / size - 1, sy = 1 - 2 * (j + 0.5f) / size;
            float r2 = sx * sx + sy * sy;
            if (r2 > 0.998f) {  // outside the disc: the colour at its rim
                float k = std::sqrt(0.998f / r2);
                sx *= k, sy *= k, r2 = 0.998f;
            }
            float nz = std::sqrt(1 - r2);
            img.At(i, j) = GoldEnvironment(2 * nz * sx, 2 * nz * sy, 2 * nz * nz - 1);
        }
    return img;
}

Image MakeShadow() {
    const int size = 128;
    const float radius = size / 2 - 2.0f, centre = size / 2.0f;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            float r = std::sqrt(dx * dx + dy * dy) / radius;
            if (r >= 1)
                continue;  // black: the game discards these texels
            // Opacity 248/255 in the middle, falling smoothly to 1/255 at the rim.
            float alpha = 248.0f * std::pow(1 - r * r, 2.2f);
            float mean = std::floor(256.0f - alpha + 0.5f);
            mean = std::fmin(255.0f, std::fmax(1.0f, mean));
            img.At(x, y) = Color{mean / 255.0f, mean / 255.0f, mean / 255.0f};
        }
    return img;
}

}  // namespace pictures
