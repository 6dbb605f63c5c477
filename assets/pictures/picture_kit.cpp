/*
 * Holds pictures as unclamped floats while they are painted and turns them into bytes only on the
 * way to disk. The BMP and JPEG writers pass each channel through ToByte, while the PNG and icon
 * writers take finished RGBA bytes. Text masks usually go through Dilate and then Blur, which
 * return new masks and leave their input alone. Noise is a pure function of coordinates and seed,
 * so it can be sampled in any order, whereas Prng carries state and its results depend on the
 * order of calls.
 */
#include "assets/pictures/picture_kit.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pictures {

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }
float Fract(float x) { return x - std::floor(x); }
Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

float SmoothStep(float edge0, float edge1, float x) {
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

uint8_t ToByte(float channel) {
    // Adding a half before floor rounds to the nearest byte: 0.5 becomes 127.5, then 128.
    float v = std::floor(Clamp01(channel) * 255.0f + 0.5f);
    return uint8_t(v);
}

Image::Image(int width, int height, Color fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, fill) {}

Color Image::Sample(float u, float v) const {
    // Texel centres lie at half-integers, hence the shift by 0.5. At u = 0 and width 256, fx is
    // -0.5, so columns 255 and 0 are mixed equally and no seam shows.
    float fx = Fract(u) * m_width - 0.5f, fy = Fract(v) * m_height - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto wrapped = [this](int x, int y) -> const Color& {
        // The remainder of a negative int is negative or zero in C++, so the period is added
        // before the second remainder: -1 becomes 255 at width 256.
        x = (x % m_width + m_width) % m_width;
        y = (y % m_height + m_height) % m_height;
        return At(x, y);
    };
    Color top = Mix(wrapped(x0, y0), wrapped(x0 + 1, y0), tx);
    Color bottom = Mix(wrapped(x0, y0 + 1), wrapped(x0 + 1, y0 + 1), tx);
    return Mix(top, bottom, ty);
}

void Image::Blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || a <= 0)
        return;
    Color& p = At(x, y);
    p = Mix(p, c, Clamp01(a));
}

float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return values[size_t(y) * width + x];
}

Mask Dilate(const Mask& mask, int radius) {
    struct Offset {
        int dx, dy;
        float weight;  // anti-aliased rim of the disc
    };
    std::vector<Offset> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            float d = std::sqrt(float(dx * dx + dy * dy));
            // Weights are 1 up to radius - 0.5 and fall to 0 at radius + 0.5. For radius 1 the
            // centre weighs 1, the four direct neighbours 0.5 and the diagonals about 0.09.
            if (d <= radius + 0.5f)
                disc.push_back({dx, dy, Clamp01(radius + 0.5f - d)});
        }
    Mask out = mask;
    // Each covered source pixel raises its disc of neighbours.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // Reads the source mask, not out; otherwise pixels raised earlier in the scan would
            // spread again and the shape would grow past the radius.
            const float v = mask.values[size_t(y) * mask.width + x];
            if (v <= 0)
                continue;
            for (const Offset& o : disc) {
                int nx = x + o.dx, ny = y + o.dy;
                if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height)
                    continue;
                float& target = out.values[size_t(ny) * mask.width + nx];
                target = std::max(target, v * o.weight);
            }
        }
    return out;
}

namespace {

// One horizontal then one vertical box pass of half-width r.
Mask BoxBlur(const Mask& in, int r) {
    Mask tmp = in, out = in;
    // The full window width is the divisor even where the window hangs over the border. Mask::At
    // gives 0 there, so coverage fades towards the edges, and text needs an empty margin to keep
    // its glow.
    float norm = 1.0f / (2 * r + 1);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float s = 0;
            for (int k = -r; k <= r; ++k)
                s += in.At(x + k, y);
            tmp.values[size_t(y) * in.width + x] = s * norm;
        }
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float s = 0;
            for (int k = -r; k <= r; ++k)
                s += tmp.At(x, y + k);
            out.values[size_t(y) * in.width + x] = s * norm;
        }
    return out;
}

}  // namespace

Mask Blur(const Mask& mask, int radius) {
    // A radius of 28 gives r = 14, a 29-pixel window, and the three rounds together reach 42
    // pixels. Radii below 2 still blur with r = 1.
    int r = std::max(1, radius / 2);
    return BoxBlur(BoxBlur(BoxBlur(mask, r), r), r);
}

// Zero must never become the state: xorshift maps it to itself, and every later number would be 0.
Prng::Prng(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}

uint32_t Prng::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and stays below 1.
float Prng::Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
float Prng::Range(float low, float high) { return low + (high - low) * Uniform(); }

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
    // The casts to unsigned make the overflowing products wrap in a defined way, for negative
    // coordinates too.
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Lattice(int x, int y, int period, uint32_t seed) {
    // Wrapping before hashing is what makes the noise repeat: with period 12, cell 12 hashes as
    // cell 0 and cell -1 as cell 11. The period must be positive.
    x = (x % period + period) % period;
    y = (y % period + period) % period;
    return (Hash(x, y, seed) >> 8) * (1.0f / 16777215.0f);
}

// Slope and curvature are both 0 at t = 0 and t = 1, so neighbouring cells join without visible
// creases.
float Quintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float PeriodicNoise(float x, float y, int period, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float tx = Quintic(x - x0), ty = Quintic(y - y0);
    float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}

