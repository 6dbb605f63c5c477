// Windows-1252, the game's single-byte code page.
#include "platform/app/codepage.h"
#include "platform/app/internal.h"

namespace afx {

// Converts text between Windows-1252 and UTF-8 by way of Unicode code points. The table covers
// bytes 0x80 to 0x9F, the only range where the two numberings differ, and 0 marks an undefined
// code. The functions that read UTF-8 step through it with DecodeUtf8, which turns malformed input
// into U+FFFD; the page lacks that character, so conversion to Windows-1252 drops it.
static const uint16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// 0 for the five codes the page leaves undefined.
uint32_t Cp1252ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80];
    return c;
}

int UnicodeToCp1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return (int)cp;
    // U+20AC is found at index 0 and gives byte 0x80; a code point the table lacks falls through
    // to -1.
    for (int i = 0; i < 32; i++)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

// Needs n of at least 1, since p[0] is read unchecked. Returns the bytes used, at least 1, so the
// callers' loops advance.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* cp)
{
    const uint32_t bad = 0xFFFD;
    unsigned char c = p[0];
    size_t len;
    uint32_t value, min;
    if (c < 0x80) {
        *cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // Leads 0xC0 and 0xC1 are refused because they could only spell values below 0x80.
        len = 2, value = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, value = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, value = c & 0x07, min = 0x10000;
    } else {
        *cp = bad;
        return 1;
    }
    for (size_t i = 1; i < len; i++) {
        // Stops before the offending byte, so that it is decoded afresh: E2 41 gives U+FFFD for
        // one byte, then 'A'.
        if (i >= n || (p[i] & 0xC0) != 0x80) {
            *cp = bad;
            return i;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    // The min test refuses overlong forms: E0 80 80 yields 0, below 0x800.
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    *cp = (value < min || value > 0x10FFFF || surrogate) ? bad : value;
    return len;
}

}  // namespace afx

namespace platform {

bool IsUtf8(const std::string& text)
{
    const unsigned char* p = (const unsigned char*)text.data();
    size_t left = text.size();
    while (left > 0) {
        uint32_t cp = 0;
        size_t n = afx::DecodeUtf8(p, left, &cp);
        // U+FFFD written out in the text is fine; made up from bad bytes it is not.
        if (cp == 0xFFFD && !(n == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD))
            return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace platform

namespace platform {

std::string Cp1252ToUtf8(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        uint32_t cp = afx::Cp1252ToUnicode(c);
        // Byte 0 is a real character, so only a nonzero byte that maps to 0 counts as undefined.
        if (cp == 0 && c != 0)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += (char)cp;
        } else if (cp < 0x800) {
            out += (char)(0xC0 | (cp >> 6));
            out += (char)(0x80 | (cp & 0x3F));
        } else {
            // Three bytes are enough, as no value here exceeds 0xFFFD: 0x20AC becomes E2 82 AC.
            out += (char)(0xE0 | (cp >> 12));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    const unsigned char* p = (const unsigned char*)utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        uint32_t cp = 0;
        const size_t n = afx::DecodeUtf8(p, left, &cp);
        p += n;
        left -= n;
        const int c = afx::UnicodeToCp1252(cp);
        if (c >= 0)
            out += (char)c;
    }
    return out;
}

}  // namespace platform
