// The texture recipe on a real OpenGL context: BMP textures, the failure
// box, and the splash picture's upload.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl_context.h"
#include "glimmaze/game/game.h"
#include "glimmaze/images/jpeg_image.h"
#include "glimmaze/images/rgb_image.h"
#include "glimmaze/images/texture.h"
#include "jpeg_writer.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"

namespace {

// Loads pictures into textures on a live GL context and reads the outcome back from GL: binding,
// parameters, level sizes and texels. ExpectRecipeState holds the state that a successful upload
// must leave, even when the picture is empty. BMP texels are compared with the formula in
// SmallBmp, and splash texels with what CJpegImage decodes from the same file. The splash test
// moves the process into the fixture's folder and has to move back before that folder is deleted.
typedef std::vector<unsigned char> Bytes;

// A 24-bit BMP whose picture row y (0 = top) column x has red 10 + x,
// green 100 + y, blue 200 - x - y.
Bytes SmallBmp(int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: width 2 needs 6 bytes and takes 8, while
    // width 8 needs 24 and takes 24.
    const int stride = (3 * width + 3) & ~3;
    Bytes b(54 + (size_t)stride * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Just the low byte of each size is set, so width and height must stay below 256.
    b[18] = width;
    b[22] = height;
    b[26] = 1;
    b[28] = 24;
    for (int fr = 0; fr < height; ++fr) {
        // BMP rows run from the bottom up: with height 4, file row 0 holds picture row 3.
        const int y = height - 1 - fr;
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &b[54 + (size_t)fr * stride + 3 * x];
            // Pixels are stored blue, green, red, the reverse of the order the texel checks use.
            p[0] = 200 - x - y;
            p[1] = 100 + y;
            p[2] = 10 + x;
        }
    }
    return b;
}

class TextureRecipe : public GlContextTest {
protected:
    void ExpectRecipeState(GLuint name, GLint wrap)
    {
        GLint bound = 0, unpack = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        EXPECT_NE(name, 0u);
        EXPECT_EQ((GLuint)bound, name);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        // With an alignment of 1, GL reads RGB rows without padding; at 4 it would skip bytes
        // after a row whose length is not a multiple of four.
        EXPECT_EQ(unpack, 1);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), wrap);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), wrap);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    }
    TempFolder m_folder;
};

TEST_F(TextureRecipe, BmpBecomesAMipmappedTextureTopRowFirst)
{
    const std::string path = m_folder.Write("pic.bmp", SmallBmp(8, 4));
    for (GLint wrap : {GL_CLAMP, GL_REPEAT}) {
        SCOPED_TRACE(wrap);
        // Sets the opposite of what the recipe leaves, so the check can't pass on state left by
        // the round before.
        glDisable(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GLuint name = 0;
        ASSERT_TRUE(LoadBmpTexture(path.c_str(), &name, wrap));
        ExpectRecipeState(name, wrap);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 8);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 4);
        // The levels go 8x4, 4x2, 2x1, 1x1, so level 3 is the last.
        EXPECT_EQ(LevelParameter(3, GL_TEXTURE_WIDTH), 1);  // the whole mipmap chain
        const Bytes texels = LevelZero();
        ASSERT_EQ(texels.size(), 8u * 4 * 3);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Texel row 0 is the picture's top row. For x = 7, y = 3 the offset is 93 and the
                // colour 17, 103, 190.
                const unsigned char* t = &texels[3 * (x + 8 * y)];
                EXPECT_EQ(t[0], 10 + x);
                EXPECT_EQ(t[1], 100 + y);
                EXPECT_EQ(t[2], 200 - x - y);
            }
        }
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST_F(TextureRecipe, UnreadablePictureShowsTheBoxAndMakesNoTexture)
{
    platform::EnableHeadless(64, 64);
    // Three ways to fail: no file, a bit count of 8 instead of 24, and 40 bytes where the headers
    // alone take 54.
    const std::string files[] = {
        m_folder.Path("missing.bmp"),
        m_folder.Write("eight.bmp", [] { Bytes b = SmallBmp(2, 2); b[28] = 8; return b; }()),
        m_folder.Write("short.bmp", Bytes(40, 'B')),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Binding 0 and presetting name to 12345 make it visible if a failed load binds a texture
        // or writes to the caller's name.
        glBindTexture(GL_TEXTURE_2D, 0);
        GLuint name = 12345;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadBmpTexture(file.c_str(), &name, GL_CLAMP));
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("Can't load image"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Board"), std::string::npos) << shown;
        EXPECT_EQ(name, 12345u);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
    }
}

