/*
 * Reads the current context's version and extension strings to tell which texture sizes it takes.
 */
#include "glimmaze/render/gl_caps.h"

#include <GL/gl.h>

#include <cstring>

bool HasExtension(const char* name)
{
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    if (!extensions)
        return false;
    const size_t length = std::strlen(name);
    // strstr also finds name inside a longer name, so a match counts only between spaces or the
    // string's ends; otherwise the search goes on.
    for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

int MajorVersion()
{
    const char* version = (const char*)glGetString(GL_VERSION);
    // "4.6" gives 4; "10.1" fails the dot test and gives 0.
    return version && version[0] >= '1' && version[0] <= '9' && version[1] == '.' ? version[0] - '0' : 0;
}

bool AnySizeTextures()
{
    return MajorVersion() >= 2 || HasExtension("GL_ARB_texture_non_power_of_two");
}

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}
