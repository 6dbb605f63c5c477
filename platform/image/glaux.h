#pragma once
// The DIB loader the hero's two pictures go through.
//
// What the game relies on: any BMP the platform can convert to 24-bit RGB
// (1-, 4-, 8-, 16-, 24- and 32-bit) loads into width x height pixels of 3
// bytes (red first), rows without padding, the bottom row of the picture
// first. On failure the loader shows its own error box and returns null; a
// picture wider or higher than a texture can be (MaxTextureSide) is such a
// failure, found from its header before anything is allocated for it.

struct AUX_RGBImageRec {
    int sizeX, sizeY;
    unsigned char* data;
};

AUX_RGBImageRec* auxDIBImageLoadA(const char* fileName);
// Releases a record returned by auxDIBImageLoadA (null is allowed).
void auxFreeImage(AUX_RGBImageRec* image);
