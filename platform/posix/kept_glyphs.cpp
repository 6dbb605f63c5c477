// Font lists drawn from their kept glyphs (see platform/gl/wgl.h): the same
// glBitmap calls the lists hold, given in a row.
#define GLZ_WGL_IMPLEMENTATION  // OpenGL's own glCallLists, glNewList and glDeleteLists below
#include "platform/posix/kept_glyphs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/gl/wgl.h"

namespace {

// Mesa draws bitmaps given in a row, of one colour, as one textured quad of
// up to 512 x 32 pixels; a taller glyph would get a texture made at each call,
// which costs more than its list's (made once).
const GLsizei BATCHED_HEIGHT = 32;

struct KeptFont {
    GLuint first;
    std::vector<KeptGlyph> glyphs;
};

struct Kept {
    host::GLContext context = nullptr;
    bool unpackBuffers = false;  // the context may have a pixel unpack buffer bound
    std::vector<KeptFont> fonts;
};

Kept& K()
{
    static Kept kept;
    return kept;
}

bool Overlap(const KeptFont& font, GLuint first, GLuint range)
{
    const GLuint end = first + range, fontEnd = font.first + (GLuint)font.glyphs.size();
    return first < fontEnd && font.first < end;
}

// Fonts any of whose lists is among first .. first + range - 1 are no longer
// drawn from their glyphs.
void Forget(GLuint first, GLuint range)
{
    if (range == 0 || host::CurrentContext() != K().context)
        return;
    std::vector<KeptFont>& fonts = K().fonts;
    fonts.erase(std::remove_if(fonts.begin(), fonts.end(),
                               [&](const KeptFont& font) { return Overlap(font, first, range); }),
                fonts.end());
}

const KeptGlyph* Find(GLuint list)
{
    for (const KeptFont& font : K().fonts) {
        if (list >= font.first && list - font.first < font.glyphs.size())
            return &font.glyphs[list - font.first];
    }
    return nullptr;
}

// A pixel unpack buffer (OpenGL 2.1, or its extensions) would make glBitmap
// read from the buffer instead of the kept bits.
bool MayBindUnpackBuffers()
{
    int major = 0, minor = 0;
    const char* version = (const char*)glGetString(GL_VERSION);
    if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 2 || (major == 2 && minor >= 1)))
        return true;
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    return extensions && std::strstr(extensions, "_pixel_buffer_object") != nullptr;
}

// The unpacking the kept bits were made for, around the calls that draw them.
class ByteRows {
public:
    ByteRows()
    {
        for (int i = 0; i < COUNT; i++) {
            glGetIntegerv(NAMES[i], &m_saved[i]);
            if (m_saved[i] != WANTED[i])
                glPixelStorei(NAMES[i], WANTED[i]);
        }
    }
    ~ByteRows()
    {
        for (int i = 0; i < COUNT; i++) {
            if (m_saved[i] != WANTED[i])
                glPixelStorei(NAMES[i], m_saved[i]);
        }
    }
    ByteRows(const ByteRows&) = delete;
    ByteRows& operator=(const ByteRows&) = delete;

private:
    enum { COUNT = 6 };
    static constexpr GLenum NAMES[COUNT] = {GL_UNPACK_ALIGNMENT,   GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                                            GL_UNPACK_SKIP_PIXELS, GL_UNPACK_LSB_FIRST,  GL_UNPACK_SWAP_BYTES};
    static constexpr GLint WANTED[COUNT] = {1, 0, 0, 0, GL_FALSE, GL_FALSE};
    GLint m_saved[COUNT];
};

}  // namespace

void KeepGlyphs(GLuint first, std::vector<KeptGlyph> glyphs)
{
    Kept& kept = K();
    const host::GLContext context = host::CurrentContext();
    if (!context)
        return;
    if (context != kept.context) {
        kept.fonts.clear();
        kept.context = context;
        kept.unpackBuffers = MayBindUnpackBuffers();
    }
    Forget(first, (GLuint)glyphs.size());
    for (const KeptGlyph& glyph : glyphs) {
        if (glyph.height > BATCHED_HEIGHT)
            return;
    }
    kept.fonts.push_back(KeptFont{first, std::move(glyphs)});
}

void ForgetKeptGlyphs(host::GLContext context)
{
    if (context && context == K().context) {
        K().fonts.clear();
        K().context = nullptr;
    }
}

void glzCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    const Kept& kept = K();
    if (type != GL_UNSIGNED_BYTE || n <= 0 || !lists || kept.fonts.empty() || host::CurrentContext() != kept.context) {
        glCallLists(n, type, lists);
        return;
    }
    // A list being compiled records the call itself.
    GLint compiling = 0, unpackBuffer = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (kept.unpackBuffers)
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    if (compiling != 0 || unpackBuffer != 0) {
        glCallLists(n, type, lists);
        return;
    }
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    ByteRows byteRows;
    const GLubyte* codes = static_cast<const GLubyte*>(lists);
    for (GLsizei i = 0; i < n; i++) {
        const GLuint list = (GLuint)base + codes[i];
        const KeptGlyph* glyph = Find(list);
        // A list deleted past these names draws nothing, as it would.
        if (!glyph)
            glCallList(list);
        else if (glyph->draws && glIsList(list))
            glBitmap(glyph->width, glyph->height, glyph->xorig, glyph->yorig, glyph->xmove, 0, glyph->bits.data());
    }
}

void glzNewList(GLuint list, GLenum mode)
{
    Forget(list, 1);
    glNewList(list, mode);
}

void glzDeleteLists(GLuint list, GLsizei range)
{
    if (range > 0)
        Forget(list, (GLuint)range);
    glDeleteLists(list, range);
}
