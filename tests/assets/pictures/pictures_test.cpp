// Checks the generated pictures in the game folder (the working directory):
// file formats as the game's readers expect them, the contracts the drawing
// code relies on, and byte-identical output on a second run.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glimmaze/app/app_icon.h"

namespace {

// Reads the generated pictures back as bytes or pixels and holds them to fixed sizes, colours and
// layouts. BMP and ICO fields are decoded by hand through Le, while JPEG and PNG go through
// libjpeg and libpng. The game's pictures are opened by bare name, so the tests must run in the
// folder that holds them; the menu icons are found under GENERATED_DIR. Two tests also run the
// picture generator through the shell and write to the test's temporary folder. A file that can't
// be opened comes back as an empty vector, so callers check the size before they index.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian number of at most four bytes, built from the last byte down: 00 01 00 00 gives 0,
// 0, 1, then 256. The caller must make sure that at + bytes lies inside d.
uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d[at + i];
    return v;
}

// A power of two has a single bit set, which n - 1 clears: 256 & 255 is 0, while 384 & 383 is 256.
// Zero would pass that test too, so it is ruled out first.
bool PowerOfTwo(uint32_t n) { return n && (n & (n - 1)) == 0; }

// A decoded 24-bit BMP: rows top first, as the game's reader delivers them.
struct Bmp {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Whole-number division rounds down, so a channel sum of 1 or 2 also gives a mean of 0.
    int Mean(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return (p[0] + p[1] + p[2]) / 3;
    }
    int Channel(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
};

// Takes the layout for granted: 54 bytes of header, 24 bits a pixel, a positive height. The header
// test checks these for each picture loaded this way.
Bmp LoadBmp(const std::string& path) {
    std::vector<uint8_t> d = ReadAll(path);
    Bmp bmp;
    // The picture stays 0 by 0 when the file is missing or too short, so the tests assert the
    // width before they sample pixels.
    if (d.size() < 54)
        return bmp;
    bmp.width = int(Le(d, 18, 4));
    bmp.height = int(Le(d, 22, 4));
    // BMP rows are padded to a multiple of four bytes: a width of 3 takes 9 bytes and is stored in
    // 12, while 128 takes 384 and needs no padding.
    const size_t stride = (size_t(bmp.width) * 3 + 3) & ~size_t(3);
    bmp.rgb.resize(size_t(bmp.width) * bmp.height * 3);
    // The file holds its bottom row first and each pixel as blue, green, red. Row y is therefore
    // read from file row height - 1 - y, and channel c from byte 2 - c.
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            for (int c = 0; c < 3; ++c)
                bmp.rgb[(size_t(y) * bmp.width + x) * 3 + c] =
                    d[54 + stride * (bmp.height - 1 - y) + 3 * x + (2 - c)];
    return bmp;
}

struct BmpCase {
    const char* name;
    int width, height;
};

const BmpCase kBmps[] = {
    {"wood.bmp", 256, 256},      {"top.bmp", 256, 256},    {"board.bmp", 256, 256},
    {"LandScape.bmp", 512, 512}, {"Enemy1.bmp", 256, 256}, {"Hero.bmp", 256, 256},
    {"Shadow.bmp", 128, 128},
};

TEST(Pictures, BmpHeadersAreUncompressed24BitBottomUpWithPowerOfTwoSides) {
    for (const BmpCase& c : kBmps) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> d = ReadAll(c.name);
        ASSERT_GE(d.size(), 54u);
        EXPECT_EQ(d[0], 'B');
        EXPECT_EQ(d[1], 'M');
        EXPECT_EQ(Le(d, 10, 4), 54u);  // pixel data right after the header
        EXPECT_EQ(Le(d, 14, 4), 40u);
        EXPECT_EQ(int32_t(Le(d, 18, 4)), c.width);
        // Read as signed, so that a top-down file, which stores a negative height, fails here.
        EXPECT_EQ(int32_t(Le(d, 22, 4)), c.height);  // positive: bottom-up
        EXPECT_EQ(Le(d, 28, 2), 24u);
        EXPECT_EQ(Le(d, 30, 4), 0u);  // no compression
        EXPECT_TRUE(PowerOfTwo(uint32_t(c.width)) && PowerOfTwo(uint32_t(c.height)));
        const size_t stride = (size_t(c.width) * 3 + 3) & ~size_t(3);
        // No bytes may follow the pixels: at 256 by 256 the stride is 768 and the file is exactly
        // 54 + 196608 = 196662 bytes.
        EXPECT_EQ(d.size(), 54 + stride * c.height);
        EXPECT_EQ(Le(d, 2, 4), d.size());
    }
}

