/*
 * Turns a decoded JPEG into a texture of three bytes per pixel, widening greyscale on the way, and
 * loads the splash picture with it.
 */
#include <algorithm>
#include <vector>

#include "glimmaze/game/game.h"
#include "glimmaze/images/jpeg_image.h"
#include "glimmaze/images/texture.h"

void UploadJpegTexture(const CJpegImage& image, GLuint* textureName, GLint wrap)
{
    static const unsigned char spare[3] = {0, 0, 0};
    const int bpp = image.BytesPerPixel();
    int width = std::max(image.m_width, 0);
    int height = 0;
    // Counts only whole rows actually held: 100 pixels wide at 3 bytes with 30050 bytes gives
    // 30050 / 300 = 100 rows. The width test guards the division.
    if (width > 0)
        height = (int)std::min<size_t>((size_t)std::max(image.m_height, 0), image.PixelBytes() / ((size_t)width * bpp));
    if (width == 0 || height == 0) {
        UploadRgbTexture(textureName, wrap, 0, 0, spare);
        return;
    }
    if (bpp == 3) {
        UploadRgbTexture(textureName, wrap, width, height, image.m_pixels.data());
        return;
    }
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    for (size_t i = 0; i < (size_t)width * height; ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = image.m_pixels[i];
    UploadRgbTexture(textureName, wrap, width, height, rgb.data());
}

void CGame::LoadSplash()
{
    CJpegImage image;
    image.Load("First.jpg");
    UploadJpegTexture(image, &m_splashTexture, GL_CLAMP);
}
