// The SoundFont cut-down: built for a fixed set of notes, read back whole,
// and cut down again, which must give the same file (a cut-down file is a
// SoundFont that keeps all it holds).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/midi/sf2_subset.h"

using namespace platform::midi;

namespace {

const std::vector<PlayedNote> NOTES = {
    {false, 0, 40, 100}, {false, 0, 70, 30}, {false, 5, 5, 100}, {false, 33, 20, 100},
    {false, 48, 60, 80}, {true, 0, 36, 127}, {true, 25, 38, 64},
};
constexpr uint64_t MAX_READ_BACK = 16u << 20;  // of a larger cut-down (overlapping samples) only the start is read

// The cut-down file's bytes, or as many as fit under MAX_READ_BACK from its start.
std::vector<uint8_t> ReadBack(const Sf2Subset& subset, std::FILE* source) {
    std::vector<uint8_t> out(size_t(subset.Size() < MAX_READ_BACK ? subset.Size() : MAX_READ_BACK));
    for (size_t at = 0; at < out.size(); at += 4096) {
        const size_t n = out.size() - at < 4096 ? out.size() - at : 4096;
        if (!subset.Read(at, out.data() + at, n, source)) abort();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = InputFile(data, size, "input.sf2");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    Sf2Subset subset;
    if (subset.Build(file, NOTES)) {
        const std::vector<uint8_t> cut = ReadBack(subset, file);
        uint8_t byte;
        if (subset.Read(subset.Size(), &byte, 1, file)) abort();
        if (cut.size() == subset.Size()) {
            const std::string again = InputFile(cut.data(), cut.size(), "cut.sf2");
            std::FILE* cutFile = std::fopen(again.c_str(), "rb");
            Sf2Subset twice;
            if (!cutFile || !twice.Build(cutFile, NOTES) || ReadBack(twice, cutFile) != cut) abort();
            std::fclose(cutFile);
        }
    }
    std::fclose(file);
    return 0;
}
