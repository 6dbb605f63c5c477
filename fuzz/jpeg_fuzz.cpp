// The JPEG splash loader, then the splash upload of whatever it decoded.
#include "fuzz/fuzz_support.h"
#include "glimmaze/images/jpeg_image.h"
#include "platform/gl/wgl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CJpegImage image;
    image.Load(InputFile(data, size, "First.jpg").c_str());
    if (image.m_width > MAX_PICTURE_SIDE || image.m_height > MAX_PICTURE_SIDE)
        __builtin_trap();
    GLuint name = 0;
    UploadJpegTexture(image, &name, GL_CLAMP);
    return 0;
}
