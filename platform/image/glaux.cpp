#include "platform/image/glaux.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app/afx.h"
#include "platform/host/host.h"

namespace {

AUX_RGBImageRec* Fail(const char* fileName)
{
    std::string text = std::string("Can't read the picture \"") + fileName + "\".";
    AfxMessageBoxIn(nullptr, text.c_str(), "Picture", MB_OK);
    return nullptr;
}

// Copies top-first RGB rows into a record, the bottom row first.
AUX_RGBImageRec* ToRecord(int width, int height, const std::vector<unsigned char>& rgb)
{
    const size_t rowBytes = (size_t)width * 3;
    auto* rec = static_cast<AUX_RGBImageRec*>(calloc(1, sizeof(AUX_RGBImageRec)));
    unsigned char* data = static_cast<unsigned char*>(malloc(rowBytes * height + 1));
    if (!rec || !data) {
        free(rec);
        free(data);
        return nullptr;
    }
    for (int y = 0; y < height; ++y)
        memcpy(data + rowBytes * y, rgb.data() + rowBytes * (height - 1 - y), rowBytes);
    rec->sizeX = width;
    rec->sizeY = height;
    rec->data = data;
    return rec;
}

}  // namespace

AUX_RGBImageRec* auxDIBImageLoadA(const char* fileName)
{
    if (!fileName)
        return Fail("");
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    if (!host::LoadBmpRgb(fileName, &width, &height, &rgb))
        return Fail(fileName);
    AUX_RGBImageRec* rec = ToRecord(width, height, rgb);
    return rec ? rec : Fail(fileName);
}

void auxFreeImage(AUX_RGBImageRec* image)
{
    if (!image)
        return;
    free(image->data);
    free(image);
}
