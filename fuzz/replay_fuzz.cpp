// The replay reader: a recording's header, its whole lines, its script.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "glimmaze/replay/replay_file.h"
#include "glimmaze/replay/sim_script.h"

// Feeds one input through the replay reader; header check and script parser see the same text, and
// an input refused at the check ends there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source = WholeLines(std::string(reinterpret_cast<const char*>(data), size));
    ReplayHeader header;
    std::string error, warning;
    if (CheckReplay("fuzz.replay", source, header, error, warning)) {
        // The text is dropped; the call only runs the formatting on an accepted header.
        ReplayHeaderText(header);
        std::vector<SimCommand> commands;
        ParseSimScript(source, commands, error);
    }
    return 0;
}
