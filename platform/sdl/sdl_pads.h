#pragma once
// Game controllers on SDL (SDL_GameController), shared by the sdl back end
// (real pads) and the headless one (SDL's virtual joysticks, driven by the
// simulator's script). Without SDL types: the headless back end includes it.
//
// Mappings: SDL's built-in ones; SDL_GAMECONTROLLERCONFIG and
// SDL_GAMECONTROLLERCONFIG_FILE (SDL reads them itself when the subsystem
// starts); then the player's own file, $XDG_CONFIG_HOME/glimmaze/
// gamecontrollerdb.txt (%APPDATA%\Glimmaze on Windows), in SDL's mapping
// format, read by SDL (SDL_GameControllerAddMappingsFromFile). A joystick
// without a mapping is left alone, with one line on standard error saying
// how to add one.
#include <string>

#include "platform/host/host.h"

union SDL_Event;

namespace sdl {

// Starts SDL's game-controller subsystem the first time; false when it
// cannot start (then there are no pads).
bool EnsurePads();
// Reports the pads' pending events (connected, removed, buttons, axes) to
// sink, leaving every other event queued. Nothing before EnsurePads.
void PumpPadEvents(host::EventSink& sink);
// Reports e to sink when it is a pad's event (false otherwise).
bool ReportPadEvent(const SDL_Event& e, host::EventSink& sink);

// ---- virtual pads (the simulator) ----
// A virtual pad numbered n (0 to 15) with every game-controller button and
// axis. False with *error set when it cannot be made or is already there.
bool ConnectVirtualPad(int n, std::string* error);
bool DisconnectVirtualPad(int n, std::string* error);
// button / axis: SDL's game-controller names, any case ("a", "dpup",
// "leftx"); value from -32768 to 32767.
bool SetVirtualButton(int n, const std::string& button, bool down, std::string* error);
bool SetVirtualAxis(int n, const std::string& axis, int value, std::string* error);

}  // namespace sdl