// 16:9, the shape of today's screens, on which it is shown unstretched.
TEST(Pictures, SplashIsBaselineColourJpegOf2048By1152) {
    FILE* f = std::fopen("First.jpg", "rb");
    ASSERT_NE(f, nullptr);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // Set before jpeg_create_decompress, which already reports its errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    EXPECT_FALSE(cinfo.progressive_mode);
    EXPECT_EQ(cinfo.num_components, 3);
    EXPECT_EQ(cinfo.jpeg_color_space, JCS_YCbCr);
    // The output size and component count are settled by this call, so the row buffer can only be
    // sized after it.
    jpeg_start_decompress(&cinfo);
    EXPECT_EQ(cinfo.output_width, 2048u);
    EXPECT_EQ(cinfo.output_height, 1152u);
    EXPECT_EQ(cinfo.out_color_space, JCS_RGB);
    std::vector<uint8_t> row(cinfo.output_width * cinfo.output_components);
    // The band behind the best-scores table (top centre) stays dark.
    long sum = 0, count = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, which moves output_scanline on, so y is the number of the row now
        // in the buffer.
        const unsigned y = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (y > 45 && y < 528)
            for (unsigned x = 720; x < 1540; ++x, ++count)
                sum += (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    EXPECT_LT(sum / count, 70);
}

TEST(Pictures, ShadowIsBlackOutsideItsCircleAndNearlyOpaqueInTheMiddle) {
    Bmp s = LoadBmp("Shadow.bmp");
    ASSERT_EQ(s.width, 128);
    // The centre, 64, falls on the border between pixels 63 and 64, so distances are taken from
    // pixel centres, hence the added 0.5.
    const float c = s.width / 2.0f;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            float r = std::hypot(x + 0.5f - c, y + 0.5f - c);
            if (r >= c) {
                ASSERT_EQ(s.Mean(x, y), 0) << x << "," << y;  // alpha 0: discarded
                // Needed besides the mean, which rounds down to 0 for a pixel that is not quite
                // black.
                ASSERT_EQ(s.Channel(x, y, 0) + s.Channel(x, y, 1) + s.Channel(x, y, 2), 0);
            }
        }
    const int centre = s.Mean(64, 64);
    EXPECT_GE(centre, 1);  // a mean of 0 would make the middle vanish
    EXPECT_LE(centre, 20);
    EXPECT_GT(s.Mean(64, 64 + 56), 180);  // near the rim: mostly transparent
}

TEST(Pictures, LandscapeTilesWithoutVisibleSeams) {
    Bmp l = LoadBmp("LandScape.bmp");
    ASSERT_EQ(l.width, 512);
    // Compares brightness only; two different colours with the same mean count as equal.
    auto diff = [&](int x0, int y0, int x1, int y1) { return std::abs(l.Mean(x0, y0) - l.Mean(x1, y1)); };
    double seamX = 0, seamY = 0, apart = 0;
    for (int i = 0; i < 512; ++i) {
        seamX += diff(0, i, 511, i);
        seamY += diff(i, 0, i, 511);
        // Adds two differences per step, so the total is divided by 1024 below where each seam is
        // divided by 512. With a worst seam of 4 on average, points half a picture apart must
        // differ by more than 8.
        apart += diff(0, i, 256, i) + diff(i, 0, i, 256);
    }
    EXPECT_LT(seamX / 512, 6.0);
    EXPECT_LT(seamY / 512, 6.0);
    EXPECT_GT(apart / 1024, 2 * std::fmax(seamX, seamY) / 512);  // the picture is not flat
}

