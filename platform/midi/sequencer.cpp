/*
 * Sends a song's events to a MIDI output at their times and counts the tunes and notes. Play
 * starts a thread whose Run has the cursor send what is due, sleeps until the time Dispatch
 * returns, and repeats until Stop. The cursor belongs to that thread and only moves forward,
 * relying on events sorted by time; m_stop is shared under m_mutex, and the counters are atomic.
 */
#include "platform/midi/sequencer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/midi/music_counts.h"
#include "platform/midi/music_cpu.h"
#include "platform/midi/synth_internal.h"

namespace platform {
namespace midi {
namespace {

bool IsNoteEvent(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

std::atomic<uint64_t> s_tunesStarted{0}, s_notesSent{0}, s_notesRefused{0};

// Writes the counts to the file GLIMMAZE_MUSIC_COUNTS names, at the end.
void WriteCountsAtExit() {
    const char* path = std::getenv("GLIMMAZE_MUSIC_COUNTS");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "w")) {
        const MusicCounts counts = GetMusicCounts();
        std::fprintf(f, "tunes %llu notes %llu lost %llu\n", (unsigned long long)counts.tunesStarted,
                     (unsigned long long)counts.notesSent, (unsigned long long)counts.notesLost);
        std::fclose(f);
    }
}

void CountTuneStart() {
    // The increment yields the old value, so just the first tune sees 0 and the exit handler is
    // registered once.
    if (s_tunesStarted++ == 0 && std::getenv("GLIMMAZE_MUSIC_COUNTS")) std::atexit(WriteCountsAtExit);
}

}  // namespace

// Widening before multiplying keeps starts past about 71 minutes from overflowing 32 bits. A start
// of 2000 and a length of 500 give 2000000 and 2500000.
SequencerCursor::SequencerCursor(std::shared_ptr<const MidiSong> song, uint32_t startMs, uint32_t lengthMs)
    : m_song(std::move(song)),
      m_startUs(uint64_t(startMs) * 1000),
      m_endUs(lengthMs ? m_startUs + uint64_t(lengthMs) * 1000 : UINT64_MAX) {}

// Does its work once, for whichever of SendOpening and Dispatch comes first, and leaves m_next at
// the first event at or after the start.
void SequencerCursor::Chase(const Send& send) {
    if (m_chased || !m_song) return;
    m_chased = true;
    const std::vector<MidiEvent>& events = m_song->events;
    for (; m_next < events.size() && events[m_next].timeUs < m_startUs; ++m_next) {
        if (!IsNoteEvent(events[m_next].status)) send(events[m_next]);
    }
}

void SequencerCursor::SendOpening(const Send& send) {
    Chase(send);
    if (!m_song) return;
    const std::vector<MidiEvent>& events = m_song->events;
    for (; m_next < events.size(); ++m_next) {
        const MidiEvent& ev = events[m_next];
        // The first note stays unsent at m_next, where Dispatch picks it up.
        if (IsNoteEvent(ev.status) || ev.timeUs > m_startUs || ev.timeUs > m_endUs) break;
        send(ev);
    }
}

uint64_t SequencerCursor::Dispatch(uint64_t elapsedUs, const Send& send) {
    if (!m_song) return DONE;
    const std::vector<MidiEvent>& events = m_song->events;
    Chase(send);
    // elapsedUs is at most a few days, far from overflowing here.
    const uint64_t nowUs = m_startUs + elapsedUs;
    for (; m_next < events.size(); ++m_next) {
        const MidiEvent& ev = events[m_next];
        if (ev.timeUs > m_endUs) {
            m_next = events.size();
            break;
        }
        // Song time turned back into elapsed time: with a start of 2000000, an event at 2450000
        // gives 450000.
        if (ev.timeUs > nowUs) return ev.timeUs - m_startUs;
        send(ev);
    }
    return DONE;
}

void SendToOutput(HMIDIOUT out, const MidiEvent& ev) {
    if (!out) return;
    // Note-on 0x90 with key 60 and velocity 100 packs to 0x643C90.
    const MMRESULT rc = midiOutShortMsg(out, DWORD(ev.status) | DWORD(ev.data1) << 8 | DWORD(ev.data2) << 16);
    if ((ev.status & 0xF0) == 0x90 && ev.data2) {
        s_notesSent++;
        if (rc != MMSYSERR_NOERROR) s_notesRefused++;
    }
}

void SequencerThread::Play(std::shared_ptr<const MidiSong> song, uint32_t startMs, uint32_t lengthMs,
                           HMIDIOUT out) {
    // Joins any earlier thread first: assigning to a joinable std::thread would end the program,
    // and m_stop and m_out can then be set without the lock.
    Stop();
    CountTuneStart();
    m_stop = false;
    m_out = out;
    m_thread = std::thread(&SequencerThread::Run, this, SequencerCursor(std::move(song), startMs, lengthMs), out);
}

void SequencerThread::Stop() {
    if (!m_thread.joinable()) return;
    {
        // Set under the lock, or a wait that has just tested m_stop could miss the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined before the silencing below, so that the thread cannot start another note after it.
    m_thread.join();
    if (m_out) {
        for (uint8_t ch = 0; ch < 16; ++ch) {
            SendToOutput(m_out, {0, uint8_t(0xB0 | ch), 123, 0, 0});  // all notes off
            SendToOutput(m_out, {0, uint8_t(0xB0 | ch), 64, 0, 0});   // sustain pedal up
        }
    }
    m_out = nullptr;
}

// The opening's channel settings go out first, so that a synthesizer still
// loading its SoundFont loads their instruments meanwhile; the notes, which it
// would lose, wait until it is ready, and the song's clock starts then.
void SequencerThread::Run(SequencerCursor cursor, HMIDIOUT out) {
    using Clock = std::chrono::steady_clock;
    const auto send = [out](const MidiEvent& ev) { SendToOutput(out, ev); };
    uint64_t cpu = ThreadCpuNs();
    cursor.SendOpening(send);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (out && !m_stop && IsSoundFontLoading())
        m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_stop; });
    const Clock::time_point start = Clock::now();
    while (!m_stop) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        // Unlocked while sending, so that Stop can set m_stop meanwhile.
        lock.unlock();
        const uint64_t next = cursor.Dispatch(uint64_t(elapsed.count()), send);
        const uint64_t now = ThreadCpuNs();
        AddSequencerCpuNs(now - cpu);
        cpu = now;
        lock.lock();
        if (next == SequencerCursor::DONE) {
            m_wake.wait(lock, [this] { return m_stop; });
        } else {
            // Measured from start, not from now, so late wake-ups do not add up over the song.
            m_wake.wait_until(lock, start + std::chrono::microseconds(next), [this] { return m_stop; });
        }
    }
}

}  // namespace midi

MusicCounts GetMusicCounts() {
    // The lost notes are the output's refusals counted here plus those sent while the SoundFont
    // was loading.
    return {midi::s_tunesStarted.load(), midi::s_notesSent.load(),
            midi::s_notesRefused.load() + GetMusicCpuTime().notesLost};
}

}  // namespace platform
