#pragma once
// Plays a read song in time through a MIDI output.
//
// SequencerCursor is the timing rule without a clock: asked with the time
// elapsed since playing began, it sends every event that is due and answers
// when the next one falls due. SequencerThread runs a cursor on a thread of
// its own against the steady clock.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/midi/mmsystem.h"
#include "platform/midi/smf.h"

namespace platform {
namespace midi {

class SequencerCursor {
public:
    static constexpr uint64_t DONE = UINT64_MAX;
    using Send = std::function<void(const MidiEvent&)>;

    // Plays song from startMs on; lengthMs > 0 stops after that many
    // milliseconds of it (0: to the end). Controller, program and pitch
    // events before startMs are sent at once, so a tune started in its
    // middle has its instruments; notes before it are skipped.
    SequencerCursor(std::shared_ptr<const MidiSong> song, uint32_t startMs, uint32_t lengthMs);

    // Sends every event due at elapsedUs after the start that has not been
    // sent yet, in order. Returns the elapsed time at which the next event
    // falls due, or DONE when nothing is left.
    uint64_t Dispatch(uint64_t elapsedUs, const Send& send);
    // Sends the channel settings (programs, controllers, pitch) due at the
    // start that come before its first note, as Dispatch(0) would.
    void SendOpening(const Send& send);

private:
    std::shared_ptr<const MidiSong> m_song;
    size_t m_next = 0;
    uint64_t m_startUs;
    uint64_t m_endUs;  // song time after which nothing is played
    bool m_chased = false;
    void Chase(const Send& send);
};

// Sends one event to an opened MIDI output (dropped when the handle has been
// closed meanwhile).
void SendToOutput(HMIDIOUT out, const MidiEvent& ev);

class SequencerThread {
public:
    ~SequencerThread() { Stop(); }

    // Stops what is playing, then plays song through out from startMs on
    // (see SequencerCursor). out 0 plays in silence.
    void Play(std::shared_ptr<const MidiSong> song, uint32_t startMs, uint32_t lengthMs, HMIDIOUT out);
    // Stops playing and releases the notes still sounding on its output.
    void Stop();
    bool IsPlaying() const { return m_thread.joinable(); }

private:
    void Run(SequencerCursor cursor, HMIDIOUT out);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    HMIDIOUT m_out = nullptr;
};

}  // namespace midi
}  // namespace platform
