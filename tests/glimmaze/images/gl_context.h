#pragma once
// A hidden window with a current OpenGL context on SDL's offscreen driver
// (real OpenGL on Mesa), for the texture uploads.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "tests/support/offscreen_gl.h"

class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_gl = std::make_unique<OffscreenGlContext>(64, 64, "images");
        ASSERT_TRUE(m_gl->Ok()) << m_gl->Error();
    }
    void TearDown() override { m_gl.reset(); }

    static GLint TexParameter(GLenum name)
    {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    static GLint LevelParameter(GLint level, GLenum name)
    {
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
        return value;
    }
    // Level 0 of the bound texture, tightly packed RGB rows, first row t = 0.
    static std::vector<unsigned char> LevelZero()
    {
        std::vector<unsigned char> rgb((size_t)LevelParameter(0, GL_TEXTURE_WIDTH) * LevelParameter(0, GL_TEXTURE_HEIGHT) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!rgb.empty())
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    std::unique_ptr<OffscreenGlContext> m_gl;
};
