// The simulator's script parser.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "glimmaze/replay/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<SimCommand> commands;
    std::string error;
    // The explicit size carries zero bytes into the string too; accepted and refused scripts both
    // end the run normally.
    ParseSimScript(std::string(reinterpret_cast<const char*>(data), size), commands, error);
    return 0;
}
