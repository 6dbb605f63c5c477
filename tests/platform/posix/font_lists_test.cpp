// The font lists' characters drawn through glCallLists from their kept
// glyphs: the same pixels and raster position as the lists themselves give,
// under any unpacking the caller has set, and the lists' own content once
// they are compiled again, deleted, or called while a list is compiled.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gl/wgl.h"
#include "tests/support/offscreen_gl.h"

namespace {

const int W = 320, H = 64;
const GLuint BASE = 1000;
const char TEXT[] = "Scores: 1234 gyp,\xe9";

class FontLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok()) << m_gl.Error();
        ASSERT_TRUE(m_gl.MakeCurrent());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, 0, H, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        m_font = CreateFontA(30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
        SelectObject(m_dc.m_hDC, m_font);
        ASSERT_EQ(wglUseFontBitmapsA(m_dc.m_hDC, 0, 255, BASE), TRUE);
        glListBase(BASE);
    }
    void TearDown() override
    {
        glDeleteLists(BASE, 255);
        SelectObject(m_dc.m_hDC, nullptr);
        DeleteObject(m_font);
    }

    // The window's pixels after text is drawn from (x, 20) by draw, and the
    // raster position's x after it.
    template <class Draw>
    std::vector<unsigned char> Drawn(Draw draw, float* endX = nullptr)
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 0.5f, 0);
        glRasterPos2f(4.25f, 20);
        draw();
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        if (endX)
            *endX = position[0];
        std::vector<unsigned char> pixels((size_t)W * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The lists called one at a time: what they draw themselves.
    static void EachList(const char* text)
    {
        for (const unsigned char* c = (const unsigned char*)text; *c; c++)
            glCallList(BASE + *c);
    }

    static void AllAtOnce(const char* text) { glCallLists((GLsizei)std::strlen(text), GL_UNSIGNED_BYTE, text); }

    static size_t Lit(const std::vector<unsigned char>& pixels)
    {
        size_t n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] != 0;
        return n;
    }

    OffscreenGlContext m_gl{W, H};
    CClientDC m_dc{nullptr};
    HFONT m_font = nullptr;
};

TEST_F(FontLists, DrawTheListsPixelsUnderAnyUnpacking)
{
    float listsEnd = 0;
    const std::vector<unsigned char> lists = Drawn([] { EachList(TEXT); }, &listsEnd);
    ASSERT_GT(Lit(lists), 300u);
    EXPECT_GT(listsEnd, 200.0f);

    struct Case {
        const char* what;
        GLenum name;
        GLint value;
    } cases[] = {
        {"default unpacking", GL_UNPACK_ALIGNMENT, 4},
        {"rows of 8 bytes", GL_UNPACK_ALIGNMENT, 8},
        {"a row length", GL_UNPACK_ROW_LENGTH, 40},
        {"skipped rows", GL_UNPACK_SKIP_ROWS, 3},
        {"skipped pixels", GL_UNPACK_SKIP_PIXELS, 5},
        {"least significant bit first", GL_UNPACK_LSB_FIRST, GL_TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glPixelStorei(c.name, c.value);
        float end = 0;
        EXPECT_TRUE(Drawn([] { AllAtOnce(TEXT); }, &end) == lists);
        EXPECT_EQ(end, listsEnd);
        GLint after = -1;
        glGetIntegerv(c.name, &after);
        EXPECT_EQ(after, c.value);  // the caller's unpacking, as it was
        glPixelStorei(c.name, c.name == GL_UNPACK_ALIGNMENT ? 4 : 0);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(FontLists, CodesWithoutAGlyphOrAListDrawAndMoveNothing)
{
    float end = 0, plainEnd = 0;
    const std::vector<unsigned char> plain = Drawn([] { AllAtOnce("ab"); }, &plainEnd);
    // Code 1 has no glyph; code 255 has no list (the lists end at 254).
    const char withGaps[] = {'a', 1, '\xff', 'b', 0};
    EXPECT_TRUE(Drawn([&] { AllAtOnce(withGaps); }, &end) == plain);
    EXPECT_EQ(end, plainEnd);
}

TEST_F(FontLists, ListsCompiledAgainOrDeletedDrawWhatTheyNowHold)
{
    // 'A' now draws an 'x', and 'C' is gone.
    glNewList(BASE + 'A', GL_COMPILE);
    glCallList(BASE + 'x');  // any other list: the recompiled content is what counts
    glEndList();
    glDeleteLists(BASE + 'C', 1);
    float end = 0, expectedEnd = 0;
    const std::vector<unsigned char> expected = Drawn([] { EachList("xx"); }, &expectedEnd);
    EXPECT_TRUE(Drawn([] { AllAtOnce("ACx"); }, &end) == expected);
    EXPECT_EQ(end, expectedEnd);
}

// The recorded call calls the lists as they are when it is played.
TEST_F(FontLists, ACallWhileAListIsCompiledIsRecordedNotDrawn)
{
    const std::vector<unsigned char> text = Drawn([] { EachList("Level 3"); });
    const GLuint recorded = glGenLists(1);
    const std::vector<unsigned char> whileCompiling = Drawn([&] {
        glNewList(recorded, GL_COMPILE);
        AllAtOnce("Level 3");
        glEndList();
    });
    EXPECT_EQ(Lit(whileCompiling), 0u);
    EXPECT_TRUE(Drawn([&] { glCallList(recorded); }) == text);
    glNewList(BASE + '3', GL_COMPILE);
    glCallList(BASE + '4');
    glEndList();
    EXPECT_TRUE(Drawn([&] { glCallList(recorded); }) == Drawn([] { EachList("Level 4"); }));
    glDeleteLists(recorded, 1);
}

}  // namespace
