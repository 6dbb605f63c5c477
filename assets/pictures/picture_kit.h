#pragma once
// Small toolkit for the picture generator: colours, float images, a seeded
// pseudo-random source, periodic value noise, and the two file writers.
// Everything here is deterministic: the same calls give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct Color {
    float r = 0, g = 0, b = 0;
};
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Color operator*(Color a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

float Clamp01(float x);
float Mix(float a, float b, float t);
Color Mix(Color a, Color b, float t);
// 0 below edge0, 1 above edge1, a smooth cubic between (edge0 may exceed edge1).
float SmoothStep(float edge0, float edge1, float x);
float Fract(float x);
// 0..255 colour given as three bytes, for palettes written by hand.
Color Rgb(int r, int g, int b);

// A picture of float colours (0..1 is the displayable range), row 0 on top.
class Image {
public:
    Image(int width, int height, Color fill = {});
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Color& At(int x, int y) { return m_pixels[size_t(y) * m_width + x]; }
    const Color& At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    // Bilinear sample at texture coordinates (u, v), v = 0 the top row;
    // wraps around on both axes like a repeating texture.
    Color Sample(float u, float v) const;
    // Blends c over pixel (x, y) with opacity a; out-of-range pixels are ignored.
    void Blend(int x, int y, Color c, float a);

private:
    int m_width, m_height;
    std::vector<Color> m_pixels;
};

// A one-channel coverage picture (0..1), row 0 on top; used for text and shapes.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> values;
    float At(int x, int y) const;  // 0 outside
};
// Grows the covered area by radius pixels (max over a disc).
Mask Dilate(const Mask& mask, int radius);
// Box blur applied three times, close to a Gaussian of about radius / 2.
Mask Blur(const Mask& mask, int radius);

// Seeded xorshift generator; never reads a clock.
class Prng {
public:
    explicit Prng(uint32_t seed);
    uint32_t Next();
    float Uniform();                      // [0, 1)
    float Range(float low, float high);   // [low, high)

private:
    uint32_t m_state;
};

// Value noise on an integer lattice that repeats every `period` cells on both
// axes, in [0, 1]. With period p and coordinates u * p, the noise tiles on the
// unit square.
float PeriodicNoise(float x, float y, int period, uint32_t seed);
// Sum of octaves of PeriodicNoise at coordinates (u, v) in the unit square,
// first octave with `cells` lattice cells across, each next one twice as fine
// and `gain` as strong; tiles on the unit square; result in [0, 1].
float TiledFbm(float u, float v, int cells, int octaves, float gain, uint32_t seed);

// Writes a 24-bit uncompressed BMP: 54-byte header, rows bottom-up padded to
// 4 bytes, blue-green-red byte order. Returns false when the file cannot be written.
bool WriteBmp(const Image& image, const std::string& path);
// Writes a baseline JPEG (3 components, YCbCr) with libjpeg at the given quality.
bool WriteJpeg(const Image& image, const std::string& path, int quality);
// Writes an 8-bit RGBA PNG from width x height pixels, top row first, with no
// time stamp, so the same pixels give the same bytes.
bool WritePng(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path);
// One picture of a Windows icon: size x size RGBA pixels, top row first.
struct IconImage {
    int size;
    std::vector<uint8_t> rgba;
};
// Writes a Windows .ico holding every picture (1 to 256 pixels square) as a
// 32-bit bottom-up DIB with its AND mask (set where alpha is 0), in the given
// order. Returns false for a bad size or when the file cannot be written.
bool WriteIco(const std::vector<IconImage>& images, const std::string& path);
// Rounds a float channel to a byte (clamped).
uint8_t ToByte(float channel);

}  // namespace pictures
