#pragma once
// Sound effects: the platform's asynchronous sound call.
//
// What the game relies on: PlaySoundA returns at once; one effect sounds at a
// time (a new one stops the one playing); a name that is not a readable WAV
// file plays a short default sound instead; nothing is ever shown. With no
// audio device the call does nothing and still returns at once.
//
// On Windows it is winmm's, watched for the sound device going away and
// coming back (platform/win32/sound_watch.h).
#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#include "platform/win32/sound_watch.h"
#define PlaySoundA platform::WatchedPlaySoundA
#else
#include "platform/posix/win32_names.h"
#endif
