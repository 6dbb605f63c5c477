// The recipes of the game's sound effects and of the platform's default
// sound. Each returns a finished mono buffer (faded ends, normalised peak).
#pragma once

#include "assets/sounds/synth.h"

namespace sfx {

const int EFFECT_RATE = 44100;   // samples per second of the three effects
const int DEFAULT_RATE = 22050;  // samples per second of the default sound

Buffer MakeEat();       // a bright bite: a noisy crunch under a rising pop, ~0.22 s
Buffer MakeDeath();     // a falling, wobbling whine, ~1 s
Buffer MakeGameOver();  // a soft descending phrase in A minor, ~2 s
Buffer MakeDing();      // a soft bell-like ding, ~0.2 s, at DEFAULT_RATE

}  // namespace sfx
