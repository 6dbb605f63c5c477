// The DIB loader behind the hero's pictures, on BMPs written here: a
// palette of 8 bits, and 24- and 32-bit pixels, bottom-up as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/image/glaux.h"
#include "temp_folder.h"

namespace {

// Writes the same 3 x 2 picture as a BMP of 8, 24 or 32 bits per pixel and checks that the DIB
// loader gives identical RGB records for each depth. Colour is the single source of truth:
// WriteBmp encodes from it and the test compares against it. The second test feeds the loader a
// missing and a damaged file and expects null plus a message on stderr.
struct Rgb {
    unsigned char r, g, b;
};

// Picture pixel (x, y), y = 0 the top row.
Rgb Colour(int x, int y)
{
    static const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {40, 80, 120}};
    return colours[(x + 3 * y) % 6];
}

// An odd width makes padding matter: a row takes 3 bytes at 8 bits and 9 at 24, neither a multiple
// of 4.
const int W = 3, H = 2;

// Appends, low byte first. Nothing states a position, so the order of the calls in WriteBmp is the
// header layout.
void Put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back((unsigned char)v);
    out.push_back((unsigned char)(v >> 8));
}

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 3 x 2 BMP (BITMAPINFOHEADER, uncompressed) of 8, 24 or 32 bits per pixel;
// 8 bits: pixel (x, y) is palette entry x + 3 y.
std::string WriteBmp(const TempFolder& folder, int bits, const char* name)
{
    const int paletteEntries = bits == 8 ? 6 : 0;
    // Rounded up to a multiple of 4: 3 becomes 4 at 8 bits, 9 becomes 12 at 24 bits, and 12 stays
    // 12 at 32 bits.
    const int rowBytes = (W * bits / 8 + 3) / 4 * 4;
    // File header, info header, then 4 bytes per palette entry: 78 for 8 bits, 54 for the other
    // depths.
    const uint32_t pixelOffset = 14 + 40 + 4 * paletteEntries;
    std::vector<unsigned char> file = {'B', 'M'};
    Put32(file, pixelOffset + (uint32_t)(rowBytes * H));
    Put32(file, 0);
    Put32(file, pixelOffset);
    Put32(file, 40);
    Put32(file, W);
    Put32(file, H);  // positive: the bottom row first
    Put16(file, 1);
    Put16(file, (uint32_t)bits);
    Put32(file, 0);  // BI_RGB
    Put32(file, (uint32_t)(rowBytes * H));
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, (uint32_t)paletteEntries);
    Put32(file, 0);
    for (int i = 0; i < paletteEntries; ++i) {
        // Entry i holds the colour of the pixel whose index is i; entry 4 is pixel (1, 1).
        const Rgb c = Colour(i % 3, i / 3);
        file.insert(file.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = H - 1; y >= 0; --y) {
        std::vector<unsigned char> row;
        for (int x = 0; x < W; ++x) {
            const Rgb c = Colour(x, y);
            if (bits == 8)
                row.push_back((unsigned char)(x + 3 * y));
            else
                row.insert(row.end(), {c.b, c.g, c.r});
            // The fourth byte is not 0, so a loader that took it for a colour would be noticed.
            if (bits == 32)
                row.push_back(255);
        }
        row.resize((size_t)rowBytes, 0);
        file.insert(file.end(), row.begin(), row.end());
    }
    return folder.Write(name, file);
}

TEST(DibLoader, ReadsEachDepthAsRgbBottomRowFirst)
{
    TempFolder folder;
    const struct {
        const char* name;
        int bits;
    } cases[] = {
        {"8-bit palette", 8},
        {"24-bit", 24},
        {"32-bit", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AUX_RGBImageRec* image = auxDIBImageLoadA(WriteBmp(folder, c.bits, "hero.bmp").c_str());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->sizeX, W);
        ASSERT_EQ(image->sizeY, H);
        for (int row = 0; row < H; ++row) {
            for (int x = 0; x < W; ++x) {
                const Rgb want = Colour(x, H - 1 - row);  // record row 0 = bottom of the picture
                // Rows in the record are expected without padding: pixel (0, 1) is at byte 9,
                // although a 24-bit file row takes 12.
                const unsigned char* got = image->data + 3 * (x + W * row);
                EXPECT_EQ(got[0], want.r) << x << "," << row;
                EXPECT_EQ(got[1], want.g) << x << "," << row;
                EXPECT_EQ(got[2], want.b) << x << "," << row;
            }
        }
        auxFreeImage(image);
    }
    // Freeing null must be harmless.
    auxFreeImage(nullptr);
}

TEST(DibLoader, UnreadableFileShowsItsOwnBoxAndGivesNothing)
{
    // Comes before the loads, so that the message can be read from stderr.
    platform::EnableHeadless(64, 64);
    TempFolder folder;
    // The junk file starts with the right letters but ends after 5 bytes, inside the 14-byte file
    // header.
    const std::string files[] = {folder.Path("missing.bmp"), folder.Write("junk.bmp", {'B', 'M', 0, 0, 1})};
    for (const std::string& file : files) {
        // Capturing starts anew for each file, so the message of the first can't satisfy the check
        // for the second.
        testing::internal::CaptureStderr();
        EXPECT_EQ(auxDIBImageLoadA(file.c_str()), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't read the picture"), std::string::npos);
    }
}

}  // namespace
