#pragma once
// The headless back end's game controllers (headless_pads.cpp).
#include "platform/host/host.h"

namespace platform {

// Reports the script's pads' pending events to sink (nothing when the
// script has connected none).
void PumpScriptPads(host::EventSink& sink);

}  // namespace platform
