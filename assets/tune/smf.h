// Writes an arrangement as a Standard MIDI File, format 1: a conductor track
// (name, time and key signature, tempo changes) and one track per part, each
// on its own channel with its program, volume, pan and reverb set at tick 0.
// Every note-on gets its note-off; all tracks end at the arrangement's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/tune/arranger.h"

namespace tune {

std::vector<uint8_t> EncodeMidi(const Arrangement& arrangement, const Score& score,
                                const std::string& title);

}  // namespace tune
