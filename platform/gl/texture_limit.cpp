// The largest picture side a texture takes (wgl.h): OpenGL's own answer.
#include <GL/gl.h>

#include "platform/gl/wgl.h"

int MaxTextureSide()
{
    GLint size = 0;
    if (glGetString(GL_VERSION))
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 && size < MAX_PICTURE_SIDE ? (int)size : (int)MAX_PICTURE_SIDE;
}
