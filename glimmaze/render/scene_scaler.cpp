/*
 * Sends the scene to a reduced target between Begin and End, then stretches the result over the
 * window with one textured quad. Begin tries a framebuffer object first and falls back to the back
 * buffer's corner; it records the choice in m_way, which End follows. Both ways share m_texture
 * and its stored size, so either may replace what the other allocated. The framebuffer entry
 * points are looked up once per change of context and kept in statics shared by every scaler. The
 * objects in a scaler are only used or deleted while the context in m_context is current.
 */
#include "glimmaze/render/scene_scaler.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "glimmaze/render/gl_caps.h"
#include "platform/gl/wgl.h"

#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef GL_CLAMP_TO_EDGE  // OpenGL 1.2, missing from Windows' 1.1 header
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// OpenGL 3.0's framebuffer objects (the EXT extension's values are the same).
const GLenum FRAMEBUFFER = 0x8D40;
const GLenum RENDERBUFFER = 0x8D41;
const GLenum COLOR_ATTACHMENT0 = 0x8CE0;
const GLenum DEPTH_ATTACHMENT = 0x8D00;
const GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
const GLenum DEPTH_COMPONENT24 = 0x81A6;

// The framebuffer calls of a context, by the 3.0 names or the extension's.
struct FramebufferCalls {
    // APIENTRY must stay on each pointer: 32-bit Windows drivers use stdcall, and calling them
    // with another convention would unbalance the stack.
    void(APIENTRY* genFramebuffers)(GLsizei, GLuint*);
    void(APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*);
    void(APIENTRY* bindFramebuffer)(GLenum, GLuint);
    void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    GLenum(APIENTRY* checkFramebufferStatus)(GLenum);
    void(APIENTRY* genRenderbuffers)(GLsizei, GLuint*);
    void(APIENTRY* deleteRenderbuffers)(GLsizei, const GLuint*);
    void(APIENTRY* bindRenderbuffer)(GLenum, GLuint);
    void(APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void(APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
};

// Read at each Begin, so a change takes effect with the next scene; one already begun still ends
// by its own m_way.
bool s_allowFramebuffer = true;
CSceneScaler::Way s_lastWay = CSceneScaler::Way::COPY;

template <typename F>
bool Load(F*& call, const char* name, const char* suffix)
{
    // The longest name passed, glFramebufferRenderbuffer with EXT, takes 28 characters and the
    // terminator.
    char full[64];
    std::strcpy(full, name);
    std::strcat(full, suffix);
    // Signed, so that -1 compares as such; an address in the upper half of a 32-bit space is
    // negative here and still passes as below -1.
    const std::intptr_t address = reinterpret_cast<std::intptr_t>(wglGetProcAddress(full));
    // Some Windows drivers answer 1, 2, 3 or -1 for "none".
    call = address > 3 || address < -1 ? reinterpret_cast<F*>(address) : nullptr;
    return call != nullptr;
}

// The current context's framebuffer calls, null when it has none.
const FramebufferCalls* Calls()
{
    static HGLRC s_context = nullptr;
    static bool s_loaded = false, s_have = false;
    static FramebufferCalls s_calls;
    const HGLRC context = wglGetCurrentContext();
    // Entry points belong to a context, so another context means a new lookup. A failed lookup is
    // remembered too, and s_loaded tells "not looked yet" from a null context.
    if (s_loaded && context == s_context)
        return s_have ? &s_calls : nullptr;
    s_context = context;
    s_loaded = true;
    const char* suffix = nullptr;
    // The ARB extension uses the core names without a suffix. One suffix serves all the calls, so
    // core and EXT entry points are never mixed.
    if (MajorVersion() >= 3 || HasExtension("GL_ARB_framebuffer_object"))
        suffix = "";
    else if (HasExtension("GL_EXT_framebuffer_object"))
        suffix = "EXT";
    FramebufferCalls& c = s_calls;
    // Stops at the first call that is missing, leaving the table partly filled; s_have is then
    // false and callers get null instead of the table.
    s_have = suffix && Load(c.genFramebuffers, "glGenFramebuffers", suffix) &&
             Load(c.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
             Load(c.bindFramebuffer, "glBindFramebuffer", suffix) &&
             Load(c.framebufferTexture2D, "glFramebufferTexture2D", suffix) &&
             Load(c.checkFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
             Load(c.genRenderbuffers, "glGenRenderbuffers", suffix) &&
             Load(c.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
             Load(c.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
             Load(c.renderbufferStorage, "glRenderbufferStorage", suffix) &&
             Load(c.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix);
    return s_have ? &s_calls : nullptr;
}

void SetLinearClamped()
{
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The bound texture's lower-left (s, t) part over the whole viewport,
// replacing what is there (the caller keeps the state it changes).
void DrawTextureOverViewport(float s, float t)
{
    // Whatever the scene left enabled must not hold back, mix or light the quad's pixels. Callers
    // wrap this in glPushAttrib(QUAD_STATE), which brings these switches back.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_TEXTURE);
    // Matrices are not part of the attribute groups in QUAD_STATE, so the texture matrix is saved
    // by hand.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    DrawViewportQuad(s, t);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Leaves out GL_VIEWPORT_BIT, so the window viewport that EndCopy sets after the push survives the
// pop. GL_CURRENT_BIT covers the texture coordinates the quad changes.
const GLbitfield QUAD_STATE = GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT;

}  // namespace

// With both matrices identity, the corners at -1 and 1 are the viewport's own edges. The matrix
// mode is model-view on return, whatever it was before.
void DrawViewportQuad(float s, float t)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(s, 0);
    glVertex2f(1, -1);
    glTexCoord2f(s, t);
    glVertex2f(1, 1);
    glTexCoord2f(0, t);
    glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Rounds to the nearest pixel, halves upward: 1023 at 0.5 gives 511.5 and so 512. A side of 0 or
// less gives 0.
void CSceneScaler::ScaledSize(int width, int height, double scale, int* scaledWidth, int* scaledHeight)
{
    *scaledWidth = width > 0 ? (int)std::lround(width * scale) : 0;
    *scaledHeight = height > 0 ? (int)std::lround(height * scale) : 0;
    // A window 1 pixel wide at 0.25 rounds to 0, which would make an empty target.
    if (width > 0 && *scaledWidth < 1)
        *scaledWidth = 1;
    if (height > 0 && *scaledHeight < 1)
        *scaledHeight = 1;
}

void CSceneScaler::AllowFramebuffer(bool allow)
{
    s_allowFramebuffer = allow;
}

CSceneScaler::Way CSceneScaler::LastWay()
{
    return s_lastWay;
}

// The objects of a context that has gone went with it: none is deleted.
void CSceneScaler::ForgetObjects()
{
    // Clearing the failure flag as well gives a new context its own try at a framebuffer object;
    // Release puts the flag back because its context stays.
    m_texture = m_framebuffer = m_depth = 0;
    m_textureWidth = m_textureHeight = 0;
    m_framebufferFailed = false;
}

void CSceneScaler::Release()
{
    if (m_context != wglGetCurrentContext()) {
        ForgetObjects();  // another context's: not ours to delete
        return;
    }
    if (m_framebuffer != 0) {
        // Calls() is not null here: m_framebuffer is only set after a successful lookup in this
        // same context.
        Calls()->deleteFramebuffers(1, &m_framebuffer);
        Calls()->deleteRenderbuffers(1, &m_depth);
    }
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
    const bool failed = m_framebufferFailed;
    ForgetObjects();
    m_framebufferFailed = failed;  // a driver that refused one refuses the next
}

bool CSceneScaler::Begin(int width, int height, double scale)
{
    // Written as a negated comparison so that a NaN scale is turned away too.
    if (!(scale < MAX_RENDER_SCALE) || width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    ScaledSize(width, height, scale, &m_sceneWidth, &m_sceneHeight);
    void* const context = wglGetCurrentContext();
    // A new context may get the handle value of a destroyed one; glIsTexture then shows that the
    // old names are gone.
    if (context != m_context || (m_texture != 0 && !glIsTexture(m_texture))) {
        ForgetObjects();
        m_context = context;
        m_anySizeTextures = AnySizeTextures();
    }
    m_way = Way::COPY;
    if (s_allowFramebuffer && !m_framebufferFailed && Calls()) {
        if (MakeFramebuffer())
            m_way = Way::FRAMEBUFFER;
        else
            m_framebufferFailed = true;
    }
    s_lastWay = m_way;
    glViewport(0, 0, m_sceneWidth, m_sceneHeight);
    // glClear ignores the viewport, so the whole target is cleared, not just the scene's part. It
    // does obey the depth mask, so depth writes must be on for the depth clear to work.
    if (m_way == Way::FRAMEBUFFER)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else
        glClear(GL_COLOR_BUFFER_BIT);  // the window's: its corner takes the scene
    return true;
}

// Binds the framebuffer object, a texture and a 24-bit depth buffer of the
// scene's size, made or remade when the size has changed; false (the window
// bound, nothing kept) when the driver refuses it.
bool CSceneScaler::MakeFramebuffer()
{
    const FramebufferCalls& fb = *Calls();
    const int textureWidth = m_anySizeTextures ? m_sceneWidth : PowerOfTwoAtLeast(m_sceneWidth);
    const int textureHeight = m_anySizeTextures ? m_sceneHeight : PowerOfTwoAtLeast(m_sceneHeight);
    // Compares the allocated size, not the scene's: with powers of two only, scenes 600 and 700
    // wide both use 1024 and nothing is remade.
    if (m_framebuffer != 0 && textureWidth == m_textureWidth && textureHeight == m_textureHeight) {
        fb.bindFramebuffer(FRAMEBUFFER, m_framebuffer);
        return true;
    }
    if (m_framebuffer != 0) {
        fb.deleteFramebuffers(1, &m_framebuffer);
        fb.deleteRenderbuffers(1, &m_depth);
    }
    if (m_texture != 0)  // the last size's, or the copy's
        glDeleteTextures(1, &m_texture);
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    glPushAttrib(GL_TEXTURE_BIT);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    SetLinearClamped();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_textureWidth, m_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPopAttrib();
    fb.genRenderbuffers(1, &m_depth);
    fb.bindRenderbuffer(RENDERBUFFER, m_depth);
    // The EXT extension requires all attachments to have equal dimensions, so the depth buffer
    // takes the texture's size, padding included.
    fb.renderbufferStorage(RENDERBUFFER, DEPTH_COMPONENT24, m_textureWidth, m_textureHeight);
    fb.bindRenderbuffer(RENDERBUFFER, 0);
    fb.genFramebuffers(1, &m_framebuffer);
    fb.bindFramebuffer(FRAMEBUFFER, m_framebuffer);
    fb.framebufferTexture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    fb.framebufferRenderbuffer(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, m_depth);
    if (fb.checkFramebufferStatus(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE)
        return true;
    fb.bindFramebuffer(FRAMEBUFFER, 0);
    fb.deleteFramebuffers(1, &m_framebuffer);
    fb.deleteRenderbuffers(1, &m_depth);
    glDeleteTextures(1, &m_texture);
    // With the names and sizes at zero, EndCopy makes a texture of its own for this same scene.
    m_framebuffer = m_depth = m_texture = 0;
    m_textureWidth = m_textureHeight = 0;
    return false;
}

void CSceneScaler::End()
{
    if (m_way == Way::FRAMEBUFFER)
        EndFramebuffer();
    else
        EndCopy();
}

void CSceneScaler::EndFramebuffer()
{
    // The window must be bound before the quad is drawn: the quad belongs there, and a texture
    // must not be sampled while it is the drawing target.
    Calls()->bindFramebuffer(FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
    glPushAttrib(QUAD_STATE);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Leaves out the padding: a 600 x 450 scene in a 1024 x 512 texture gives s = 0.586 and t =
    // 0.879.
    DrawTextureOverViewport((float)m_sceneWidth / m_textureWidth, (float)m_sceneHeight / m_textureHeight);
    glPopAttrib();
}

void CSceneScaler::EndCopy()
{
    glPushAttrib(QUAD_STATE);
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        m_textureWidth = m_textureHeight = 0;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The texture is only reallocated when a side is too small; a smaller scene fills its
    // lower-left part, as 400 x 300 in 800 x 600 with s = t = 0.5.
    if (m_textureWidth < m_sceneWidth || m_textureHeight < m_sceneHeight) {
        m_textureWidth = m_anySizeTextures ? m_sceneWidth : PowerOfTwoAtLeast(m_sceneWidth);
        m_textureHeight = m_anySizeTextures ? m_sceneHeight : PowerOfTwoAtLeast(m_sceneHeight);
        SetLinearClamped();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_textureWidth, m_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // Must come before the quad, which overwrites the corner being copied.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_sceneWidth, m_sceneHeight);
    glViewport(0, 0, m_width, m_height);
    DrawTextureOverViewport((float)m_sceneWidth / m_textureWidth, (float)m_sceneHeight / m_textureHeight);
    glPopAttrib();
}
