/*
 * Turns a line of text into a coverage mask, using Fontconfig to choose a font file and FreeType
 * to draw from it. The constructor finds and opens the font once, and the face then serves every
 * Render call until the destructor. Render walks the text twice with the same kerning and
 * advances, first to size the mask and then to fill it. It sets the size on that shared face and
 * reuses its glyph slot, so calls on one writer must not overlap.
 */
#include "assets/pictures/glyph_writer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pictures {

struct GlyphWriter::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

std::string FindFontFile(const std::string& pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string file;
    FcChar8* path = nullptr;
    // path points into memory owned by match, so it is copied before match is destroyed. Without a
    // path the result stays empty, which the constructor turns into an exception.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    return file;
}

}  // namespace

GlyphWriter::GlyphWriter(const std::string& fontPattern) : m_lib(new Library) {
    std::string file = FindFontFile(fontPattern);
    if (file.empty())
        throw std::runtime_error("no font matches " + fontPattern);
    if (FT_Init_FreeType(&m_lib->library) != 0 ||
        FT_New_Face(m_lib->library, file.c_str(), 0, &m_lib->face) != 0)
        throw std::runtime_error("cannot open font " + file);
}

GlyphWriter::~GlyphWriter() {
    // The face goes first because closing the library also frees its faces, which would leave this
    // pointer dangling.
    if (m_lib->face)
        FT_Done_Face(m_lib->face);
    if (m_lib->library)
        FT_Done_FreeType(m_lib->library);
}

Mask GlyphWriter::Render(const std::string& text, int pixelHeight, float widthScale, int margin,
                         int* baseline) const {
    FT_Face face = m_lib->face;
    // Sizes are in 1/64 point, and at 72 dpi a point is one pixel. Height 40 with widthScale 0.5
    // passes 1280 and 2560, narrowing the letters only.
    FT_Set_Char_Size(face, FT_F26Dot6(std::lround(pixelHeight * widthScale * 64)),
                     FT_F26Dot6(pixelHeight * 64), 72, 72);
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-face->size->metrics.descender >> 6);
    // First pass measures the advance, second pass draws.
    long penWidth = 0;
    FT_UInt previous = 0;
    for (unsigned char ch : text) {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        // previous is 0 before the first glyph, so no kerning applies there.
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
            penWidth += k.x;
        }
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
        penWidth += face->glyph->advance.x;
        previous = index;
    }
    Mask mask;
    // The pen counts 1/64 pixels: an advance of 1280 with margin 3 gives 20 + 6 + 4 = 30 columns.
    mask.width = int(penWidth >> 6) + 2 * margin + 4;
    mask.height = ascent + descent + 2 * margin;
    mask.values.assign(size_t(mask.width) * mask.height, 0.0f);
    *baseline = margin + ascent;
    long pen = 0;
    previous = 0;
    for (unsigned char ch : text) {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
            pen += k.x;
        }
        FT_Load_Glyph(face, index, FT_LOAD_RENDER);
        const FT_GlyphSlot g = face->glyph;
        const int left = margin + int(pen >> 6) + g->bitmap_left;
        // bitmap_top counts upward from the baseline while mask rows count downward, hence the
        // subtraction.
        const int top = *baseline - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = left + int(col), y = top + int(row);
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                    continue;
                float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                float& v = mask.values[size_t(y) * mask.width + x];
                // Taking the maximum keeps coverage within 1 where neighbouring glyphs overlap.
                v = std::max(v, a);
            }
        pen += g->advance.x;
        previous = index;
    }
    return mask;
}

}  // namespace pictures
