// The settings reader over any file, then the written form of what it read:
// that reads back without a problem as the same settings.
#include <string>

#include "fuzz/fuzz_support.h"
#include "glimmaze/app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = InputFile(data, size, "settings.ini");
    std::string problem;
    const GameSettings read = LoadSettings(path, &problem);
    if (problem.find('\n') != std::string::npos)
        __builtin_trap();  // more than one line on standard error
    GameSettings again;
    if (!ParseSettings(FormatSettings(read), again).empty() || again != read)
        __builtin_trap();  // the written form does not read back
    return 0;
}
