#include "glimmaze/render/scene_scaler.h"

#include <cmath>
#include <cstring>

#ifndef GL_CLAMP_TO_EDGE  // OpenGL 1.2, missing from Windows' 1.1 header
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// Textures of any size: OpenGL 2.0 or the extension; else powers of two.
bool AnySizeTextures()
{
    const char* version = (const char*)glGetString(GL_VERSION);
    if (version && version[0] >= '2' && version[0] <= '9' && version[1] == '.')
        return true;
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    return extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two") != nullptr;
}

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

}  // namespace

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

void CSceneScaler::ScaledSize(int width, int height, double scale, int* scaledWidth, int* scaledHeight)
{
    *scaledWidth = width > 0 ? (int)std::lround(width * scale) : 0;
    *scaledHeight = height > 0 ? (int)std::lround(height * scale) : 0;
    if (width > 0 && *scaledWidth < 1)
        *scaledWidth = 1;
    if (height > 0 && *scaledHeight < 1)
        *scaledHeight = 1;
}

bool CSceneScaler::Begin(int width, int height, double scale)
{
    if (!(scale < MAX_RENDER_SCALE) || width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    ScaledSize(width, height, scale, &m_sceneWidth, &m_sceneHeight);
    glViewport(0, 0, m_sceneWidth, m_sceneHeight);
    return true;
}

void CSceneScaler::End()
{
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    if (m_texture == 0 || !glIsTexture(m_texture)) {  // none yet, or its context has gone
        glGenTextures(1, &m_texture);
        m_textureWidth = m_textureHeight = 0;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    if (m_textureWidth < m_sceneWidth || m_textureHeight < m_sceneHeight) {
        const bool anySize = AnySizeTextures();
        m_textureWidth = anySize ? m_sceneWidth : PowerOfTwoAtLeast(m_sceneWidth);
        m_textureHeight = anySize ? m_sceneHeight : PowerOfTwoAtLeast(m_sceneHeight);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_textureWidth, m_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_sceneWidth, m_sceneHeight);

    glViewport(0, 0, m_width, m_height);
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
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    DrawViewportQuad((float)m_sceneWidth / m_textureWidth, (float)m_sceneHeight / m_textureHeight);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
