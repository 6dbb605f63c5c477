// Glyphs from FreeType, faces found through fontconfig.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <string>

#include "platform/host/host.h"
#include "platform/sdl/font_file.h"

namespace host {

// Opens the font file that FindFontFile picks, sets its size, then renders the codes in order and
// hands each image to the glyph callback. The FreeType library and face live only for this call.
// False means that the font could not be opened; skipped glyphs or an early stop by the callback
// still give true.
bool RenderGlyphs(const FontRequest& request, const uint32_t* codes, int count, FontMetrics* metrics,
                  GlyphCallback glyph, void* user)
{
    std::string file = FindFontFile(request.family ? request.family : "", request.bold);
    FT_Library lib;
    if (file.empty() || FT_Init_FreeType(&lib) != 0)
        return false;
    FT_Face face;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return false;
    }
    if (request.sizeKind == FontRequest::PIXEL_SIZE) {
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)request.pixels);
    } else {
        FT_Size_RequestRec size = {};
        size.type = request.sizeKind == FontRequest::CELL_HEIGHT ? FT_SIZE_REQUEST_TYPE_CELL
                                                                 : FT_SIZE_REQUEST_TYPE_NOMINAL;
        // FreeType takes 1/64 units: -12 and 12 both become 768. A cell request fits ascent plus
        // descent into that height, a nominal one the em square.
        size.height = (FT_Long)std::abs(request.pixels) * 64;
        FT_Request_Size(face, &size);
    }
    if (metrics) {
        metrics->ascent = (int)(face->size->metrics.ascender >> 6);
        // The descender is negative, so subtracting adds it: 768 - (-192) = 960, and 960 >> 6 is
        // 15 pixels.
        metrics->lineHeight = (int)((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    }
    const FT_Int32 flags = request.monochrome ? (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)
                                              : FT_LOAD_RENDER;
    for (int i = 0; i < count; i++) {
        // A skipped code gets no callback, so the indices passed on can have gaps.
        if (codes[i] == 0 || FT_Load_Char(face, codes[i], flags) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        GlyphImage image;
        image.width = (int)g->bitmap.width;
        image.height = (int)g->bitmap.rows;
        image.pitch = g->bitmap.pitch;
        // These bits belong to the face's glyph slot and are overwritten by the next load; the
        // callback must use or copy them before it returns.
        image.bits = g->bitmap.buffer;
        image.oneBit = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        image.left = g->bitmap_left;
        image.top = g->bitmap_top;
        image.advance = (int)(g->advance.x >> 6);
        if (!glyph(user, i, image))
            break;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

}  // namespace host
