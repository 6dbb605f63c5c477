// The Standard MIDI File reader, then the sequencer over the whole song.
#include <algorithm>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/midi/sequencer.h"
#include "platform/midi/smf.h"

using namespace platform::midi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto song = std::make_shared<MidiSong>();
    if (ParseMidiData(data, size, song.get()) < 0)
        return 0;
    const uint32_t length = song->LengthMs();
    SequencerCursor cursor(song, 0, length);
    uint64_t events = 0;
    const uint64_t step = std::max<uint64_t>(1000, song->lengthUs / 200);
    for (uint64_t t = 0; t <= song->lengthUs + step; t += step)
        cursor.Dispatch(t, [&](const MidiEvent&) { ++events; });
    return 0;
}

// The MIDI output and the CPU accounting the sequencer uses; the
// harness drives the cursor itself and sends nowhere.
#include "platform/midi/mmsystem.h"
#include "platform/midi/music_cpu.h"
#include "platform/midi/synth_internal.h"
MMRESULT midiOutShortMsg(HMIDIOUT, DWORD) { return MMSYSERR_NOERROR; }
namespace platform {
MusicCpuTime GetMusicCpuTime() { return {}; }
namespace midi {
uint64_t ThreadCpuNs() { return 0; }
void AddSequencerCpuNs(uint64_t) {}
bool IsSoundFontLoading() { return false; }
}  // namespace midi
}  // namespace platform
