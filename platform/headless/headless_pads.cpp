// The script's game controllers: SDL's virtual joysticks on Linux, read by
// the same controller code as the game's (platform/sdl/sdl_pads.cpp). The
// Windows build of the simulator has none.
#include "platform/headless/headless_pads.h"

#include "platform/app/internal.h"
#include "platform/headless/headless.h"
#ifndef _WIN32
#include "platform/sdl/sdl_pads.h"
#endif

namespace platform {

#ifdef _WIN32

void PumpScriptPads(host::EventSink&) {}

namespace {
bool NoPads(std::string* error)
{
    *error = "no virtual pads in the Windows build";
    return false;
}
}  // namespace

bool SimulatePadConnect(int, std::string* error) { return NoPads(error); }
bool SimulatePadDisconnect(int, std::string* error) { return NoPads(error); }
bool SimulatePadButton(int, const std::string&, bool, std::string* error) { return NoPads(error); }
bool SimulatePadAxis(int, const std::string&, int, std::string* error) { return NoPads(error); }

#else

void PumpScriptPads(host::EventSink& sink)
{
    sdl::PumpPadEvents(sink);
}

namespace {

// The pad's events become messages, delivered now with all they cause.
bool Deliver(bool changed)
{
    if (changed) {
        afx::PumpNativeEvents();
        MSG msg;
        while (afx::PopMessage(&msg))
            afx::DispatchMsg(msg);
    }
    return changed;
}

}  // namespace

bool SimulatePadConnect(int n, std::string* error)
{
    return Deliver(sdl::ConnectVirtualPad(n, error));
}

bool SimulatePadDisconnect(int n, std::string* error)
{
    return Deliver(sdl::DisconnectVirtualPad(n, error));
}

bool SimulatePadButton(int n, const std::string& button, bool down, std::string* error)
{
    return Deliver(sdl::SetVirtualButton(n, button, down, error));
}

bool SimulatePadAxis(int n, const std::string& axis, int value, std::string* error)
{
    return Deliver(sdl::SetVirtualAxis(n, axis, value, error));
}

#endif

}  // namespace platform
