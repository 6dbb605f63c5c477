// The output volume: a gain on the mixer, which carries effects and music.
#include "platform/midi/mmsystem.h"
#include "platform/sound/mixer.h"

MMRESULT waveOutSetVolume(HWAVEOUT, DWORD volume)
{
    platform::audio::SetOutputVolume(volume & 0xFFFF, volume >> 16);
    return MMSYSERR_NOERROR;
}
