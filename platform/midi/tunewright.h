#pragma once
// The MIDI playback control: a child window of class "MIDI_KB" that loads a
// Standard MIDI File and plays it through an opened MIDI output.
#include "platform/app/wintypes.h"

// Eight 32-bit fields, passed by value.
struct PlayingStatus {
    DWORD tick;        // current tick count (ms)
    DWORD position;    // 0
    DWORD length;      // the tune's length in ms when starting, 0 when stopping
    DWORD unused;
    DWORD playing;     // 1 play, 0 stop
    DWORD reserved1;
    DWORD reserved2;
    void* midiOut;     // address of the HMIDIOUT to play through; null when stopping
};

// Loads the named file; 0 or more on success, negative when the file is
// missing, not a MIDI file, or damaged.
int ConnectDataFile(HWND control, const char* fileName);
int SetStartPosition(HWND control, long position);
// The loaded tune's length in milliseconds (0 when none is loaded).
DWORD GetTimeLength(HWND control);
int SetPlayingStatus(HWND control, PlayingStatus status);

// Registers the "MIDI_KB" control class with the framework (done on first use
// of the framework; safe to call again).
void RegisterMidiKbClass();
