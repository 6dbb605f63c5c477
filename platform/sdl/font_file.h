#pragma once
// Finds a font file through fontconfig ("Arial" maps to a metric-compatible
// face such as Liberation Sans). Empty when nothing matches.
#include <string>

std::string FindFontFile(const char* family, bool bold);
