#pragma once
// The MIDI playback control: a child window of class "MIDI_KB" that loads a
// Standard MIDI File and plays it through an opened MIDI output. The
// functions take the control as the framework hands it (CWnd::GetDlgItem).
#include "platform/app/afx.h"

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

// Result codes. ConnectDataFile answers 0 for a file it accepted.
enum : int {
    TW_NOT_MIDI = -1,      // the file is not a Standard MIDI File
    TW_NO_FILE = -2,       // the file is missing or cannot be read
    TW_DAMAGED = -3,       // truncated or inconsistent data
    TW_UNSUPPORTED = -4,   // format 2, or time in SMPTE frames
    TW_TOO_LARGE = -5,     // beyond the reader's size limits
    TW_NO_CONTROL = -6,    // the window is not a "MIDI_KB" control
    TW_NOT_LOADED = -7,    // play asked with no file loaded
};

// Loads the named file (relative to the current directory), stopping what the
// control was playing; 0 on success, a negative code above otherwise, and
// then the control holds no tune.
int ConnectDataFile(CWnd* control, const char* fileName);
// Where the next play starts, in milliseconds from the tune's beginning.
int SetStartPosition(CWnd* control, long position);
// The loaded tune's length in milliseconds (0 when none is loaded).
DWORD GetTimeLength(CWnd* control);
// playing 1: plays from the start position on its own thread through the
// MIDI output that midiOut points at (read once, now), for length ms (0: to
// the end), replacing any play in progress; playing 0: stops. Returns 0 or a
// negative code.
int SetPlayingStatus(CWnd* control, PlayingStatus status);

// Registers the "MIDI_KB" control class with the framework (done on first use
// of the framework; safe to call again).
void RegisterMidiKbClass();
