// Stand-ins for the parts of the platform a harness does not fuzz: message
// boxes are only counted, no rendering context
// exists (so the texture limit is the fixed one), and the GL upload of the
// texture recipe reads every byte it would hand to OpenGL, so that a reader
// that promises more pixels than it holds is caught by AddressSanitizer.
#include "fuzz/fuzz_support.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/app/afx.h"
#include "platform/gl/wgl.h"

int g_fuzzBoxes = 0;

int AfxMessageBoxIn(CWnd*, const char*, const char*, UINT)
{
    ++g_fuzzBoxes;
    return IDOK;
}

int MaxTextureSide() { return MAX_PICTURE_SIDE; }

// The recipe's upload: width x height RGB bytes from rgb, or the one spare
// pixel when either side is 0 or less.
void UploadRgbTexture(GLuint* textureName, GLint, int width, int height, const unsigned char* rgb)
{
    *textureName = 1;
    const size_t bytes = width > 0 && height > 0 ? (size_t)width * height * 3 : 3;
    volatile unsigned sum = 0;
    for (size_t i = 0; i < bytes; ++i)
        sum += rgb[i];
}

std::string InputFile(const uint8_t* data, size_t size, const char* name)
{
    static std::string folder;
    if (folder.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        folder = std::string(base) + "/glz-fuzz-" + std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
    }
    const std::string path = folder + "/" + name;
    unlink(path.c_str());
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        if (size)
            fwrite(data, 1, size, f);
        fclose(f);
    }
    return path;
}
