#pragma once
// Game controllers on Windows: XInput, loaded when first asked for
// (xinput1_4.dll, else xinput9_1_0.dll; with neither there are no pads and
// nothing is said), polled each time the back end reports its events.
#include "platform/host/host.h"

namespace win32 {

// Reports to sink what changed on the four XInput pads since the last call:
// a pad connected or removed, its buttons and axes (platform/pad/pad_keys.h's
// numbering, through pad::FromXInput). A slot found empty is asked again
// only every two seconds (asking an empty slot is slow).
void PollXInput(host::EventSink& sink);

}  // namespace win32
