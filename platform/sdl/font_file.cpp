/*
 * Asks fontconfig for the scalable upright face nearest to a family and weight and returns its
 * file path, or an empty string if fontconfig will not start or offers none.
 */
#include "platform/sdl/font_file.h"

#include <fontconfig/fontconfig.h>

std::string FindFontFile(const char* family, bool bold)
{
    std::string result;
    if (!FcInit())
        return result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pattern, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The text belongs to match, so it is copied into result before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = (const char*)file;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}
