#pragma once
// An RGB picture in memory, filled from an uncompressed 24-bit BMP file.
#include <vector>

// Three bytes: red, green, blue. No alpha, no padding.
struct RgbPixel {
    unsigned char r, g, b;
};
static_assert(sizeof(RgbPixel) == 3, "RgbPixel is three packed bytes");

class CRgbImage {
public:
    CRgbImage();
    virtual ~CRgbImage();

    // Reads a 24-bit BMP. Pixel data are always taken from byte 54 on; row 0
    // of the image is the top row of the picture (the last row in the file).
    // Rows missing from a file cut short stay black and the load succeeds.
    // False for a missing file, a header under 54 bytes, no "BM", a bit count
    // other than 24, a negative size (top-down files), a width or height
    // beyond what a texture can hold (MaxTextureSide, checked before anything
    // is allocated), or memory that cannot be had; the image is then unchanged.
    bool Load(const char* fileName);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Pixel (x, y); m_scratch for any position outside the picture.
    RgbPixel& Pixel(int x, int y);
    const RgbPixel& Pixel(int x, int y) const;
    // Pixel x + y * width by linear index; m_scratch outside 0 .. count - 1.
    RgbPixel& operator[](int index);
    const RgbPixel& operator[](int index) const;
    int PixelCount() const { return (int)m_pixels.size(); }

    // Width w and height h with every pixel black; the old pixels are gone.
    // False (and the image unchanged) when w or h is negative, w, h or w * h
    // exceeds MAX_PIXELS or the memory cannot be had.
    bool Resize(int w, int h);
    // Every byte of every pixel becomes 0.
    void Clear();

    // The first pixel, tightly packed rows; m_scratch when the image is empty.
    const unsigned char* Data() const;

    enum { MAX_PIXELS = 1 << 26 };

    RgbPixel m_scratch;

private:
    int m_width;
    int m_height;
    std::vector<RgbPixel> m_pixels;
};
