/*
 * Links reading a song to playing it: Connect leaves a song in m_song only after a successful
 * read, and SetPlaying hands that shared song to the sequencer.
 */
#include "platform/midi/midi_player.h"

#include "platform/midi/sf2_subset.h"
#include "platform/midi/synth_internal.h"

namespace platform {
namespace midi {

int MidiPlayer::Connect(const char* fileName) {
    m_sequencer.Stop();
    m_song.reset();
    if (!fileName) return SMF_NO_FILE;
    // The new song stays local until the read succeeds, so a failure leaves m_song empty.
    auto song = std::make_shared<MidiSong>();
    const int rc = ReadMidiFile(fileName, song.get());
    if (rc == SMF_OK) {
        ExpectNotes(NotesPlayed(*song));
        m_song = std::move(song);
    }
    return rc;
}

int MidiPlayer::SetPlaying(const PlayingStatus& status) {
    if (!status.playing) {
        m_sequencer.Stop();
        return 0;
    }
    if (!m_song) {
        m_sequencer.Stop();
        return TW_NOT_LOADED;
    }
    const HMIDIOUT out = status.midiOut ? *static_cast<const HMIDIOUT*>(status.midiOut) : nullptr;
    m_sequencer.Play(m_song, m_startMs, status.length, out);
    return 0;
}

}  // namespace midi
}  // namespace platform