TEST_F(TextureRecipe, EmptyPictureUploadsNothing)
{
    // Width 0: the scratch pixel goes to GLU, which refuses it.
    Bytes file = SmallBmp(2, 2);
    file[18] = 0;
    GLuint name = 0;
    // Success is expected although there is no picture: the texture gets a name and the recipe's
    // parameters, but level 0 keeps width 0.
    ASSERT_TRUE(LoadBmpTexture(m_folder.Write("empty.bmp", file).c_str(), &name, GL_CLAMP));
    ExpectRecipeState(name, GL_CLAMP);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

class SplashUpload : public TextureRecipe {};

// The splash as the game makes it: "First.jpg" from the current folder.
TEST_F(SplashUpload, TextureHoldsThePictureTopRowFirst)
{
    const struct {
        const char* name;
        int width, height;
        J_COLOR_SPACE space;  // JCS_UNKNOWN: no file
        double keep;          // the part of the file kept
    } cases[] = {
        {"colour", 64, 32, JCS_RGB, 1.0},
        {"greyscale, expanded to RGB", 16, 8, JCS_GRAYSCALE, 1.0},
        {"cut short", 64, 64, JCS_RGB, 0.5},
        {"missing", 0, 0, JCS_UNKNOWN, 1.0},
    };
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    // LoadSplash is given no path, so the current folder decides which First.jpg it finds.
    std::filesystem::current_path(m_folder.Path(""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before, or the "missing" case would find the cut one.
        std::filesystem::remove("First.jpg");
        if (c.space != JCS_UNKNOWN) {
            const bool grey = c.space == JCS_GRAYSCALE;
            // The grey ramp peaks at 10 + 7 * 15 + 20 * 7 = 255 in the last pixel of 16 x 8, so it
            // just fits a sample.
            WriteJpeg("First.jpg", c.width, c.height, c.space, grey ? 1 : 3,
                      grey ? SampleFn([](int x, int y, JSAMPLE* s) { *s = 10 + 7 * x + 20 * y; }) : SampleFn(ColourBlocks));
            std::filesystem::resize_file("First.jpg", (uintmax_t)(std::filesystem::file_size("First.jpg") * c.keep));
        }
        // Decoding the same file here gives the expected texels, so JPEG's losses don't matter,
        // nor does how a cut file is filled up.
        CJpegImage picture;
        picture.Load("First.jpg");
        Bytes want(picture.m_pixels);
        if (picture.BytesPerPixel() == 1) {
            want.clear();
            // The texture is RGB, so each grey byte is expected three times.
            for (unsigned char grey : picture.m_pixels)
                want.insert(want.end(), 3, grey);
        }

        testing::internal::CaptureStderr();
        {
            // The inner scope destroys the game before the captured output is read, so a box shown
            // during destruction would be caught too. Even the missing file must show none.
            CGame game;
            game.LoadSplash();
            ExpectRecipeState(game.m_splashTexture, GL_CLAMP);
            EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), c.width);
            EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), c.height);
            EXPECT_EQ(LevelZero(), want);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("message box"), std::string::npos);
    }
    // Leaves the folder before m_folder's destructor removes it, so the process does not keep a
    // current folder that is gone.
    std::filesystem::current_path(oldFolder);
}

TEST_F(SplashUpload, NeverReadsPastThePixelsHeld)
{
    // The texture height follows the whole rows held. 64 * 3 * 16 + 5 = 3077 bytes make 16 rows of
    // 192 with 5 bytes left over, giving 64 x 16; 256 grey bytes make 8 rows of 32. A negative
    // width gives no picture although 96 bytes are held.
    struct {
        const char* name;
        int width, height, bytesPerPixel;
        size_t bytesHeld;
        int texWidth, texHeight;  // 0: no picture made
    } const cases[] = {
        {"nothing decoded (missing file)", 0, 0, 3, 0, 0, 0},
        {"size known, memory refused", 64, 64, 3, 0, 0, 0},
        {"only 16 whole rows held", 64, 64, 3, 64 * 3 * 16 + 5, 64, 16},
        {"grey, 8 rows held", 32, 64, 1, 32 * 8, 32, 8},
        {"negative size", -4, 8, 3, 96, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJpegImage image;
        // The fields are set by hand, without Load, to reach sizes that disagree with the bytes
        // held.
        image.m_width = c.width;
        image.m_height = c.height;
        image.m_pixels.assign(c.bytesHeld, 77);
        // The palette makes the picture count as one byte per pixel. Its entries are all 0 while
        // the texels must be 77, so the colour has to come from the pixel byte itself.
        if (c.bytesPerPixel == 1)
            image.m_palette.assign(1024, 0);
        GLuint name = 0;
        UploadJpegTexture(image, &name, GL_CLAMP);
        ExpectRecipeState(name, GL_CLAMP);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), c.texWidth);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), c.texHeight);
        if (c.texWidth) {
            EXPECT_EQ(LevelZero(), Bytes((size_t)c.texWidth * c.texHeight * 3, 77));
        }
    }
}

}  // namespace
