// The MIDI mapper: one FluidSynth General MIDI synthesizer, loaded once in
// the background and played through the audio mixer.
#include <fluidsynth.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/mmsystem.h"
#include "platform/midi/music_cpu.h"
#include "platform/midi/sf2_subset.h"
#include "platform/midi/synth_internal.h"
#include "platform/sdl/soundfont_cut.h"
#include "platform/sound/mixer.h"

namespace platform {
namespace midi {
namespace {

// Standard places of a General MIDI SoundFont, the system's choice first.
const char* const SOUNDFONT_PATHS[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/local/share/soundfonts/default.sf2",
};

enum class Load { IDLE, LOADING, READY, FAILED };

struct SynthState {
    std::mutex lock;           // guards the fields below but synth
    Load load = Load::IDLE;
    std::string path;          // the SoundFont loaded (or being loaded)
    bool opened = false;       // midiOutOpen has come: the loader may begin
    std::condition_variable openedChanged;
    std::vector<PlayedNote> expected;  // every note told of by ExpectNotes, sorted
    // The notes the loaded cut-down SoundFont holds, sorted; empty when the
    // whole SoundFont is loaded (or loading beside it).
    std::vector<PlayedNote> heldNotes;
    std::set<uintptr_t> open;  // handles are numbers, never reused
    uintptr_t nextHandle = 1;
    std::vector<DWORD> pending;  // channel settings sent while loading, applied once loaded
    bool programChosen[16] = {};  // a program change has reached the channel
    std::atomic<fluid_synth_t*> synth{nullptr};  // set once loaded; its own API is thread-safe
    std::atomic<uint64_t> renderNs{0}, sequencerNs{0}, loadNs{0}, notesLost{0};
};

// Never destroyed: the audio thread may render while the process ends.
SynthState& State() {
    static SynthState* state = new SynthState;
    return *state;
}

constexpr size_t MAX_PENDING = 4096;

bool IsNote(DWORD message) {
    const DWORD kind = message & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

// Selects program on the channel and keeps its samples loaded for good: the
// SoundFont's samples are loaded per instrument, on its first selection, and
// would be dropped and read again whenever a channel leaves and retakes it
// (as every restart of a tune does).
void ChooseProgram(fluid_synth_t* synth, int ch, int program) {
    fluid_synth_program_change(synth, ch, program);
    int soundFont = 0, bank = 0, preset = 0;
    if (fluid_synth_get_program(synth, ch, &soundFont, &bank, &preset) == FLUID_OK && soundFont != 0)
        fluid_synth_pin_preset(synth, soundFont, bank, preset);
    State().programChosen[ch] = true;
}

// One thread at a time: the loader before the synthesizer is handed out,
// then the senders under the state's lock.
void Apply(fluid_synth_t* synth, DWORD message) {
    const int status = message & 0xFF, ch = status & 0x0F;
    const int d1 = (message >> 8) & 0x7F, d2 = (message >> 16) & 0x7F;
    // A channel's first note without a program change gets the General MIDI
    // default (piano, or the standard kit on the drum channel).
    if ((status & 0xF0) == 0x90 && d2 && !State().programChosen[ch]) ChooseProgram(synth, ch, 0);
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, ch, d1); break;
    case 0x90: d2 ? fluid_synth_noteon(synth, ch, d1, d2) : fluid_synth_noteoff(synth, ch, d1); break;
    case 0xA0: fluid_synth_key_pressure(synth, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(synth, ch, d1, d2); break;
    case 0xC0: ChooseProgram(synth, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, ch, d1 | d2 << 7); break;
    default: break;
    }
}

bool Holds(const std::vector<PlayedNote>& held, const std::vector<PlayedNote>& notes) {
    return std::includes(held.begin(), held.end(), notes.begin(), notes.end());
}

// The whole SoundFont beside the cut-down one, for notes it does not hold:
// FluidSynth looks in the last loaded first, and every channel chooses its
// program again, from it.
void LoadWhole(fluid_synth_t* synth, std::string path) {
    if (fluid_synth_sfload(synth, path.c_str(), 0) != FLUID_FAILED) fluid_synth_program_reset(synth);
}

void Render(void*, int16_t* out, int frames) {
    SynthState& s = State();
    fluid_synth_t* synth = s.synth.load();
    const uint64_t start = ThreadCpuNs();
    if (!synth || fluid_synth_write_s16(synth, frames, out, 0, 2, out, 1, 2) != FLUID_OK) {
        std::fill(out, out + size_t(frames) * 2, int16_t(0));
    }
    s.renderNs += ThreadCpuNs() - start;
}

// Waits for the output's first opening, then reads the SoundFont's directory
// only: an instrument's samples are read when a channel first selects it, and
// no channel has one yet. When the notes to be played are known by then, the
// SoundFont is first cut down to them (every preset kept, with only the zones
// and samples of those notes), so a big General MIDI SoundFont costs little
// more than the notes the tune plays. The channel settings sent meanwhile (a
// tune's opening programs) are applied before the synthesizer is handed out,
// which loads their samples here, off the players' threads, before the first
// note.
void LoadSoundFont(std::string path) {
    SynthState& s = State();
    std::vector<PlayedNote> notes;
    {
        std::unique_lock<std::mutex> guard(s.lock);
        s.openedChanged.wait(guard, [&s] { return s.opened; });
        notes = s.expected;
    }
    const uint64_t start = ThreadCpuNs();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", audio::MIX_RATE);
        fluid_settings_setnum(settings, "synth.gain", 0.8);  // about 10 dB under the effects
        fluid_settings_setint(settings, "synth.polyphony", 96);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings);
    }
    std::vector<PlayedNote> held;
    if (synth && !notes.empty() && AddCutDownLoader(synth, settings) &&
        LoadCutDownSoundFont(synth, path, notes) != FLUID_FAILED)
        held = notes;
    if (synth && held.empty() && fluid_synth_sfload(synth, path.c_str(), 0) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    // The settings stay alive with the synthesizer (never freed).
    std::unique_lock<std::mutex> guard(s.lock);
    // Reading an instrument's samples takes a while: without the lock, so
    // that nobody else waits for it; settings arriving meanwhile queue up.
    while (synth && !s.pending.empty()) {
        std::vector<DWORD> batch;
        batch.swap(s.pending);
        guard.unlock();
        for (DWORD message : batch) Apply(synth, message);
        guard.lock();
    }
    s.pending.clear();
    // Notes told of while this loaded, that the cut-down SoundFont lacks.
    if (synth && !held.empty() && !Holds(held, s.expected)) {
        held.clear();
        guard.unlock();
        LoadWhole(synth, path);
        guard.lock();
    }
    s.heldNotes = held;
    s.loadNs += ThreadCpuNs() - start;
    s.synth = synth;
    s.load = synth ? Load::READY : Load::FAILED;
}

bool IsOpen(SynthState& s, HMIDIOUT handle) {
    return s.open.count(reinterpret_cast<uintptr_t>(handle)) != 0;
}

}  // namespace

uint64_t ThreadCpuNs() {
    timespec ts;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

void AddSequencerCpuNs(uint64_t ns) { State().sequencerNs += ns; }

bool IsSoundFontLoading() {
    SynthState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.load == Load::LOADING;
}

void StartSoundFontLoad() {
    SynthState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.load != Load::IDLE) return;
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    for (const char* path : SOUNDFONT_PATHS) {
        if (access(path, R_OK) == 0) {
            s.load = Load::LOADING;
            s.path = path;
            std::thread(LoadSoundFont, std::string(path)).detach();
            return;
        }
    }
    s.load = Load::FAILED;
}

void ExpectNotes(const std::vector<PlayedNote>& notes) {
    SynthState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<PlayedNote> merged;
    std::set_union(s.expected.begin(), s.expected.end(), notes.begin(), notes.end(), std::back_inserter(merged));
    s.expected.swap(merged);
    // Loaded cut down, and now asked for more: the whole SoundFont beside it.
    fluid_synth_t* synth = s.synth.load();
    if (synth && !s.heldNotes.empty() && !Holds(s.heldNotes, s.expected)) {
        s.heldNotes.clear();
        std::thread(LoadWhole, synth, s.path).detach();
    }
}

}  // namespace midi

