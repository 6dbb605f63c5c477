// The game's three sound effects, played by number.
#include "glimmaze/app/game_options.h"
#include "glimmaze/game/game.h"
#include "platform/sound/playsound.h"

BOOL CGame::PlaySoundEffect(int number) {
    const char* name = nullptr;
    switch (number) {
    case SOUND_EAT: name = "eat.wav"; break;
    case SOUND_DEATH: name = "death.wav"; break;
    case SOUND_GAME_OVER: name = "over.wav"; break;
    default: return FALSE;
    }
    if (g_options.mute) return FALSE;  // the audio device is never opened
    // Returns at once; the new effect cuts off the one still playing.
    return PlaySoundA(name, nullptr, SND_ASYNC);
}
