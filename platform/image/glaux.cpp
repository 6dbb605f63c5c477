#include "platform/image/glaux.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/afx.h"
#include "platform/gl/wgl.h"

namespace {

AUX_RGBImageRec* Fail(const char* fileName)
{
    std::string text = std::string("Can't read the picture \"") + fileName + "\".";
    MessageBoxA(nullptr, text.c_str(), "Picture", MB_OK);
    return nullptr;
}

// Copies an RGB24 surface into a record, the bottom row first, rows unpadded.
AUX_RGBImageRec* ToRecord(SDL_Surface* rgb)
{
    const size_t rowBytes = (size_t)rgb->w * 3;
    auto* rec = static_cast<AUX_RGBImageRec*>(calloc(1, sizeof(AUX_RGBImageRec)));
    unsigned char* data = static_cast<unsigned char*>(malloc(rowBytes * rgb->h + 1));
    if (!rec || !data) {
        free(rec);
        free(data);
        return nullptr;
    }
    const unsigned char* pixels = static_cast<const unsigned char*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y)
        memcpy(data + rowBytes * y, pixels + (size_t)rgb->pitch * (rgb->h - 1 - y), rowBytes);
    rec->sizeX = rgb->w;
    rec->sizeY = rgb->h;
    rec->data = data;
    return rec;
}

int32_t ReadLe(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return bytes == 2 ? (int32_t)v : (int32_t)(uint32_t)v;
}

// The size the file's header declares is one a texture can hold (either
// header kind; a top-down file's negative height counts by its magnitude).
// Files too short to say are left to the decoder.
bool DeclaredSizeFits(const char* fileName)
{
    FILE* file = fopen(fileName, "rb");
    if (!file)
        return true;
    unsigned char header[26];
    const size_t got = fread(header, 1, sizeof header, file);
    fclose(file);
    if (got < 22 || header[0] != 'B' || header[1] != 'M')
        return true;
    const int32_t infoSize = ReadLe(header + 14, 4);
    int64_t width, height;
    if (infoSize == 12) {
        width = ReadLe(header + 18, 2);
        height = ReadLe(header + 20, 2);
    } else if (got == sizeof header) {
        width = ReadLe(header + 18, 4);
        height = ReadLe(header + 22, 4);
    } else {
        return true;
    }
    const int64_t limit = MaxTextureSide();
    return width <= limit && height <= limit && -height <= limit;
}

}  // namespace

AUX_RGBImageRec* auxDIBImageLoadA(const char* fileName)
{
    if (!fileName)
        return Fail("");
    if (!DeclaredSizeFits(fileName))
        return Fail(fileName);
    SDL_Surface* loaded = SDL_LoadBMP(fileName);
    if (!loaded)
        return Fail(fileName);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb)
        return Fail(fileName);
    AUX_RGBImageRec* rec = nullptr;
    if (SDL_LockSurface(rgb) == 0) {
        rec = ToRecord(rgb);
        SDL_UnlockSurface(rgb);
    }
    SDL_FreeSurface(rgb);
    return rec ? rec : Fail(fileName);
}

void auxFreeImage(AUX_RGBImageRec* image)
{
    if (!image)
        return;
    free(image->data);
    free(image);
}
