#pragma once
// Text as the platform types it: Windows-1252 characters from UTF-8.
#include <string>

namespace platform {

// True when text is valid UTF-8.
bool IsUtf8(const std::string& text);

// Windows-1252 bytes as UTF-8 (the five codes the page leaves undefined
// become U+FFFD), and UTF-8 as Windows-1252 bytes (characters the page
// lacks, and bytes that are not UTF-8, are left out).
std::string Cp1252ToUtf8(const std::string& bytes);
std::string Utf8ToCp1252(const std::string& utf8);

}  // namespace platform
