#pragma once
// A real OpenGL context for the whole test program, as a test environment.
#include <gtest/gtest.h>

#include <memory>

#include "../support/offscreen_gl.h"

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

private:
    std::unique_ptr<OffscreenGlContext> m_gl;
};
