// The platform's default sound: a soft ding of about 0.2 s, played in place
// of a named sound that cannot be found. Mono signed 16-bit samples at
// g_defaultSoundRate samples per second; the table is generated at build time.
#pragma once

extern const short g_defaultSoundPcm[];
extern const int g_defaultSoundSamples;  // number of entries in g_defaultSoundPcm
extern const int g_defaultSoundRate;     // samples per second
