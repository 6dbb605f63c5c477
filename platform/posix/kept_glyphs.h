#pragma once
// The glyphs of the font lists wglUseFontBitmapsA made, kept beside the lists
// so that glCallLists can give them to glBitmap at the call (platform/gl/wgl.h
// says why). Internal to the POSIX WGL.
#include <GL/gl.h>

#include <vector>

#include "platform/host/host.h"

struct KeptGlyph {
    bool draws = false;  // false: the list draws nothing and moves nothing (no glyph for its code)
    GLsizei width = 0, height = 0;
    GLfloat xorig = 0, yorig = 0, xmove = 0;
    std::vector<GLubyte> bits;  // bottom row first, rows byte-aligned
};

// The lists first .. first + glyphs.size() - 1 of the current context were
// just made to draw glyphs (by index). Kept only for a font whose glyphs all
// fit the height a software renderer draws in one batch; otherwise, as for
// lists no font made, glCallLists calls the lists.
void KeepGlyphs(GLuint first, std::vector<KeptGlyph> glyphs);
// context was deleted: none of its lists are drawn from kept glyphs again.
void ForgetKeptGlyphs(host::GLContext context);
