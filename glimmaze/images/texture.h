#pragma once
// The standard texture recipe shared by every RGB picture of the game.
#include <GL/gl.h>

// Loads a 24-bit BMP and uploads it by the recipe with the given wrap mode
// (GL_CLAMP or GL_REPEAT) into a new texture name stored in *textureName.
// On a picture that cannot be read: shows "Can't load image" (caption
// "Board", no owner) and returns false without making a texture.
bool LoadBmpTexture(const char* fileName, GLuint* textureName, GLint wrap);

// The upload steps of the recipe for tightly packed RGB rows, first row at
// texture t = 0. width or height 0 or less: the pixels must point at one
// spare pixel; GLU rejects the upload without effect.
void UploadRgbTexture(GLuint* textureName, GLint wrap, int width, int height, const unsigned char* rgb);

// gluBuild2DMipmaps for the bound texture when a rendering context is
// current. Without one (a machine without OpenGL, after the pixel-format
// message) nothing happens, as with every other OpenGL call then; GLU itself
// would crash asking for the missing context's version.
void BuildMipmaps(GLint components, int width, int height, GLenum format, const void* pixels);
