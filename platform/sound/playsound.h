#pragma once
// Sound effects: the platform's asynchronous sound call.
//
// What the game relies on: PlaySoundA returns at once; one effect sounds at a
// time (a new one stops the one playing); a name that is not a readable WAV
// file plays a short default sound instead; nothing is ever shown. With no
// audio device the call does nothing and still returns at once.
#include "platform/app/wintypes.h"

enum : DWORD { SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_FILENAME = 0x00020000 };

BOOL PlaySoundA(const char* name, void* module, DWORD flags);
