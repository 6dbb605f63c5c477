// Game controllers on SDL: opened when they come, closed when they go, their
// buttons and axes reported by SDL's game-controller numbers.
#include "platform/sdl/sdl_pads.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "platform/file/user_files.h"

namespace sdl {

namespace {

struct Pads {
    bool tried = false, ok = false;
    std::map<SDL_JoystickID, SDL_GameController*> open;
    std::set<std::string> unmappedSaid;  // GUIDs already named on stderr
    std::map<int, SDL_Joystick*> virtualPads;  // the simulator's, by its number
};

Pads& P()
{
    static Pads pads;
    return pads;
}

// Opens the controller at device index, or names it once on standard error
// when it has no mapping. Reports a newly opened one.
void Open(int index, host::EventSink& sink)
{
    Pads& p = P();
    // The name first: SDL 2.26 finds a virtual joystick's mapping from the
    // player's file only once its name has been asked for.
    const char* name = SDL_JoystickNameForIndex(index);
    if (!SDL_IsGameController(index)) {
        // The GUID as mapping lines give it: without the name's checksum
        // (bytes 2 and 3), which SDL's matching leaves out.
        SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(index);
        id.data[2] = id.data[3] = 0;
        char guid[33];
        SDL_JoystickGetGUIDString(id, guid, sizeof guid);
        if (p.unmappedSaid.insert(guid).second) {
            std::fprintf(stderr,
                         "Glimmaze: the game controller \"%s\" (%s) has no mapping: add its line (SDL's "
                         "gamecontrollerdb.txt format, from SDL_GameControllerDB) to %s or to "
                         "SDL_GAMECONTROLLERCONFIG\n",
                         name ? name : "?", guid,
                         platform::InFolder(platform::UserConfigFolder(), "gamecontrollerdb.txt").c_str());
        }
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (p.open.count(id))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad)
        return;
    p.open[id] = pad;
    sink.PadAdded((int)id);
}

void Close(SDL_JoystickID id, host::EventSink& sink)
{
    Pads& p = P();
    auto it = p.open.find(id);
    if (it == p.open.end())
        return;
    SDL_GameControllerClose(it->second);
    p.open.erase(it);
    sink.PadRemoved((int)id);
}

}  // namespace

bool EnsurePads()
{
    Pads& p = P();
    if (p.tried)
        return p.ok;
    p.tried = true;
    p.ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    if (!p.ok)
        return false;
    const std::string folder = platform::UserConfigFolder();
    if (!folder.empty()) {
        const std::string file = platform::InFolder(folder, "gamecontrollerdb.txt");
        if (platform::FileSize(file) >= 0 && SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0)
            std::fprintf(stderr, "Glimmaze: %s: %s\n", file.c_str(), SDL_GetError());
    }
    return true;
}

bool ReportPadEvent(const SDL_Event& e, host::EventSink& sink)
{
    // Joysticks come and go as joystick events (a pad without a mapping
    // included); the mapped ones' input comes as controller events.
    switch (e.type) {
    case SDL_JOYDEVICEADDED: Open(e.jdevice.which, sink); return true;
    case SDL_JOYDEVICEREMOVED: Close(e.jdevice.which, sink); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (P().open.count(e.cbutton.which))
            sink.PadButton((int)e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (P().open.count(e.caxis.which))
            sink.PadAxis((int)e.caxis.which, e.caxis.axis, e.caxis.value);
        return true;
    default:
        // The controllers' own added and removed events: the joysticks' decide.
        return e.type >= SDL_JOYAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED;
    }
}

void PumpPadEvents(host::EventSink& sink)
{
    if (!P().ok)
        return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0)
        ReportPadEvent(e, sink);
}

// ---- virtual pads ----------------------------------------------------------------

namespace {

SDL_Joystick* VirtualPad(int n, std::string* error)
{
    auto it = P().virtualPads.find(n);
    if (it == P().virtualPads.end()) {
        *error = "pad " + std::to_string(n) + " is not connected";
        return nullptr;
    }
    return it->second;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)std::tolower((unsigned char)c);
    return s;
}

}  // namespace

bool ConnectVirtualPad(int n, std::string* error)
{
    // The simulator has no focused window: the pads speak all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!EnsurePads()) {
        *error = std::string("no game controllers: ") + SDL_GetError();
        return false;
    }
    if (P().virtualPads.count(n)) {
        *error = "pad " + std::to_string(n) + " is already connected";
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Glimmaze script pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick) {
        *error = std::string("no virtual pad: ") + SDL_GetError();
        return false;
    }
    P().virtualPads[n] = joystick;
    return true;
}

bool DisconnectVirtualPad(int n, std::string* error)
{
    SDL_Joystick* joystick = VirtualPad(n, error);
    if (!joystick)
        return false;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    P().virtualPads.erase(n);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            return SDL_JoystickDetachVirtual(i) == 0;
    return true;
}

bool SetVirtualButton(int n, const std::string& name, bool down, std::string* error)
{
    SDL_Joystick* joystick = VirtualPad(n, error);
    if (!joystick)
        return false;
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(Lower(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        *error = "unknown button '" + name + "'";
        return false;
    }
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickUpdate();
    return true;
}

bool SetVirtualAxis(int n, const std::string& name, int value, std::string* error)
{
    SDL_Joystick* joystick = VirtualPad(n, error);
    if (!joystick)
        return false;
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(Lower(name).c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) {
        *error = "unknown axis '" + name + "'";
        return false;
    }
    if (value < -32768 || value > 32767) {
        *error = "an axis value runs from -32768 to 32767";
        return false;
    }
    SDL_JoystickSetVirtualAxis(joystick, axis, (Sint16)value);
    SDL_JoystickUpdate();
    return true;
}

}  // namespace sdl
