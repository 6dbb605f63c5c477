// Glyphs on Win32: the system's TrueType fonts through GDI, for the
// framework's dialogs.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/win32_display.h"

namespace {

const MAT2 IDENTITY = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

int CALLBACK FamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

// Asked before CreateFontW, which would otherwise quietly substitute another font for a missing
// family.
bool FamilyInstalled(HDC dc, const std::wstring& family)
{
    // lfFaceName has room for LF_FACESIZE characters including the terminator. copy writes none,
    // so the zeroed structure supplies it. An empty name would match every family.
    if (family.empty() || family.size() >= LF_FACESIZE)
        return false;
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    family.copy(lf.lfFaceName, family.size());
    bool found = false;
    EnumFontFamiliesExW(dc, &lf, FamilyFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// One glyph's bitmap from the selected font; false when the font lacks it.
bool RenderGlyph(HDC dc, wchar_t ch, bool monochrome, std::vector<unsigned char>* bits, host::GlyphImage* image)
{
    WORD index = 0;
    // Without this check GDI would draw the font's default glyph for a missing character; the flag
    // makes the index 0xFFFF instead.
    if (GetGlyphIndicesW(dc, &ch, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || index == 0xFFFF)
        return false;
    const UINT format = monochrome ? GGO_BITMAP : GGO_GRAY8_BITMAP;
    GLYPHMETRICS gm = {};
    // With no buffer the call only measures: it returns the bytes needed and fills gm.
    const DWORD size = GetGlyphOutlineW(dc, ch, format, &gm, 0, nullptr, &IDENTITY);
    if (size == GDI_ERROR)
        return false;
    *image = host::GlyphImage();
    image->oneBit = monochrome;
    image->advance = gm.gmCellIncX;
    if (size == 0)  // nothing to draw (a space): an advance only
        return true;
    bits->assign(size, 0);
    if (GetGlyphOutlineW(dc, ch, format, &gm, size, bits->data(), &IDENTITY) == GDI_ERROR)
        return false;
    image->width = int(gm.gmBlackBoxX);
    image->height = int(gm.gmBlackBoxY);
    image->left = gm.gmptGlyphOrigin.x;
    image->top = gm.gmptGlyphOrigin.y;
    // GDI's rows: top row first, each padded to 4 bytes; gray levels 0..64.
    image->pitch = monochrome ? ((image->width + 31) / 32) * 4 : ((image->width + 3) / 4) * 4;
    // Gray levels are stretched to the full byte: 64 becomes 255 and 32 becomes 127.
    if (!monochrome)
        for (unsigned char& b : *bits)
            b = (unsigned char)std::min(255, b * 255 / 64);
    // The image borrows the caller's buffer, which the next glyph overwrites: the callback must
    // use or copy the bits before it returns.
    image->bits = bits->data();
    return true;
}

}  // namespace

namespace host {

// False only when there is no device context or no font, and metrics is then untouched. Codes that
// cannot be rendered get no callback, so glyph receives the index into codes. A callback that
// returns false ends the run early, but the result is still true.
bool RenderGlyphs(const FontRequest& request, const uint32_t* codes, int count, FontMetrics* metrics,
                  GlyphCallback glyph, void* user)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    std::wstring family = win32::Widen(request.family);
    // Where Arial is missing (Wine without it), its metric-compatible twin.
    if (family == L"Arial" && !FamilyInstalled(dc, family) && FamilyInstalled(dc, L"Liberation Sans"))
        family = L"Liberation Sans";
    HFONT font = nullptr;
    if (FamilyInstalled(dc, family) && request.pixels > 0) {
        // GDI: a positive height is the cell's, a negative one the em's.
        const int height = request.sizeKind == FontRequest::CELL_HEIGHT ? request.pixels : -request.pixels;
        font = CreateFontW(height, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                           request.monochrome ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY, DEFAULT_PITCH,
                           family.c_str());
    }
    if (!font) {
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, font);
    if (metrics) {
        TEXTMETRICW tm = {};
        GetTextMetricsW(dc, &tm);
        metrics->ascent = tm.tmAscent;
        metrics->lineHeight = tm.tmAscent + tm.tmDescent;
    }
    std::vector<unsigned char> bits;
    for (int i = 0; i < count; ++i) {
        // A wchar_t here is one UTF-16 unit: codes above 0xFFFF do not fit in it, and a lone
        // surrogate is no character.
        if (codes[i] == 0 || codes[i] > 0xFFFF || (codes[i] >= 0xD800 && codes[i] < 0xE000))
            continue;
        GlyphImage image;
        if (RenderGlyph(dc, wchar_t(codes[i]), request.monochrome, &bits, &image) && !glyph(user, i, image))
            break;
    }
    // The font must be out of the device context before DeleteObject can free it.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return true;
}

}  // namespace host
