#pragma once
// Text as the platform types it: Windows-1252 characters from UTF-8.
#include <string>

namespace platform {

// True when text is valid UTF-8.
bool IsUtf8(const std::string& text);

}  // namespace platform