TEST(Pictures, EnemyCrownAndFeetRowsArePlainAndEyesAreWhite) {
    Bmp e = LoadBmp("Enemy1.bmp");
    ASSERT_EQ(e.width, 256);
    // Each row is compared with its own first pixel, so the two rows may have different colours.
    for (int row : {0, 255})
        for (int x = 1; x < 256; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(e.Channel(x, row, c), e.Channel(0, row, c)) << "row " << row;
    // The white of the eye, a little inside its rim at (0.71, 0.33).
    EXPECT_GT(e.Mean(int((0.71f - 0.045f) * 256), int(0.33f * 256)), 190);
    // The crown's rows (v up to past the first ring) are one even colour.
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 256; x += 5)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(e.Channel(x, y, c), e.Channel(0, 0, c)) << x << "," << y;
}

TEST(Pictures, IconHasTransparentCornersAndAnOpaqueMiddle) {
    // Four bytes a pixel in rows of 32, alpha last: pixel (16, 20) is number 656, and its alpha is
    // byte 2627.
    auto alpha = [](int x, int y) { return g_appIconRgba[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(31, 31), 0);
    EXPECT_EQ(alpha(16, 20), 255);
}

// A PNG decoded to RGBA, top row first; width 0 when it cannot be read.
struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int Alpha(int x, int y) const { return pixels[(size_t(y) * width + x) * 4 + 3]; }
};

Rgba LoadPng(const std::string& path) {
    Rgba out;
    png_image image{};
    // libpng refuses an image whose version isn't set, and expects the other fields to be zero,
    // hence the braces above.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Set between the two calls: the first fills in the file's own format, and changing it here
    // makes the second convert to RGBA. PNG_IMAGE_SIZE depends on it as well, so it must come
    // before the resize.
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        return out;
    // Filled in only after the whole read has worked. A failed read can leave pixels already
    // sized, so width is what tells success.
    out.width = int(image.width);
    out.height = int(image.height);
    return out;
}

// The menu icon at each installed size: the apple in the same place, and at
// 32 pixels exactly the window's icon.
TEST(Pictures, MenuIconsAreTheAppleAtEachSize) {
    for (int size : {32, 64, 128, 256}) {
        Rgba icon = LoadPng(std::string(GENERATED_DIR) + "/icons/glimmaze-" + std::to_string(size) + ".png");
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // The sample points are given on the 32-pixel grid and scaled up: at 128 the unit is 4, so
        // the apple is sampled at (64, 80) and the leaf at (84, 24).
        int unit = size / 32;
        EXPECT_EQ(icon.Alpha(0, 0), 0) << size;
        EXPECT_EQ(icon.Alpha(size - 1, size - 1), 0) << size;
        EXPECT_EQ(icon.Alpha(16 * unit, 20 * unit), 255) << size;
        EXPECT_EQ(icon.Alpha(21 * unit, 6 * unit), 255) << size << ": the leaf";
    }
    Rgba small = LoadPng(std::string(GENERATED_DIR) + "/icons/glimmaze-32.png");
    EXPECT_TRUE(small.pixels == std::vector<uint8_t>(g_appIconRgba, g_appIconRgba + 32 * 32 * 4));
}

