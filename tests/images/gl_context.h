/*
 * Gives each texture test its own window and current OpenGL context, and reads back what an upload
 * left in the bound 2D texture. SetUp builds video, window and context in that order, and TearDown
 * undoes them in reverse. The static readers query whatever texture is bound at the time, so a
 * test binds or uploads first and then asks.
 */
#pragma once
// A hidden window with a current OpenGL context on SDL's offscreen driver
// (real OpenGL on Mesa), for the texture uploads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_window = SDL_CreateWindow("images", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_context = SDL_GL_CreateContext(m_window);
        ASSERT_NE(m_context, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(m_window, m_context), 0);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, so either handle may still be
        // null.
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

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
        // The default alignment of 4 would pad rows whose width * 3 is not a multiple of 4, and
        // the read would run past the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!rgb.empty())
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};
