/*
 * Turns a BMP file into a bottom-first RGB record. auxDIBImageLoadA first checks the size the
 * header declares, then has the host decode the file into a vector, then copies that into C-heap
 * memory, which the caller gives back through auxFreeImage. Failures meet in Fail, which reports
 * the file and yields the null result.
 */
#include "platform/image/glaux.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app/afx.h"
#include "platform/gl/wgl.h"
#include "platform/host/host.h"

namespace {

// fileName must not be null, since it is joined to a std::string; a caller without a name passes
// an empty string.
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
    // The extra byte keeps the request above zero, where malloc may answer null, so an empty
    // picture is not mistaken for a lack of memory.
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

// Goes from the last byte down: 34 12 gives 0x1234. Two bytes stay within 0 to 65535, while four
// can come out negative.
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
    // 22 bytes reach just past the short header's 2-byte height at offset 20; the 4-byte height at
    // offset 22 needs all 26.
    if (got < 22 || header[0] != 'B' || header[1] != 'M')
        return true;
    const int32_t infoSize = ReadLe(header + 14, 4);
    // 64 bits wide, so that negating the lowest 32-bit height cannot overflow.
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
