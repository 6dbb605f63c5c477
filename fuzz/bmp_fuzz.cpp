// The board BMP reader, then the texture recipe's upload of what it read.
#include "fuzz/fuzz_support.h"
#include "glimmaze/images/rgb_image.h"
#include "glimmaze/images/texture.h"
#include "platform/gl/wgl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRgbImage image;
    if (!image.Load(InputFile(data, size, "board.bmp").c_str()))
        return 0;
    if (image.Width() > MAX_PICTURE_SIDE || image.Height() > MAX_PICTURE_SIDE)
        __builtin_trap();  // the reader let through a picture no texture holds
    GLuint name = 0;
    UploadRgbTexture(&name, GL_CLAMP, image.Width(), image.Height(), image.Data());
    image.Pixel(-1, 0).r = 1;  // the scratch pixel, never the array
    image.Pixel(image.Width(), image.Height()).g = 1;
    return 0;
}
