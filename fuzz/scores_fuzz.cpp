// The scores reader, then a save and a second read: what was saved reads
// back as the same table.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "glimmaze/scores/score_table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string folder = InputFile(nullptr, 0, "unused");
    chdir(folder.substr(0, folder.rfind('/')).c_str());
    setenv("XDG_DATA_HOME", "/nonexistent-glimmaze-fuzz", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputFile(data, size, "scores.dat");
    CScoreTable table;
    table.Load();
    table.Save();
    CScoreTable again;
    again.Load();
    for (int i = 0; i < SCORE_ENTRY_COUNT; ++i) {
        if (again.m_entries[i].m_score != table.m_entries[i].m_score ||
            again.m_entries[i].m_name != table.m_entries[i].m_name)
            __builtin_trap();  // the round trip lost or changed an entry
    }
    return 0;
}
