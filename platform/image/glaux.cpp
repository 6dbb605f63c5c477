#include "platform/image/glaux.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/afx.h"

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

}  // namespace

AUX_RGBImageRec* auxDIBImageLoadA(const char* fileName)
{
    if (!fileName)
        return Fail("");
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
