// The hero's two pictures: the sphere-map environment and the glow disc.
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

Color Sky(float x, float y, float z) {
    float azimuth = std::atan2(x, -z);
    Color c = Mix(Rgb(255, 226, 160), Rgb(140, 92, 50), std::pow(y, 0.6f));
    // Two tall soft boxes and a sun give the sharp highlights of polished metal.
    for (float box : {-1.9f, 1.2f}) {
        float d = std::fabs(std::remainder(azimuth - box, 2 * kPi));
        float strip = SmoothStep(0.22f, 0.16f, d) * SmoothStep(0.75f, 0.6f, y) * SmoothStep(0.05f, 0.12f, y);
        c = Mix(c, Rgb(255, 240, 205), strip);
    }
    float sx = -0.45f, sy = 0.55f, sz = 0.70f;
    float sun = (x * sx + y * sy + z * sz) / std::sqrt(sx * sx + sy * sy + sz * sz);
    c = c + Rgb(255, 250, 230) * (std::pow(Clamp01(sun), 400.0f) * 2.0f + std::pow(Clamp01(sun), 12.0f) * 0.35f);
    // Distant hills along the horizon.
    float hill = 0.05f + 0.10f * PeriodicNoise((azimuth / (2 * kPi) + 0.5f) * 12, 0.5f, 12, 9u);
    if (y < hill)
        c = Mix(Rgb(70, 45, 25), Rgb(140, 95, 50), y / hill);
    return c;
}

}  // namespace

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
            img.At(i, j) = HeroEnvironment(2 * nz * sx, 2 * nz * sy, 2 * nz * nz - 1);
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
