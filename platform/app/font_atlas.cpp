// The dialog font: a glyph atlas per display scale, made from the host's
// glyph rendering, and the text drawn from it.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "platform/app/internal.h"
#include "platform/app/ui.h"
#include "platform/host/host.h"

namespace ui {
namespace {

struct Glyph {
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int atlasX = 0, atlasY = 0;
};

struct UiFont {
    bool tried = false;
    bool ok = false;
    int lineHeight = 13;
    int ascent = 10;
    Glyph glyphs[256];
    std::vector<unsigned char> atlas;  // 512 x 512 alpha
    GLuint texture = 0;
    host::GLContext textureContext = nullptr;
};

const int ATLAS = 512;

struct AtlasPen {
    UiFont* font;
    int x = 1, y = 1, rowHeight = 0;
};

const int FIRST_CODE = 32;
// The dialog font's em in pixels at scale 1. Dialog units stay at 6 x 13
// pixels per 4 x 8 (DuX, DuY); an em of 10 keeps every static text of the
// programs' dialogs inside the control its template gives it (at 11 the
// Finished box's second line runs 6 pixels past its control).
const int UI_FONT_PIXELS = 10;

// Packs one glyph into the atlas, row by row; false when the atlas is full.
bool PackGlyph(void* user, int index, const host::GlyphImage& image)
{
    AtlasPen& pen = *static_cast<AtlasPen*>(user);
    UiFont& font = *pen.font;
    Glyph& g = font.glyphs[FIRST_CODE + index];
    g.advance = image.advance;
    g.left = image.left;
    g.top = image.top;
    g.width = image.width;
    g.height = image.height;
    if (pen.x + g.width + 1 > ATLAS) {
        pen.x = 1;
        pen.y += pen.rowHeight + 1;
        pen.rowHeight = 0;
    }
    if (pen.y + g.height + 1 > ATLAS)
        return false;
    g.atlasX = pen.x;
    g.atlasY = pen.y;
    for (int y = 0; y < g.height; y++)
        for (int x = 0; x < g.width; x++)
            font.atlas[(size_t)(pen.y + y) * ATLAS + pen.x + x] = image.bits[y * image.pitch + x];
    pen.x += g.width + 1;
    pen.rowHeight = std::max(pen.rowHeight, g.height);
    return true;
}

// The font at the current scale (each scale keeps its own).
UiFont& Font()
{
    static UiFont fonts[2];
    const int scale = std::clamp(afx::UiScale(), 1, 2);
    UiFont& font = fonts[scale - 1];
    if (font.tried)
        return font;
    font.tried = true;
    uint32_t codes[256 - FIRST_CODE];
    for (int c = FIRST_CODE; c < 256; c++)
        codes[c - FIRST_CODE] = afx::Cp1252ToUnicode((unsigned char)c);
    host::FontRequest request;
    request.family = "Liberation Sans";
    request.bold = false;
    request.sizeKind = host::FontRequest::PIXEL_SIZE;
    request.pixels = UI_FONT_PIXELS * scale;
    request.monochrome = false;
    host::FontMetrics metrics = {font.ascent, font.lineHeight};
    font.atlas.assign(ATLAS * ATLAS, 0);
    AtlasPen pen;
    pen.font = &font;
    if (!host::RenderGlyphs(request, codes, 256 - FIRST_CODE, &metrics, PackGlyph, &pen)) {
        font.atlas.clear();
        return font;
    }
    font.ascent = metrics.ascent;
    font.lineHeight = metrics.lineHeight;
    font.ok = true;
    return font;
}

void BindAtlas()
{
    UiFont& font = Font();
    host::GLContext current = host::CurrentContext();
    if (!font.texture || font.textureContext != current) {
        glGenTextures(1, &font.texture);
        font.textureContext = current;
        glBindTexture(GL_TEXTURE_2D, font.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, ATLAS, ATLAS, 0, GL_ALPHA, GL_UNSIGNED_BYTE, font.atlas.data());
    }
    glBindTexture(GL_TEXTURE_2D, font.texture);
}

}  // namespace

int TextWidth(const std::string& text)
{
    UiFont& font = Font();
    int w = 0;
    for (unsigned char c : text)
        w += font.glyphs[c].advance;
    return w;
}

int TextHeight()
{
    return Font().lineHeight;
}

void Text(int x, int y, const std::string& text, unsigned rgb)
{
    UiFont& font = Font();
    if (!font.ok)
        return;
    glEnable(GL_TEXTURE_2D);
    BindAtlas();
    SetColor(rgb);
    int baseline = y + font.ascent;
    glBegin(GL_QUADS);
    for (unsigned char c : text) {
        const Glyph& g = font.glyphs[c];
        if (g.width > 0 && g.height > 0) {
            float u0 = (float)g.atlasX / ATLAS, v0 = (float)g.atlasY / ATLAS;
            float u1 = (float)(g.atlasX + g.width) / ATLAS, v1 = (float)(g.atlasY + g.height) / ATLAS;
            int gx = x + g.left, gy = baseline - g.top;
            glTexCoord2f(u0, v0); glVertex2i(gx, gy);
            glTexCoord2f(u1, v0); glVertex2i(gx + g.width, gy);
            glTexCoord2f(u1, v1); glVertex2i(gx + g.width, gy + g.height);
            glTexCoord2f(u0, v1); glVertex2i(gx, gy + g.height);
        }
        x += g.advance;
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

}  // namespace ui
