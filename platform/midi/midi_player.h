#pragma once
// What a "MIDI_KB" control does, apart from being a window: holds one read
// song and plays it through a MIDI output on a sequencer thread.
#include <memory>
#include <string>

#include "platform/midi/sequencer.h"
#include "platform/midi/smf.h"
#include "platform/midi/tunewright.h"

namespace platform {
namespace midi {

class MidiPlayer {
public:
    // Stops playing and reads the named file. Returns SMF_OK or a negative
    // SMF_ code; on failure no song is held (length 0).
    int Connect(const char* fileName);
    // Where the next play begins, in milliseconds from the song's start.
    void SetStartPosition(uint32_t positionMs) { m_startMs = positionMs; }
    uint32_t LengthMs() const { return m_song ? m_song->LengthMs() : 0; }
    // status.playing 1: (re)starts from the start position for status.length
    // milliseconds (0: to the end), through the HMIDIOUT that status.midiOut
    // points at, read now (a null pointer or handle plays in silence);
    // 0: stops. Returns 0, or TW_NOT_LOADED when asked to play with no song.
    int SetPlaying(const PlayingStatus& status);
    void Stop() { m_sequencer.Stop(); }
    bool IsPlaying() const { return m_sequencer.IsPlaying(); }

private:
    std::shared_ptr<const MidiSong> m_song;
    uint32_t m_startMs = 0;
    SequencerThread m_sequencer;
};

}  // namespace midi
}  // namespace platform
