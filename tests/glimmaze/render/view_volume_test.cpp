// The view volume's test of boxes, against what OpenGL draws of them.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

#include "glimmaze/render/view_volume.h"
#include "tests/support/offscreen_gl.h"

namespace {

const int W = 96, H = 64;

class ViewVolume : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok()) << m_gl.Error();
        ASSERT_TRUE(m_gl.MakeCurrent());
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, (double)W / H, 0.5, 40);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The eye above (0, -6), looking at the origin: +y away from it.
        gluLookAt(0, -6, 3, 0, 0, 0.5, 0, 0, 1);
        glDisable(GL_DEPTH_TEST);
        m_view.Capture();
    }

    // Pixels the box's faces cover.
    static int Drawn(const Vec3& lo, const Vec3& hi)
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
        glBegin(GL_QUADS);
        for (int axis = 0; axis < 3; axis++) {
            for (int side = 0; side < 2; side++) {
                for (int k = 0; k < 4; k++) {
                    int i[3];
                    i[axis] = side;
                    i[(axis + 1) % 3] = (k == 1 || k == 2);
                    i[(axis + 2) % 3] = k >= 2;
                    glVertex3f(x[i[0]], y[i[1]], z[i[2]]);
                }
            }
        }
        glEnd();
        std::vector<unsigned char> pixels((size_t)W * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] != 0;
        return n;
    }

    OffscreenGlContext m_gl{W, H};
    CViewVolume m_view;
};

TEST_F(ViewVolume, LeavesOutBoxesBeyondOneFaceOnly)
{
    struct Case {
        const char* what;
        Vec3 lo, hi;
        bool outside;
    } cases[] = {
        {"the looked-at cell", {0, 0, 0}, {1, 1, 1}, false},
        {"far left", {-40, 0, 0}, {-39, 1, 1}, true},
        {"far right", {39, 0, 0}, {40, 1, 1}, true},
        {"behind the eye", {0, -9, 0}, {1, -8, 1}, true},
        {"beyond the far plane", {0, 60, 0}, {1, 61, 1}, true},
        {"high above", {0, 0, 30}, {1, 1, 31}, true},
        {"around the eye (across the near plane)", {-1, -7, 2}, {1, -5, 4}, false},
        {"across the left edge", {-8, 4, 0}, {-2, 5, 1}, false},
        // Beyond the left and the bottom edge each in part, but beyond
        // neither wholly: its corners are outside, its middle is not.
        {"across a corner", {-30, -5, -20}, {3, 6, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_view.Outside(c.lo, c.hi), c.outside);
        if (c.outside)
            EXPECT_EQ(Drawn(c.lo, c.hi), 0);
        else
            EXPECT_GT(Drawn(c.lo, c.hi), 0);
    }
}

// Every unit block of a wide board, at every height: one left out draws
// nothing, and most are in fact left out.
TEST_F(ViewVolume, ABoxLeftOutDrawsNoPixel)
{
    int leftOut = 0, blocks = 0;
    for (int x = -20; x < 20; x++) {
        for (int y = -20; y < 50; y += 3) {
            for (int z = -2; z < 8; z += 3) {
                const Vec3 lo = {(float)x, (float)y, (float)z}, hi = {(float)x + 1, (float)y + 1, (float)z + 1};
                blocks++;
                if (m_view.Outside(lo, hi)) {
                    leftOut++;
                    ASSERT_EQ(Drawn(lo, hi), 0) << x << " " << y << " " << z;
                }
            }
        }
    }
    EXPECT_GT(leftOut, blocks / 2);
}

}  // namespace
