// The JPEG decoder on pictures written here with libjpeg: colour, CMYK and
// greyscale files, files cut short, empty and foreign files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "glimmaze/images/jpeg_image.h"
#include "jpeg_writer.h"
#include "temp_folder.h"

namespace {

// Encodes small pictures with libjpeg, decodes them with CJpegImage and compares sizes, pixel
// layout, palette and error text. The fixture's helpers write a file into the temporary folder and
// return its path, ready for Load. Since JPEG is lossy, pixels are compared within a tolerance.
// The later tests cover damaged files, reuse of one image object and the longest file name
// accepted.
class JpegImage : public ::testing::Test {
protected:
    std::string Colour(int width, int height, const char* name = "colour.jpg")
    {
        const std::string path = m_folder.Path(name);
        WriteJpeg(path, width, height, JCS_RGB, 3, ColourBlocks);
        return path;
    }
    std::string Grey(int width, int height)
    {
        const std::string path = m_folder.Path("grey.jpg");
        // Flat 8 x 8 blocks, 40 brighter per block to the right and 10 per block down, so block
        // (3, 1) is 130.
        WriteJpeg(path, width, height, JCS_GRAYSCALE, 1, [](int x, int y, JSAMPLE* s) { *s = (x / 8) * 40 + (y / 8) * 10; });
        return path;
    }
    // Shortens the file in place and hands back the same path, so the calls can be nested.
    std::string Truncated(const std::string& path, double fraction)
    {
        const auto size = std::filesystem::file_size(path);
        std::filesystem::resize_file(path, (uintmax_t)(size * fraction));
        return path;
    }
    TempFolder m_folder;
};

// got must point at three bytes in the order red, green, blue.
void ExpectNear(const unsigned char* got, int r, int g, int b, int tolerance)
{
    EXPECT_NEAR(got[0], r, tolerance);
    EXPECT_NEAR(got[1], g, tolerance);
    EXPECT_NEAR(got[2], b, tolerance);
}

TEST_F(JpegImage, Colour640x480IsRgbTopRowFirst)
{
    CJpegImage image;
    ASSERT_TRUE(image.Load(Colour(640, 480).c_str())) << image.m_errorText;
    EXPECT_EQ(image.m_width, 640);
    EXPECT_EQ(image.m_height, 480);
    EXPECT_EQ(image.PixelBytes(), 921600u);
    EXPECT_EQ(image.BytesPerPixel(), 3);
    EXPECT_TRUE(image.m_palette.empty());
    EXPECT_TRUE(image.m_errorText.empty());
    // Block centres, one per colour and the corners of the picture.
    const int points[][2] = {{4, 4}, {12, 4}, {20, 4}, {28, 4}, {4, 12}, {636, 4}, {4, 476}, {636, 476}, {324, 244}};
    // Centres keep away from block edges, where neighbouring colours can blend. Point (636, 476)
    // is block (79, 59): 138 % 4 = 2, so blue is expected.
    for (const auto& p : points) {
        int rgb[3];
        ExpectedBlockColour(p[0], p[1], rgb);
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        ExpectNear(&image.m_pixels[3 * (p[0] + 640 * p[1])], rgb[0], rgb[1], rgb[2], 3);
    }
}

// Each channel loses 255 - k and stops at 0. With k = 200 the loss is 55, so 10, 250, 128 becomes
// 0, 195, 73; with k = 255 the values pass unchanged.
TEST_F(JpegImage, CmykTakesKeyFromEachChannel)
{
    struct {
        int c, m, y, k;
        int r, g, b;
    } const cases[] = {
        {200, 100, 50, 255, 200, 100, 50},
        {200, 100, 50, 155, 100, 0, 0},
        {255, 255, 255, 0, 0, 0, 0},
        {10, 250, 128, 200, 0, 195, 73},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "CMYK " << c.c << " " << c.m << " " << c.y << " " << c.k);
        const std::string path = m_folder.Path("cmyk.jpg");
        WriteJpeg(path, 16, 16, JCS_CMYK, 4, [&](int, int, JSAMPLE* s) {
            s[0] = c.c;
            s[1] = c.m;
            s[2] = c.y;
            s[3] = c.k;
        });
        CJpegImage image;
        ASSERT_TRUE(image.Load(path.c_str())) << image.m_errorText;
        ASSERT_EQ(image.PixelBytes(), 16u * 16 * 3);
        ExpectNear(&image.m_pixels[0], c.r, c.g, c.b, 1);
        // Pixel 255 is the last of 16 * 16, so both ends of the flat picture are checked.
        ExpectNear(&image.m_pixels[3 * 255], c.r, c.g, c.b, 1);
    }
}

TEST_F(JpegImage, GreyscaleKeepsOneBytePerPixelAndAPalette)
{
    CJpegImage image;
    ASSERT_TRUE(image.Load(Grey(32, 16).c_str())) << image.m_errorText;
    EXPECT_EQ(image.BytesPerPixel(), 1);
    EXPECT_EQ(image.PixelBytes(), 32u * 16);
    // 256 entries of 4 bytes, each holding its own index three times and then a 0.
    ASSERT_EQ(image.m_palette.size(), 1024u);
    for (int i : {0, 7, 128, 255}) {
        EXPECT_EQ(image.m_palette[4 * i], i);
        EXPECT_EQ(image.m_palette[4 * i + 1], i);
        EXPECT_EQ(image.m_palette[4 * i + 2], i);
        EXPECT_EQ(image.m_palette[4 * i + 3], 0);
    }
    EXPECT_NEAR(image.m_pixels[4 + 32 * 12], 10, 2);   // block (0, 1)
    EXPECT_NEAR(image.m_pixels[28 + 32 * 4], 120, 2);  // block (3, 0)
}

