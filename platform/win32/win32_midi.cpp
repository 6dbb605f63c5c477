// MIDI out on Windows is the system's: midiOutOpen, midiOutShortMsg and
// midiOutClose are winmm's own, and the MIDI mapper plays the notes. What
// the platform's sequencer and the simulator's benchmark ask of the output
// besides (synth_internal.h, music_cpu.h):
#include <windows.h>

#include <atomic>

#include "platform/midi/music_cpu.h"
#include "platform/midi/synth_internal.h"

namespace platform {
namespace midi {
namespace {

std::atomic<uint64_t> s_sequencerNs{0};

}  // namespace

// The system's synthesizer has nothing to load.
void StartSoundFontLoad() {}
bool IsSoundFontLoading() { return false; }
void ExpectNotes(const std::vector<PlayedNote>&) {}

uint64_t ThreadCpuNs()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) * 100;  // 100 ns units
}

void AddSequencerCpuNs(uint64_t ns) { s_sequencerNs += ns; }

}  // namespace midi

// The synthesizer is the system's (outside this process): only the
// sequencer's time is ours to count.
MusicCpuTime GetMusicCpuTime() { return {0, midi::s_sequencerNs.load(), 0}; }

}  // namespace platform
