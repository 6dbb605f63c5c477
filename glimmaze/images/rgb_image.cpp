/*
 * Reads a 24-bit BMP into a top-down array of RGB pixels and gives bounds-checked access to it.
 * Load checks both headers and the size limits before Resize replaces the pixels, so a refusal
 * leaves the old picture in place; from then on it returns true, even when rows are missing.
 * Positions outside the picture all share the one pixel m_scratch, which takes the place of an
 * error.
 */
#include "glimmaze/images/rgb_image.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/gl/wgl.h"

namespace {

const int FILE_HEADER_SIZE = 14;
const int INFO_HEADER_SIZE = 40;
const unsigned BMP_MAGIC = 19778;  // "BM" in file order

unsigned ReadU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

int32_t ReadS32(const unsigned char* p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

// Closes the file on every path out of Load.
struct FileCloser {
    FILE* file;
    ~FileCloser() { if (file) fclose(file); }
};

}  // namespace

CRgbImage::CRgbImage() : m_scratch{0, 0, 0}, m_width(0), m_height(0) {}

CRgbImage::~CRgbImage() {}

bool CRgbImage::Load(const char* fileName)
{
    FileCloser in{fopen(fileName, "rb")};
    if (!in.file)
        return false;
    unsigned char fileHeader[FILE_HEADER_SIZE];
    unsigned char info[INFO_HEADER_SIZE];
    if (fread(fileHeader, 1, sizeof fileHeader, in.file) != sizeof fileHeader)
        return false;
    if (fread(info, 1, sizeof info, in.file) != sizeof info)
        return false;
    if (ReadU16(fileHeader) != BMP_MAGIC || ReadU16(info + 14) != 24)
        return false;

    const int width = ReadS32(info + 4);
    const int height = ReadS32(info + 8);
    const int limit = MaxTextureSide();
    // Negative sizes pass this test and are refused by Resize.
    if (width > limit || height > limit)
        return false;  // no texture can hold it: refused before any allocation
    if (!Resize(width, height))
        return false;
    Clear();
    if (height == 0)
        return true;  // no rows to read, and no row buffer for a width alone

    // Rows in the file are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and
    // (15 + 3) & ~3 gives 16.
    const size_t stride = ((size_t)3 * width + 3) & ~(size_t)3;
    std::vector<unsigned char> row;
    try {
        row.assign(stride, 0);
    } catch (const std::bad_alloc&) {
        return true;  // the picture stays black, as for a file cut short
    }
    // The file stores the bottom row first, so y runs downwards. A short row ends the loop before
    // any of it is copied; a width of 0 ends it at once.
    for (int y = height - 1; y >= 0; --y) {
        const size_t got = fread(row.data(), 1, stride, in.file);
        if (got != stride || got == 0)
            break;
        for (int x = 0; x < width; ++x) {
            const unsigned char* b = &row[3 * (size_t)x];
            RgbPixel& p = Pixel(x, y);
            p.r = b[2];
            p.g = b[1];
            p.b = b[0];
        }
    }
    return true;
}

RgbPixel& CRgbImage::Pixel(int x, int y)
{
    // A write outside the picture lands in m_scratch and shows up in later reads outside it.
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return m_scratch;
    return m_pixels[x + (size_t)y * m_width];
}

const RgbPixel& CRgbImage::Pixel(int x, int y) const
{
    return const_cast<CRgbImage*>(this)->Pixel(x, y);
}

RgbPixel& CRgbImage::operator[](int index)
{
    if (index < 0 || index >= (int)m_pixels.size())
        return m_scratch;
    return m_pixels[index];
}

const RgbPixel& CRgbImage::operator[](int index) const
{
    return (*const_cast<CRgbImage*>(this))[index];
}

bool CRgbImage::Resize(int w, int h)
{
    // The product is taken in 64 bits, so w * h cannot overflow before it is compared.
    if (w < 0 || h < 0 || w > MAX_PIXELS || h > MAX_PIXELS || (int64_t)w * h > MAX_PIXELS)
        return false;
    try {
        // The new pixels are built aside: if the allocation throws, m_pixels and the size still
        // describe the old picture.
        std::vector<RgbPixel> pixels((size_t)w * h, RgbPixel{0, 0, 0});
        m_pixels.swap(pixels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_width = w;
    m_height = h;
    return true;
}

void CRgbImage::Clear()
{
    for (RgbPixel& p : m_pixels)
        p = RgbPixel{0, 0, 0};
}

const unsigned char* CRgbImage::Data() const
{
    if (m_width <= 0 || m_height <= 0 || m_pixels.empty())
        return &m_scratch.r;
    return &m_pixels[0].r;
}
