#pragma once
// A real OpenGL context for the whole test program, as a test environment.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/offscreen_gl.h"

class OffscreenGl : public ::testing::Environment {
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 64;

    void SetUp() override
    {
        m_gl = std::make_unique<OffscreenGlContext>(WIDTH, HEIGHT);
        ASSERT_TRUE(m_gl->Ok()) << m_gl->Error();
    }
    void TearDown() override { m_gl.reset(); }

    // The whole view shows the box -10..10 on every axis, turned by
    // degrees about x; vertex arrays on, as the scene set-up leaves them.
    static void OrthoView(float degreesAboutX)
    {
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 10, -10, 10, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(degreesAboutX, 1, 0, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
    }

private:
    std::unique_ptr<OffscreenGlContext> m_gl;
};
