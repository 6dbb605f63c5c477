// The DIB loader behind the hero's pictures, on BMPs written by SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/headless.h"
#include "platform/image/glaux.h"
#include "temp_folder.h"

namespace {

// Picture pixel (x, y), y = 0 the top row.
SDL_Color Colour(int x, int y)
{
    static const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                        {255, 255, 0, 255}, {0, 255, 255, 255}, {40, 80, 120, 255}};
    // For the 3 x 2 picture x + 3 * y runs from 0 to 5, so each pixel has its own colour, and
    // swapped rows, columns or channels show up.
    return colours[(x + 3 * y) % 6];
}

// Three pixels make 9 bytes a row at 24 bits and 3 at 8 bits. BMP rows are padded to multiples of
// 4, so the loader has to skip the padding.
const int W = 3, H = 2;

// A 3 x 2 BMP written by SDL in the given pixel format.
std::string WriteBmp(const TempFolder& folder, Uint32 format, const char* name)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, SDL_BITSPERPIXEL(format), format);
    // An indexed surface stores palette positions. Entry i is given the colour of pixel (i % 3, i
    // / 3), so the fill below can write x + 3 * y as the pixel value.
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
        SDL_Color palette[6];
        for (int i = 0; i < 6; ++i)
            palette[i] = Colour(i % 3, i / 3);
        SDL_SetPaletteColors(s->format->palette, palette, 0, 6);
    }
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const SDL_Color c = Colour(x, y);
            // Filling a rectangle of one pixel lets SDL deal with the different pixel sizes.
            SDL_Rect r = {x, y, 1, 1};
            SDL_FillRect(s, &r, SDL_ISPIXELFORMAT_INDEXED(format) ? (Uint32)(x + 3 * y) : SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        }
    }
    const std::string path = folder.Path(name);
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

TEST(DibLoader, ReadsEachDepthAsRgbBottomRowFirst)
{
    TempFolder folder;
    const struct {
        const char* name;
        Uint32 format;
    } cases[] = {
        {"8-bit palette", SDL_PIXELFORMAT_INDEX8},
        {"24-bit", SDL_PIXELFORMAT_BGR24},
        {"32-bit", SDL_PIXELFORMAT_ARGB8888},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary path string lives until the end of this statement, long enough for the
        // call. Each case overwrites the same file.
        AUX_RGBImageRec* image = auxDIBImageLoadA(WriteBmp(folder, c.format, "hero.bmp").c_str());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->sizeX, W);
        ASSERT_EQ(image->sizeY, H);
        for (int row = 0; row < H; ++row) {
            for (int x = 0; x < W; ++x) {
                const SDL_Color want = Colour(x, H - 1 - row);  // record row 0 = bottom of the picture
                // The record's rows are packed without padding, three bytes a pixel in the order
                // red, green, blue whatever the depth of the file.
                const unsigned char* got = image->data + 3 * (x + W * row);
                EXPECT_EQ(got[0], want.r) << x << "," << row;
                EXPECT_EQ(got[1], want.g) << x << "," << row;
                EXPECT_EQ(got[2], want.b) << x << "," << row;
            }
        }
        auxFreeImage(image);
    }
    // Freeing null has to be accepted, as that is what a failed load returns.
    auxFreeImage(nullptr);
}

TEST(DibLoader, UnreadableFileShowsItsOwnBoxAndGivesNothing)
{
    platform::EnableHeadless(64, 64);
    TempFolder folder;
    // One file does not exist, the other has the BMP signature but ends after five bytes. Both
    // must take the same path: a message and a null result.
    const std::string files[] = {folder.Path("missing.bmp"), folder.Write("junk.bmp", {'B', 'M', 0, 0, 1})};
    for (const std::string& file : files) {
        // Captured afresh for each file, so the first message cannot stand in for the second.
        testing::internal::CaptureStderr();
        EXPECT_EQ(auxDIBImageLoadA(file.c_str()), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't read the picture"), std::string::npos);
    }
}

}  // namespace
