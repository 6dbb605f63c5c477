#pragma once
// MIDI output: a General MIDI software synthesizer standing in for the
// system's MIDI mapper.
//
// What the game relies on: midiOutOpen on MIDI_MAPPER answers 0 and a handle
// when a synthesizer is ready, anything else (and handle 0) when no SoundFont
// or no audio device is available; opening never reloads the SoundFont nor
// stalls (it is loaded once, off the frame path); midiOutClose silences every
// note at once.
//
// midiOutShortMsg sends one short message: status byte in bits 0-7, first
// data byte in bits 8-15, second in bits 16-23. While the SoundFont is still
// loading, notes are dropped and channel settings (programs, controllers,
// pitch bend) kept until it is loaded. MMSYSERR_INVALHANDLE for a handle that
// is not open.
//
// waveOutSetVolume sets the volume of the program's sound output, effects and
// music together: the low word is the left channel, the high word the right,
// 0 silent and 0xFFFF full (the start-up value). Everything keeps playing at
// that volume, so a tune's timing goes on while it is silent. hwo null: the
// whole output. Opens no device.
//
// On Windows these are winmm's, watched for the sound device going away and
// coming back (platform/win32/sound_watch.h).
#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#include "platform/win32/sound_watch.h"
#define midiOutOpen platform::WatchedMidiOutOpen
#define midiOutClose platform::WatchedMidiOutClose
#define midiOutShortMsg platform::WatchedMidiOutShortMsg
#else
#include "platform/posix/win32_names.h"
#endif
