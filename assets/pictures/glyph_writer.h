#pragma once
// Renders lines of text into coverage masks with FreeType, from a face that
// fontconfig picks for a pattern such as "Liberation Sans:bold".
#include <memory>
#include <string>

#include "assets/pictures/picture_kit.h"

namespace pictures {

class GlyphWriter {
public:
    // Throws std::runtime_error when no font matches or FreeType fails.
    explicit GlyphWriter(const std::string& fontPattern);
    ~GlyphWriter();
    GlyphWriter(const GlyphWriter&) = delete;
    GlyphWriter& operator=(const GlyphWriter&) = delete;

    // One line of text, `pixelHeight` pixels per em vertically and
    // `widthScale` times as wide, with `margin` empty pixels on every side
    // (room for outlines and glows). `baseline` receives the baseline's row.
    Mask Render(const std::string& text, int pixelHeight, float widthScale, int margin,
                int* baseline) const;

private:
    struct Library;
    std::unique_ptr<Library> m_lib;
};

}  // namespace pictures
