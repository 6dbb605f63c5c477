// The DIB loader of the hero's pictures, then the shadow's texel conversion
// over every pixel the record claims.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/gl/wgl.h"
#include "glimmaze/world/hero/hero.h"
#include "platform/image/glaux.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AUX_RGBImageRec* image = auxDIBImageLoadA(InputFile(data, size, "Shadow.bmp").c_str());
    if (!image)
        return 0;
    if (image->sizeX > MAX_PICTURE_SIDE || image->sizeY > MAX_PICTURE_SIDE)
        __builtin_trap();
    const int pixelCount = image->sizeX * image->sizeY;
    std::vector<unsigned char> texels(pixelCount > 0 ? 2 * (size_t)pixelCount : 2);
    MakeShadowTexels(pixelCount, image->data, texels.data());
    auxFreeImage(image);
    return 0;
}
