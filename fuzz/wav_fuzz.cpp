// The WAV loader behind PlaySoundA, then the mixer over the whole effect.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sound/mixer.h"
#include "platform/sound/playsound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::audio::OpenDevice();
    platform::audio::PauseDevice(true);  // the harness mixes, not the device
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlaySoundA(InputFile(data, size, "eat.wav").c_str(), nullptr, SND_ASYNC);
    std::vector<int16_t> out(4096 * platform::audio::MIX_CHANNELS);
    for (int i = 0; i < 4096 && !platform::audio::CurrentEffect().name.empty(); ++i)
        platform::audio::Render(out.data(), 4096);
    PlaySoundA(nullptr, nullptr, 0);
    return 0;
}
