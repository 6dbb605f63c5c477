// The BMP reader on small files made here: row order, colour order, padding,
// files cut short, and the files it must refuse without crashing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "glimmaze/images/rgb_image.h"
#include "temp_folder.h"

namespace {

// Builds BMP files byte by byte in memory, writes them to a temporary folder and checks what
// CRgbImage makes of them. The byte helpers lay out a 54-byte header and pixel rows whose values
// follow from column and stored row, so a test can compute the colour it expects instead of
// keeping a copy. One table covers files that load and files that are refused; the later tests
// look at the pixel offset, failed loads, out-of-range access and clearing.
typedef std::vector<unsigned char> Bytes;

// Writes in place, low byte first, as BMP stores numbers; b must already reach past at + 1. For
// example 0x0118 becomes 18 01.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    // The low half goes first, so the four bytes are little-endian too. A negative size cast to
    // uint32_t keeps its two's complement bits: -2 is stored as FE FF FF FF.
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// The 54 header bytes, with `extra` unread bytes after them before the pixels.
Bytes Header(int width, int height, int bitCount = 24, const char* magic = "BM", int extra = 0)
{
    Bytes b(54 + extra, 0);
    b[0] = magic[0];
    b[1] = magic[1];
    Put32(b, 10, 54 + extra);  // pixel-data offset: never examined
    Put32(b, 14, 40);
    Put32(b, 18, (uint32_t)width);
    Put32(b, 22, (uint32_t)height);
    Put16(b, 26, 1);
    Put16(b, 28, bitCount);
    // The extra bytes count up from 0xA0, so a test can tell which of them ended up in which
    // colour channel.
    for (int i = 0; i < extra; ++i)
        b[54 + i] = 0xA0 + i;
    return b;
}

// The stored bytes (blue, green, red) of column x in the file's row fr
// (fr 0 = first stored = bottom of the picture). (0, 0) is 10, 20, 30.
unsigned char StoredB(int x, int fr) { return 10 + x + 16 * fr; }
unsigned char StoredG(int x, int fr) { return 20 + x + 16 * fr; }
unsigned char StoredR(int x, int fr) { return 30 + x + 16 * fr; }

// `rowBytes` bytes of 24-bit pixel data: whole padded rows, the padding 0xEE.
Bytes PixelData(int width, size_t rowBytes)
{
    // Rounds the row up to a multiple of 4: width 5 gives (15 + 3) & ~3 = 16, width 4 gives 15 &
    // ~3 = 12.
    const size_t stride = (3 * width + 3) & ~3;
    Bytes b;
    // The size is checked in both loops, so the data may end inside a row. That is how the cut
    // files are made.
    for (int fr = 0; b.size() < rowBytes; ++fr) {
        for (size_t i = 0; i < stride && b.size() < rowBytes; ++i) {
            // Three bytes per column: i = 7 is column 2, and 7 % 3 = 1 makes it the green byte.
            const int x = (int)i / 3;
            if ((int)i >= 3 * width)
                b.push_back(0xEE);
            else
                b.push_back(i % 3 == 0 ? StoredB(x, fr) : i % 3 == 1 ? StoredG(x, fr) : StoredR(x, fr));
        }
    }
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// count must not exceed b.size(), since the end iterator is not checked.
Bytes Prefix(const Bytes& b, size_t count) { return Bytes(b.begin(), b.begin() + count); }

// storedRows may be a fraction and need not match height, which goes into the header unchanged.
// Width 3 with 2.5 rows gives 12 * 2.5 = 30 bytes: two whole rows and 6 bytes of a third.
Bytes Bmp24(int width, int height, double storedRows)
{
    const size_t stride = (3 * width + 3) & ~3;
    return Concat(Header(width, height), PixelData(width, (size_t)(stride * storedRows)));
}

// One file and the outcome expected of it. For a refused file the sizes are 0, because the image
// it is loaded into starts out empty.
struct BmpCase {
    const char* name;
    Bytes file;
    bool loads;
    int width, height;
    int rowsRead;  // stored rows that arrive complete; the others stay black
};

class BmpReader : public ::testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(BmpReader, ReadsAndRefusesFilesAsWritten)
{
    // A width or height of 0 loads and keeps the other dimension, yet an absurd dimension is
    // refused even when the other is 0 and the product is therefore 0. The case just over the
    // limit works for any MAX_PIXELS: dividing by 4096, adding 1 and multiplying back always
    // exceeds it.
    const BmpCase cases[] = {
        {"1x1: bytes 10 20 30 are blue, green, red", Bmp24(1, 1, 1), true, 1, 1, 1},
        {"width 5: rows padded from 15 to 16 bytes", Bmp24(5, 3, 3), true, 5, 3, 3},
        {"width 4: no padding", Bmp24(4, 2, 2), true, 4, 2, 2},
        {"pixel data stop halfway", Bmp24(3, 4, 2), true, 3, 4, 2},
        {"last row cut inside", Bmp24(3, 4, 2.5), true, 3, 4, 2},
        {"no pixel data at all", Bmp24(3, 4, 0), true, 3, 4, 0},
        {"trailing bytes after the pixels", Concat(Bmp24(2, 2, 2), Bytes(7, 0x55)), true, 2, 2, 2},
        {"width 0", Header(0, 3), true, 0, 3, 0},
        {"height 0", Header(3, 0), true, 3, 0, 0},
        {"not BM", Concat(Header(2, 2, 24, "BA"), PixelData(2, 16)), false, 0, 0, 0},
        {"MB reversed", Concat(Header(2, 2, 24, "MB"), PixelData(2, 16)), false, 0, 0, 0},
        {"8-bit", Concat(Header(2, 2, 8), Bytes(1024 + 8, 1)), false, 0, 0, 0},
        {"32-bit", Concat(Header(2, 2, 32), Bytes(16, 1)), false, 0, 0, 0},
        {"header of 53 bytes", Prefix(Header(2, 2), 53), false, 0, 0, 0},
        {"file header only", Prefix(Header(2, 2), 14), false, 0, 0, 0},
        {"empty file", Bytes(), false, 0, 0, 0},
        {"top-down (negative height)", Concat(Header(2, -2), PixelData(2, 16)), false, 0, 0, 0},
        {"negative width", Concat(Header(-2, 2), PixelData(2, 16)), false, 0, 0, 0},
        {"absurd size", Concat(Header(0x7FFFFFFF, 0x7FFFFFFF), PixelData(2, 16)), false, 0, 0, 0},
        {"most negative size", Concat(Header(INT32_MIN, INT32_MIN), PixelData(2, 16)), false, 0, 0, 0},
        {"size just over the limit", Header(CRgbImage::MAX_PIXELS / 4096 + 1, 4096), false, 0, 0, 0},
        {"absurd width, height 0", Header(0x7FFFFFFF, 0), false, 0, 0, 0},
        {"absurd height, width 0", Header(0, 0x7FFFFFFF), false, 0, 0, 0},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new image per case, so that sizes left by an earlier file can't hide a refused load
        // that changed something.
        CRgbImage image;
        ASSERT_EQ(image.Load(m_folder.Write("case.bmp", c.file).c_str()), c.loads);
        ASSERT_EQ(image.Width(), c.width);
        ASSERT_EQ(image.Height(), c.height);
        ASSERT_EQ(image.PixelCount(), c.width * c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int fr = c.height - 1 - y;  // the file stores the bottom row first
                // A row cut inside counts as not read at all. With height 4 and 2.5 stored rows,
                // fr 0 and 1 (y 3 and 2) have their colours, while fr 2 and 3 (y 1 and 0) must be
                // black.
                const bool read = fr < c.rowsRead;
                const RgbPixel& p = image.Pixel(x, y);
                EXPECT_EQ(p.r, read ? StoredR(x, fr) : 0) << x << "," << y;
                EXPECT_EQ(p.g, read ? StoredG(x, fr) : 0) << x << "," << y;
                EXPECT_EQ(p.b, read ? StoredB(x, fr) : 0) << x << "," << y;
            }
        }
    }
}

TEST_F(BmpReader, PixelsAlwaysComeFromByte54)
{
    // A header 4 bytes longer: the reader takes those 4 bytes as pixel data.
    CRgbImage image;
    // The header names 58 as the pixel offset here, but the expected colours start at byte 54.
    ASSERT_TRUE(image.Load(m_folder.Write("long.bmp", Concat(Header(2, 1, 24, "BM", 4), PixelData(2, 8))).c_str()));
    const RgbPixel first = image.Pixel(0, 0), second = image.Pixel(1, 0);
    EXPECT_EQ((int)first.b, 0xA0);
    EXPECT_EQ((int)first.g, 0xA1);
    EXPECT_EQ((int)first.r, 0xA2);
    EXPECT_EQ((int)second.b, 0xA3);
    // The real pixel data begin only now, shifted by four bytes: its first blue byte (10) lands in
    // green and its first green byte (20) in red.
    EXPECT_EQ((int)second.g, StoredB(0, 0));
    EXPECT_EQ((int)second.r, StoredG(0, 0));
}

TEST_F(BmpReader, FailedLoadKeepsThePictureItHeld)
{
    const std::string good = m_folder.Write("good.bmp", Bmp24(3, 2, 2));
    // Four different reasons to refuse: a negative height, too many pixels, a wrong depth, and a
    // file too short for its header.
    const Bytes bad[] = {
        Concat(Header(2, -2), PixelData(2, 16)),
        Header(0x7FFFFFFF, 2),
        Header(2, 2, 32),
        Bytes(10, 'B'),
    };
    for (const Bytes& file : bad) {
        CRgbImage image;
        // Loaded anew for each bad file, so every refusal is tested against an intact picture.
        ASSERT_TRUE(image.Load(good.c_str()));
        EXPECT_FALSE(image.Load(m_folder.Write("bad.bmp", file).c_str()));
        EXPECT_EQ(image.Width(), 3);
        EXPECT_EQ(image.Height(), 2);
        // Bottom right pixel, stored in file row 0: 30 + 2 = 32. It shows that the pixels survived
        // and not just the sizes.
        EXPECT_EQ(image.Pixel(2, 1).r, StoredR(2, 0));
    }
    CRgbImage image;
    ASSERT_TRUE(image.Load(good.c_str()));
    EXPECT_FALSE(image.Load(m_folder.Path("missing.bmp").c_str()));
    EXPECT_EQ(image.Width(), 3);
}

TEST_F(BmpReader, OutOfRangeAccessGivesTheScratchPixel)
{
    CRgbImage image;
    ASSERT_TRUE(image.Load(m_folder.Write("p.bmp", Bmp24(3, 2, 2)).c_str()));
    // Copy of the 6 pixels at 3 bytes each, compared after the writes below.
    const Bytes before(image.Data(), image.Data() + 3 * 6);
    // One step past each edge, then extreme values for which computing x + width * y would
    // overflow an int.
    const int outside[][2] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {INT32_MIN, INT32_MAX}};
    for (const auto& xy : outside) {
        RgbPixel& p = image.Pixel(xy[0], xy[1]);
        EXPECT_EQ(&p, &image.m_scratch);
        // Pixel returns a reference, so this write really lands somewhere; the comparison with the
        // copy shows that it missed the picture.
        p = RgbPixel{1, 2, 3};
    }
    EXPECT_EQ(&image[-1], &image.m_scratch);
    EXPECT_EQ(&image[6], &image.m_scratch);
    // Index 5 is the last valid one: x + width * y = 2 + 3 * 1.
    EXPECT_EQ(&image[5], &image.Pixel(2, 1));
    EXPECT_EQ(Bytes(image.Data(), image.Data() + 3 * 6), before);

    CRgbImage empty;
    EXPECT_EQ(&empty.Pixel(0, 0), &empty.m_scratch);
    // Even without pixels, Data() points at the scratch pixel and not at null.
    EXPECT_EQ(empty.Data(), &empty.m_scratch.r);
}

TEST_F(BmpReader, ResizeAndClearMakeEveryPixelBlack)
{
    CRgbImage image;
    ASSERT_TRUE(image.Load(m_folder.Write("p.bmp", Bmp24(3, 2, 2)).c_str()));
    // The picture is loaded first so that there are non-zero bytes to clear.
    image.Clear();
    EXPECT_EQ(Bytes(image.Data(), image.Data() + 18), Bytes(18, 0));
    ASSERT_TRUE(image.Resize(4, 5));
    EXPECT_EQ(image.PixelCount(), 20);
    // 4 * 5 pixels of 3 bytes; nothing of the former picture may remain.
    EXPECT_EQ(Bytes(image.Data(), image.Data() + 60), Bytes(60, 0));
}

}  // namespace
