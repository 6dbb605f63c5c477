// The shadow picture's conversion into luminance/alpha texels, apart from the
// drawing so that the DIB loader's fuzz harness runs it without OpenGL.
#include "glimmaze/world/hero/hero.h"

void MakeShadowTexels(int pixelCount, const unsigned char* rgb, unsigned char* out)
{
    for (int i = 0; i < pixelCount; i++) {
        const int mean = (rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3;
        out[2 * i] = 255;
        out[2 * i + 1] = (unsigned char)((256 - mean) % 256);
    }
}
