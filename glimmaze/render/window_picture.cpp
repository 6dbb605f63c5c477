/*
 * Copies the back buffer into a texture so that a later frame can show it again. Keep makes or
 * reuses the texture, IsKept tells whether it still fits the window and the context, and Bind
 * hands it over for drawing. Callers check IsKept before Bind, which does not test ownership
 * itself.
 */
#include "glimmaze/render/window_picture.h"

#include "glimmaze/render/gl_caps.h"
#include "platform/gl/wgl.h"

bool CWindowPicture::IsOurs() const
{
    // A new context may reuse an old handle value, so the name itself is checked too.
    return m_texture != 0 && m_context == wglGetCurrentContext() && glIsTexture(m_texture);
}

bool CWindowPicture::IsKept(int width, int height) const
{
    return width == m_width && height == m_height && IsOurs();
}

void CWindowPicture::Keep(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (!IsOurs()) {
        m_texture = 0;  // gone with its context, or never made
        m_width = m_height = m_textureWidth = m_textureHeight = 0;
    }
    glPushAttrib(GL_TEXTURE_BIT);
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        m_context = wglGetCurrentContext();
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const bool anySize = AnySizeTextures();
    const int textureWidth = anySize ? width : PowerOfTwoAtLeast(width);
    const int textureHeight = anySize ? height : PowerOfTwoAtLeast(height);
    // A new texture always gets here, since its stored size is 0 and the wanted size is at least
    // 1.
    if (textureWidth != m_textureWidth || textureHeight != m_textureHeight) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, textureWidth, textureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        m_textureWidth = textureWidth;
        m_textureHeight = textureHeight;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glPopAttrib();
    m_width = width;
    m_height = height;
}

void CWindowPicture::Bind(float* s, float* t) const
{
    glBindTexture(GL_TEXTURE_2D, m_texture);
    *s = m_textureWidth > 0 ? (float)m_width / m_textureWidth : 0.0f;
    *t = m_textureHeight > 0 ? (float)m_height / m_textureHeight : 0.0f;
}

bool CWindowPicture::Release()
{
    // Asked first, because the resets below erase what IsOurs looks at.
    const bool deleted = IsOurs();
    if (deleted)
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
    m_context = nullptr;
    m_width = m_height = m_textureWidth = m_textureHeight = 0;
    return deleted;
}