// The Windows icon: one 32-bit picture per size, 16 to 256, each with the AND
// mask set exactly where the picture is transparent; the sizes the menu icon
// and the window icon have are the same pixels as those.
TEST(Pictures, WindowsIconHoldsTheIconAtEverySize) {
    const std::string path = testing::TempDir() + "glz_windows_icon.ico";
    // PICTUREGEN_PATH is a string literal that joins its neighbours at compile time; the single
    // quotes keep paths with spaces in one piece for the shell.
    ASSERT_EQ(std::system(("'" PICTUREGEN_PATH "' windows-icon '" + path + "'").c_str()), 0);
    const std::vector<uint8_t> ico = ReadAll(path);
    ASSERT_GE(ico.size(), 6u);
    ASSERT_EQ(Le(ico, 0, 2), 0u);
    ASSERT_EQ(Le(ico, 2, 2), 1u);
    const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(Le(ico, 4, 2), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        // The entries follow a 6-byte header and take 16 bytes each, so the third one starts at
        // byte 38.
        const size_t entry = 6 + 16 * i;
        // The size has one byte, in which 256 is stored as 0.
        EXPECT_EQ(ico[entry], n & 0xff) << n;
        EXPECT_EQ(Le(ico, entry + 6, 2), 32u) << n;
        const size_t bytes = Le(ico, entry + 8, 4), at = Le(ico, entry + 12, 4);
        // One bit per pixel, with rows padded to 32 bits: 24 pixels take 4 bytes, 48 take 8.
        const size_t maskStride = (n + 31) / 32 * 4;
        // Header, colour pixels, then mask: for 16 pixels that is 40 + 1024 + 64 = 1128 bytes.
        ASSERT_EQ(bytes, 40 + size_t(n) * n * 4 + maskStride * n) << n;
        ASSERT_LE(at + bytes, ico.size()) << n;
        EXPECT_EQ(Le(ico, at + 4, 4), uint32_t(n)) << n;
        // The stored height counts the colour rows and the mask rows together, so it is twice the
        // picture's.
        EXPECT_EQ(Le(ico, at + 8, 4), uint32_t(2 * n)) << n;
        EXPECT_EQ(Le(ico, at + 14, 2), 32u) << n;
        // Back to RGBA, top row first.
        std::vector<uint8_t> rgba(size_t(n) * n * 4);
        int maskErrors = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Colours and mask are both stored bottom row first, so the same flipped row
                // serves for the two.
                const size_t row = size_t(n - 1 - y);
                const uint8_t* p = &ico[at + 40 + (row * n + x) * 4];
                uint8_t* q = &rgba[(size_t(y) * n + x) * 4];
                q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
                // The leftmost pixel is the highest bit of its byte: x = 10 is bit 0x20 of byte 1.
                const bool masked = ico[at + 40 + size_t(n) * n * 4 + row * maskStride + x / 8] & (0x80 >> (x % 8));
                // Counted rather than expected pixel by pixel, so a wrong mask gives one failure
                // per size.
                maskErrors += masked != (p[3] == 0);
            }
        EXPECT_EQ(maskErrors, 0) << n;
        // Sizes 16, 24 and 48 have no other picture to be compared with; for them the layout and
        // the mask are what is checked.
        if (n == 32) {
            EXPECT_TRUE(rgba == std::vector<uint8_t>(g_appIconRgba, g_appIconRgba + 32 * 32 * 4));
        } else if (n >= 64) {
            const std::string png = std::string(GENERATED_DIR) + "/icons/glimmaze-" + std::to_string(n) + ".png";
            EXPECT_TRUE(rgba == LoadPng(png).pixels) << n;
        }
    }
}

TEST(Pictures, SecondRunWritesIdenticalBytes) {
    const std::string dir = testing::TempDir() + "glz_pictures_rerun";
    // With -p the command also succeeds when the folder is left over from an earlier run.
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    ASSERT_EQ(std::system(("'" PICTUREGEN_PATH "' pictures '" + dir + "'").c_str()), 0);
    for (const char* name : {"wood.bmp", "top.bmp", "board.bmp", "LandScape.bmp", "Enemy1.bmp", "Hero.bmp",
                             "Shadow.bmp", "First.jpg"}) {
        std::vector<uint8_t> first = ReadAll(name), second = ReadAll(dir + "/" + name);
        // Two missing files would both read as empty and compare equal, so an empty first file has
        // to fail by itself.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == second) << name;
    }
    ASSERT_EQ(std::system(("'" PICTUREGEN_PATH "' icon '" + dir + "/app_icon.cpp'").c_str()), 0);
    EXPECT_TRUE(ReadAll(dir + "/app_icon.cpp") == ReadAll(std::string(GENERATED_DIR) + "/app_icon.cpp"));
    ASSERT_EQ(std::system(("'" PICTUREGEN_PATH "' menu-icons '" + dir + "'").c_str()), 0);
    for (const char* size : {"32", "64", "128", "256"}) {
        // The name begins with a slash so that it can be put straight after either folder.
        std::string name = std::string("/glimmaze-") + size + ".png";
        EXPECT_TRUE(ReadAll(dir + name) == ReadAll(std::string(GENERATED_DIR) + "/icons" + name)) << name;
    }
}

}  // namespace
