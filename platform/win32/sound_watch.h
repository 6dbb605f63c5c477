#pragma once
// The sound device going away and coming back, on Windows. The game's sounds
// go through winmm: the effects through PlaySoundA, the tune through a MIDI
// mapper handle. When the device goes (a headset unplugged, the audio service
// restarted), those calls start failing, and a handle opened before stays
// dead even after the device is back.
//
// SoundDeviceWatch stands between the game and winmm (platform/midi/mmsystem.h
// and platform/sound/playsound.h route the game's midiOutOpen, midiOutClose,
// midiOutShortMsg and PlaySoundA through it):
//   - a failing call that means "no device" (MMSYSERR_NODRIVER and the like)
//     makes it lost: one line on standard error, and everything plays on in
//     silence: the tune's messages are dropped, the effects do nothing;
//   - while lost, at most every RETRY_MS it opens the MIDI mapper again; when
//     that works, the tune goes on through the new handle from the point its
//     clock has reached (the channels get their programs and controllers
//     again first), and one line says so; with no tune playing, an effect that
//     plays again is the sign;
//   - a tune started again while lost gets a stand-in handle at once (no box:
//     the device was there before) and sounds when the device is back;
//   - a device that was never there changes nothing: the calls answer as
//     winmm does.
// The game's own handle stays its own: closing it closes what stands for it.
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace platform {

class SoundDeviceWatch {
public:
    // The winmm calls and the clock it uses; the tests give stand-ins.
    struct Calls {
        MMRESULT (*open)(LPHMIDIOUT handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
        MMRESULT (*close)(HMIDIOUT handle);
        MMRESULT (*shortMsg)(HMIDIOUT handle, DWORD message);
        BOOL (*playSound)(LPCSTR sound, HMODULE module, DWORD flags);
        DWORD (*now)();                  // milliseconds
        void (*report)(const char* line);  // one line, without the program's name and newline
    };
    static const DWORD RETRY_MS = 500;
    static const char* const LOST_LINE;
    static const char* const BACK_LINE;

    explicit SoundDeviceWatch(const Calls& calls) : m_calls(calls) {}

    MMRESULT Open(LPHMIDIOUT handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
    MMRESULT Close(HMIDIOUT handle);
    MMRESULT ShortMsg(HMIDIOUT handle, DWORD message);
    BOOL PlayEffect(LPCSTR sound, HMODULE module, DWORD flags);  // PlaySoundA
    bool IsLost() const;

private:
    struct Output {
        UINT device;
        HMIDIOUT live;          // where the messages go; null while there is none
        bool liveIsOwn;         // live is the game's own handle (the game closes it)
        bool standIn;           // the game's handle is a stand-in (no winmm handle)
        int8_t program[16];     // -1: none sent yet
        int8_t controller[16][128];
        int16_t bend[16];       // -1: none sent yet
    };
    static bool MeansNoDevice(MMRESULT result);
    void Remember(Output& out, DWORD message);
    void Replay(const Output& out);
    void BecomeLost();
    void RetryIfDue();
    HMIDIOUT NewStandIn();

    Calls m_calls;
    mutable std::mutex m_lock;
    std::map<HMIDIOUT, Output> m_outputs;
    bool m_hadDevice = false;  // some call has worked since the start
    bool m_lost = false;
    DWORD m_nextTry = 0;
    uintptr_t m_standIns = 0;
};

// The game's calls, through the process's watch over the real winmm.
MMRESULT WatchedMidiOutOpen(LPHMIDIOUT handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT WatchedMidiOutClose(HMIDIOUT handle);
MMRESULT WatchedMidiOutShortMsg(HMIDIOUT handle, DWORD message);
BOOL WatchedPlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

}  // namespace platform
