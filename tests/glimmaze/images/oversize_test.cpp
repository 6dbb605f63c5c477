// Tiny files that declare pictures larger than any texture: every reader
// refuses them from the header (with the message its caller shows), while a
// picture of the largest texture size still loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glimmaze/images/jpeg_image.h"
#include "glimmaze/images/rgb_image.h"
#include "glimmaze/images/texture.h"
#include "platform/headless/headless.h"
#include "platform/gl/wgl.h"
#include "platform/image/glaux.h"
#include "tests/glimmaze/images/jpeg_writer.h"
#include "tests/glimmaze/images/temp_folder.h"

namespace {

// Builds small picture files as byte vectors, writes them into a TempFolder and hands their paths
// to the BMP, texture, DIB and JPEG loaders. Bmp fills in a header whose sizes need not match the
// bytes behind it, and JpegClaiming rewrites the sizes inside a genuine JPEG. The case tables put
// sizes on both sides of the 4096 limit, so 4096 has to load and 4097 has to fail. Refusals are
// checked through the return value and through what is left behind: no pixels, or the box text
// caught on stderr.
typedef std::vector<unsigned char> Bytes;

// Stores the low n bytes of v, least significant first: 5000 (0x1388) in two bytes becomes 88 13.
// The caller keeps n at 4 or less, since a shift by 32 is undefined, and at + n within b.
void PutLe(Bytes& b, size_t at, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = (unsigned char)(v >> (8 * i));
}

// The 54 header bytes of a BMP (BITMAPINFOHEADER), then extra bytes of pixel data.
Bytes Bmp(int32_t width, int32_t height, int bitCount, size_t pixelBytes)
{
    // 54 is the 14-byte file header plus the 40-byte info header. Fields not set below, such as
    // the image size at 34, keep the filler 0x40.
    Bytes b(54 + pixelBytes, 0x40);
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, (uint32_t)b.size(), 4);
    PutLe(b, 6, 0, 4);
    PutLe(b, 10, 54, 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, (uint32_t)width, 4);
    // A negative height goes through as two's complement, which marks a top-down picture: -4097 is
    // stored as FF EF FF FF.
    PutLe(b, 22, (uint32_t)height, 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, (uint32_t)bitCount, 2);
    PutLe(b, 30, 0, 4);
    return b;
}

// A small real JPEG whose frame header is rewritten to declare width x height.
Bytes JpegClaiming(const TempFolder& folder, int width, int height)
{
    const std::string path = folder.Path("small.jpg");
    WriteJpeg(path, 16, 16, JCS_RGB, 3, ColourBlocks);
    std::ifstream in(path, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stopping at i + 9 keeps the writes up to i + 8 inside the vector. JPEG stores sizes high
    // byte first, unlike BMP, so 9000 becomes 23 28. The compressed data still covers 16 x 16
    // pixels, so a larger claimed size that gets past the header check runs out of data.
    for (size_t i = 0; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
            b[i + 5] = (unsigned char)(height >> 8);
            b[i + 6] = (unsigned char)height;
            b[i + 7] = (unsigned char)(width >> 8);
            b[i + 8] = (unsigned char)width;
            break;
        }
    }
    return b;
}

TEST(Oversize, BmpReaderRefusesWhatNoTextureHolds)
{
    ASSERT_EQ(MaxTextureSide(), (int)MAX_PICTURE_SIDE);  // no context current: the fixed limit
    TempFolder folder;
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    } cases[] = {
        {"54 bytes claiming 8192 x 8192", Bmp(8192, 8192, 24, 0), false},
        {"4097 wide", Bmp(4097, 1, 24, 0), false},
        {"4097 high", Bmp(1, 4097, 24, 0), false},
        {"2^31 - 1 wide", Bmp(0x7FFFFFFF, 1, 24, 0), false},
        {"4096 x 1, cut short: black", Bmp(4096, 1, 24, 0), true},
    };
    for (const Case& c : cases) {
        CRgbImage image;
        EXPECT_EQ(image.Load(folder.Write("board.bmp", c.file).c_str()), c.loads) << c.what;
        // The image is new in each round, so a count of 0 shows that the refused load stored no
        // pixels; 4096 is 4096 x 1.
        EXPECT_EQ(image.PixelCount(), c.loads ? 4096 : 0) << c.what;
    }
}

TEST(Oversize, BoardPictureRefusedShowsTheBoardBox)
{
    platform::EnableHeadless(64, 64);
    TempFolder folder;
    GLuint name = 0;
    // In headless mode the box is written to stderr as text. The comparison is exact, so any
    // further output fails the test as well.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadBmpTexture(folder.Write("wood.bmp", Bmp(8192, 8192, 24, 0)).c_str(), &name, GL_CLAMP));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[message box] Board: Can't load image\n");
}

TEST(Oversize, DibLoaderRefusesFromTheHeaderWithItsBox)
{
    platform::EnableHeadless(64, 64);
    TempFolder folder;
    Bytes core = Bmp(0, 0, 0, 0);  // an OS/2 header: 16-bit sizes at 18 and 20
    // 26 is the 14-byte file header plus the 12-byte OS/2 header; six bytes follow it.
    core.resize(26 + 6);
    PutLe(core, 14, 12, 4);
    PutLe(core, 18, 5000, 2);
    PutLe(core, 20, 1, 2);
    PutLe(core, 22, 1, 2);
    PutLe(core, 24, 24, 2);
    // The first case has a row of 270,000,000 x 16 = 4,320,000,000 bits, more than 32 bits can
    // count, so a row size worked out that way would wrap to a small number.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"69-byte 16-bit, 270 million wide", Bmp(270000000, 1, 16, 15)},
        {"4097 wide", Bmp(4097, 1, 24, 0)},
        {"top-down, 4097 high", Bmp(1, -4097, 24, 0)},
        {"OS/2 header, 5000 wide", core},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(auxDIBImageLoadA(folder.Write("Hero.bmp", c.file).c_str()), nullptr) << c.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't read the picture"), std::string::npos) << c.what;
    }
}

TEST(Oversize, JpegRefusedFromItsFrameHeader)
{
    TempFolder folder;
    struct Case {
        const char* what;
        int width, height;
        bool loads;
    } cases[] = {
        {"9000 x 9000", 9000, 9000, false},
        {"4097 wide", 4097, 16, false},
        {"4097 high", 16, 4097, false},
        {"4096 x 16 (cut short)", 4096, 16, true},
    };
    for (const Case& c : cases) {
        CJpegImage image;
        // JpegClaiming leaves its source as small.jpg in the same folder, apart from the First.jpg
        // written here.
        const bool loaded = image.Load(folder.Write("First.jpg", JpegClaiming(folder, c.width, c.height)).c_str());
        EXPECT_EQ(loaded, c.loads) << c.what << ": " << image.m_errorText;
        // A JPEG that ends early still counts as loaded and holds pixels; a refused one must hold
        // none.
        EXPECT_EQ(image.m_pixels.empty(), !c.loads) << c.what;
    }
}

}  // namespace