float TiledFbm(float u, float v, int cells, int octaves, float gain, uint32_t seed) {
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Coordinates and period use the same cell count, so each octave tiles by itself. The seed
        // changes per octave to keep the layers from repeating one lattice pattern.
        sum += amp * PeriodicNoise(u * cells, v * cells, cells, seed + 101u * o);
        total += amp;
        amp *= gain;
        cells *= 2;
    }
    // Dividing by the summed amplitudes keeps the range: three octaves at gain 0.5 add up to 1.75.
    // At least one octave is needed, or this is 0/0.
    return sum / total;
}

namespace {

void PutLe(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

bool WriteBmp(const Image& image, const std::string& path) {
    const int w = image.Width(), h = image.Height();
    // Rounds the row up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    // The zero fill also supplies the row padding and the header fields not set below, such as
    // compression, where 0 means none.
    std::vector<uint8_t> file(54 + stride * h, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe(file, 2, uint32_t(file.size()), 4);
    PutLe(file, 10, 54, 4);           // pixel data offset
    PutLe(file, 14, 40, 4);           // info header size
    PutLe(file, 18, uint32_t(w), 4);
    PutLe(file, 22, uint32_t(h), 4);  // positive: rows stored bottom-up
    PutLe(file, 26, 1, 2);            // planes
    PutLe(file, 28, 24, 2);           // bits per pixel
    PutLe(file, 34, uint32_t(stride * h), 4);
    PutLe(file, 38, 2835, 4);         // 72 dpi
    PutLe(file, 42, 2835, 4);
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        uint8_t* out = &file[54 + stride * row];
        for (int x = 0; x < w; ++x) {
            const Color& c = image.At(x, y);
            out[3 * x] = ToByte(c.b);
            out[3 * x + 1] = ToByte(c.g);
            out[3 * x + 2] = ToByte(c.r);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first in the expression so the file is closed even after a short write. Its
    // result counts because buffered bytes may only fail to reach the disk here.
    return std::fclose(f) == 0 && ok;
}

bool WriteJpeg(const Image& image, const std::string& path, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(image.Width());
    cinfo.image_height = JDIMENSION(image.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, since the file's colour space is derived from it,
    // and must precede the quality and DCT settings, which it would reset.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(image.Width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < image.Width(); ++x) {
            const Color& c = image.At(x, y);
            row[3 * x] = ToByte(c.r);
            row[3 * x + 1] = ToByte(c.g);
            row[3 * x + 2] = ToByte(c.b);
        }
        JSAMPROW rows[1] = {row.data()};
        // Advances cinfo.next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes out the last compressed data through f, so it has to run before fclose.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

bool WritePng(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path) {
    // The library reads width * height * 4 bytes without knowing the vector's length, so a
    // mismatch is refused here.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 says the data is already 8-bit; the second is the row stride, where 0 means rows
    // packed without gaps.
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// An icon picture as the .ico holds it: BITMAPINFOHEADER (the height counts
// the colour rows and the mask rows), BGRA rows bottom-up, the 1-bit mask
// rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> IconDib(const IconImage& image) {
    const int n = image.size;
    // One bit per pixel, rounded up to whole 32-bit words: 48 pixels need 6 bytes and take 8.
    const uint32_t maskStride = uint32_t((n + 31) / 32 * 4);
    std::vector<uint8_t> dib;
    PutLe(dib, 40, 4);
    PutLe(dib, uint32_t(n), 4);
    PutLe(dib, uint32_t(2 * n), 4);
    PutLe(dib, 1, 2);   // planes
    PutLe(dib, 32, 2);  // bits per pixel
    PutLe(dib, 0, 4);   // BI_RGB
    PutLe(dib, uint32_t(n) * n * 4 + maskStride * n, 4);
    for (int i = 0; i < 4; ++i)
        PutLe(dib, 0, 4);  // resolution, colours used and important
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * n + x) * 4];
            dib.insert(dib.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < n; ++x)
            if (image.rgba[(size_t(y) * n + x) * 4 + 3] == 0)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

}  // namespace

bool WriteIco(const std::vector<IconImage>& images, const std::string& path) {
    if (images.empty() || images.size() > 0xffff)
        return false;
    std::vector<uint8_t> head, body;
    PutLe(head, 0, 2);
    PutLe(head, 1, 2);  // an icon, not a cursor
    PutLe(head, uint32_t(images.size()), 2);
    // Pictures start after the 6-byte header and one 16-byte entry each, so seven pictures put the
    // first at byte 118.
    const uint32_t firstOffset = uint32_t(6 + 16 * images.size());
    for (const IconImage& image : images) {
        // Checked before the file is opened, so a bad picture leaves an existing file untouched.
        if (image.size < 1 || image.size > 256 || image.rgba.size() != size_t(image.size) * image.size * 4)
            return false;
        std::vector<uint8_t> dib = IconDib(image);
        head.push_back(uint8_t(image.size & 0xff));  // 256 is written as 0
        head.push_back(uint8_t(image.size & 0xff));
        PutLe(head, 0, 2);   // no palette, reserved
        PutLe(head, 1, 2);   // planes
        PutLe(head, 32, 2);  // bits per pixel
        PutLe(head, uint32_t(dib.size()), 4);
        // Must run before the append below, while body's size is still this picture's start.
        PutLe(head, firstOffset + uint32_t(body.size()), 4);
        body.insert(body.end(), dib.begin(), dib.end());
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
              std::fwrite(body.data(), 1, body.size(), f) == body.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace pictures