TEST_F(JpegImage, FileCutShortCountsAsSuccess)
{
    CJpegImage image;
    // Half of the file's bytes remain, header included, so the size is known even though the pixel
    // data stop early.
    ASSERT_TRUE(image.Load(Truncated(Colour(64, 64), 0.5).c_str())) << image.m_errorText;
    EXPECT_EQ(image.m_width, 64);
    EXPECT_EQ(image.m_height, 64);
    EXPECT_EQ(image.PixelBytes(), 64u * 64 * 3);
    // Only the first block is compared; what fills the part after the cut is left open.
    ExpectNear(&image.m_pixels[3 * (4 + 64 * 4)], 220, 30, 30, 3);  // the top decoded before the cut
}

TEST_F(JpegImage, BrokenFilesFailWithTheLibrarysMessage)
{
    struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* message;  // null: any message
    } const cases[] = {
        {"empty file", {}, "Empty input file"},
        {"not a JPEG", {'B', 'M', 1, 2, 3, 4, 5, 6}, nullptr},
        {"start of image then nothing", {0xFF, 0xD8}, nullptr},
        {"start of image then end of image", {0xFF, 0xD8, 0xFF, 0xD9}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJpegImage image;
        EXPECT_FALSE(image.Load(m_folder.Write("broken.jpg", c.bytes).c_str()));
        EXPECT_FALSE(image.m_errorText.empty());
        // Just the empty file has its exact text checked; for the others any text will do.
        if (c.message) {
            EXPECT_EQ(image.m_errorText, c.message);
        }
        // A failed decode must leave no size or pixels behind.
        EXPECT_EQ(image.m_width, 0);
        EXPECT_EQ(image.PixelBytes(), 0u);
    }
}

// One object goes through colour, grey and colour again, so that a buffer or palette left from the
// previous picture would show.
TEST_F(JpegImage, LoadingTwiceReplacesThePicture)
{
    CJpegImage image;
    ASSERT_TRUE(image.Load(Colour(64, 48).c_str()));
    ASSERT_TRUE(image.Load(Grey(16, 8).c_str()));
    EXPECT_EQ(image.m_width, 16);
    EXPECT_EQ(image.m_height, 8);
    // 16 * 8 at one byte per pixel.
    EXPECT_EQ(image.PixelBytes(), 128u);
    EXPECT_EQ(image.BytesPerPixel(), 1);
    ASSERT_TRUE(image.Load(Colour(24, 8, "second.jpg").c_str()));
    EXPECT_EQ(image.PixelBytes(), 24u * 8 * 3);
    // The grey picture had filled the palette; a colour one must empty it.
    EXPECT_TRUE(image.m_palette.empty());

    // A failed decode starts afresh as well; a failed open leaves it alone.
    EXPECT_FALSE(image.Load(m_folder.Write("empty.jpg", {}).c_str()));
    EXPECT_EQ(image.PixelBytes(), 0u);
    ASSERT_TRUE(image.Load(Colour(24, 8, "second.jpg").c_str()));
    EXPECT_FALSE(image.Load(m_folder.Path("missing.jpg").c_str()));
    EXPECT_EQ(image.m_width, 24);
    EXPECT_EQ(image.PixelBytes(), 24u * 8 * 3);
    // A file that can't be opened leaves no error text, unlike one that fails while decoding.
    EXPECT_TRUE(image.m_errorText.empty());
}

TEST_F(JpegImage, NamesUpTo255CharactersOpen)
{
    // A name of 255 characters fits the reader's field, one of 256 is refused.
    const std::string folder = m_folder.Path("");
    const std::string colour = Colour(8, 8);
    // 255 and 256 are names of real files on either side of the limit; 4000 is a name without a
    // file.
    for (size_t length : {(size_t)255, (size_t)256, (size_t)4000}) {
        std::string name;
        if (length < 4000) {
            // folder/ddd.../x.jpg with the directory chain making up the length
            std::string path = folder;
            // Adds 101 characters per round until at most 200 are missing, which keeps each part
            // of the path short enough for a file system that allows 255 per name. From 20
            // characters, length 255 needs one round: 121.
            while (path.size() + 200 < length)
                path += std::string(100, 'd') + "/";
            // The x's fill what is left, less 4 for the extension: 255 - 121 - 4 = 130.
            path += std::string(length - path.size() - 4, 'x') + ".jpg";
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // The file exists under the 256-character name too, so its refusal below is due to the
            // length and not to a missing file.
            std::filesystem::copy_file(colour, path, std::filesystem::copy_options::overwrite_existing);
            name = path;
        } else {
            name = std::string(length, 'y');
        }
        ASSERT_EQ(name.size(), length);
        CJpegImage image;
        EXPECT_EQ(image.Load(name.c_str()), length < 256) << length;
        EXPECT_EQ(image.m_width, length < 256 ? 8 : 0);
    }
}

}  // namespace