MusicCpuTime GetMusicCpuTime() {
    midi::SynthState& s = midi::State();
    return {s.renderNs.load(), s.sequencerNs.load(), s.loadNs.load(), s.notesLost.load()};
}

}  // namespace platform

using platform::midi::Load;

// Hands out the synthesizer as soon as a SoundFont is known to exist, with or
// without an audio device: events sent while it is still loading are dropped.
// MMSYSERR_NODRIVER only when there is no SoundFont (no MIDI output at all).
MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (deviceId != MIDI_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    platform::midi::StartSoundFontLoad();
    platform::midi::SynthState& s = platform::midi::State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.load == Load::FAILED) return MMSYSERR_NODRIVER;
        s.opened = true;  // the loader begins, with the notes told of so far
    }
    s.openedChanged.notify_all();
    // The mapper exists whenever a SoundFont does: with no audio device it
    // plays into silence (the mixer says once which device is missing).
    platform::audio::OpenDevice();
    std::lock_guard<std::mutex> guard(s.lock);
    platform::audio::SetMusicSource(platform::midi::Render, nullptr);
    const uintptr_t id = s.nextHandle++;
    s.open.insert(id);
    *handle = reinterpret_cast<HMIDIOUT>(id);
    return MMSYSERR_NOERROR;
}

// Silences every note at once and resets the channels' controllers.
MMRESULT midiOutClose(HMIDIOUT handle) {
    platform::midi::SynthState& s = platform::midi::State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!platform::midi::IsOpen(s, handle)) return MMSYSERR_INVALHANDLE;
    s.open.erase(reinterpret_cast<uintptr_t>(handle));
    s.pending.clear();
    if (fluid_synth_t* synth = s.synth.load()) {
        // (A system reset here would let the released voices ring on.)
        fluid_synth_all_sounds_off(synth, -1);
        for (int ch = 0; ch < 16; ++ch) {
            fluid_synth_cc(synth, ch, 121, 0);  // reset all controllers
            fluid_synth_pitch_bend(synth, ch, 8192);
        }
    }
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
    platform::midi::SynthState& s = platform::midi::State();
    std::lock_guard<std::mutex> guard(s.lock);  // a closed handle never sounds again
    if (!platform::midi::IsOpen(s, handle)) return MMSYSERR_INVALHANDLE;
    fluid_synth_t* synth = s.synth.load();
    if (synth) {
        platform::midi::Apply(synth, message);
    } else if (platform::midi::IsNote(message)) {
        s.notesLost++;
    } else if (s.pending.size() < platform::midi::MAX_PENDING) {
        s.pending.push_back(message);
    }
    return MMSYSERR_NOERROR;
}
