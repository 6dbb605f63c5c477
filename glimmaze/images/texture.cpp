/*
 * Makes mipmapped textures from tightly packed RGB pixels, either read from a BMP file or handed
 * in. Both go through UploadRgbTexture, which leaves the new texture bound and texturing enabled.
 */
#include "glimmaze/images/texture.h"

#include <GL/glu.h>

#include "glimmaze/images/rgb_image.h"
#include "platform/app/afx.h"

bool LoadBmpTexture(const char* fileName, GLuint* textureName, GLint wrap)
{
    CRgbImage image;
    if (!image.Load(fileName)) {
        MessageBoxA(nullptr, "Can't load image", "Board", MB_OK);
        return false;
    }
    UploadRgbTexture(textureName, wrap, image.Width(), image.Height(), image.Data());
    return true;
}

void UploadRgbTexture(GLuint* textureName, GLint wrap, int width, int height, const unsigned char* rgb)
{
    // Rows follow each other without padding; with OpenGL's default alignment of 4, a 5-pixel row
    // of 15 bytes would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, textureName);
    glBindTexture(GL_TEXTURE_2D, *textureName);
    glEnable(GL_TEXTURE_2D);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (GLfloat)wrap);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (GLfloat)wrap);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter needs the full mipmap chain, which BuildMipmaps supplies below.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    BuildMipmaps(3, width, height, GL_RGB, rgb);
}

void BuildMipmaps(GLint components, int width, int height, GLenum format, const void* pixels)
{
    if (!glGetString(GL_VERSION))
        return;  // no current context
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
}
