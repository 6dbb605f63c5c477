// The sdl back end's game controllers over SDL's virtual joysticks: a pad
// SDL maps is reported and speaks; a joystick without a mapping is left
// alone with one line on standard error (once per kind of pad) that says
// how to add one, naming the GUID a mapping line needs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_pads.h"

namespace {

class Recorder : public host::EventSink {
public:
    std::vector<std::string> seen;
    void Key(bool, unsigned, bool, bool) override {}
    void Text(const char*) override {}
    void CloseRequest() override {}
    void Resized(int, int) override {}
    void Minimized() override {}
    void Restored() override {}
    void Exposed() override {}
    void FocusLost() override {}
    void PadAdded(int) override { seen.push_back("added"); }
    void PadRemoved(int) override { seen.push_back("removed"); }
    void PadButton(int, int button, bool down) override
    {
        seen.push_back("button " + std::to_string(button) + (down ? " down" : " up"));
    }
    void PadAxis(int, int axis, int value) override
    {
        seen.push_back("axis " + std::to_string(axis) + " " + std::to_string(value));
    }
};

// A virtual joystick: a game controller, or a plain one of four buttons
// named name (its GUID follows the name).
int Attach(bool controller, const char* name)
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = controller ? SDL_CONTROLLER_AXIS_MAX : 2;
    desc.nbuttons = controller ? SDL_CONTROLLER_BUTTON_MAX : 4;
    desc.button_mask = controller ? (1u << SDL_CONTROLLER_BUTTON_MAX) - 1 : 0;
    desc.axis_mask = controller ? (1u << SDL_CONTROLLER_AXIS_MAX) - 1 : 0;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

// A joystick's GUID as mapping lines name it (the name's checksum left out).
std::string Guid(int index)
{
    SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(index);
    id.data[2] = id.data[3] = 0;
    char guid[33];
    SDL_JoystickGetGUIDString(id, guid, sizeof guid);
    return guid;
}

}  // namespace

TEST(SdlPads, MappedPadsSpeakAndUnmappedOnesAreNamedOnce)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ASSERT_TRUE(sdl::EnsurePads()) << SDL_GetError();

    const struct {
        const char* what;
        bool controller;
        const char* name;
        bool reported;
        bool named;  // one line on stderr
    } cases[] = {
        {"a game controller", true, "Script pad", true, false},
        {"a plain joystick", false, "Odd stick", false, true},
        {"the same kind again", false, "Odd stick", false, false},
        {"another plain kind", false, "Other stick", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int index = Attach(c.controller, c.name);
        ASSERT_GE(index, 0) << SDL_GetError();
        Recorder sink;
        testing::internal::CaptureStderr();
        sdl::PumpPadEvents(sink);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sink.seen, c.reported ? std::vector<std::string>{"added"} : std::vector<std::string>{});
        if (c.named) {
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
            EXPECT_NE(said.find(c.name), std::string::npos) << said;
            EXPECT_NE(said.find(Guid(index)), std::string::npos) << "the GUID a mapping line needs: " << said;
            EXPECT_NE(said.find("gamecontrollerdb.txt"), std::string::npos) << said;
            EXPECT_NE(said.find("SDL_GAMECONTROLLERCONFIG"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        if (c.reported) {  // it speaks: a button, an axis, then it goes
            SDL_Joystick* stick = SDL_JoystickOpen(index);
            ASSERT_NE(stick, nullptr);
            sdl::PumpPadEvents(sink);  // the state SDL reports on opening
            SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
            SDL_JoystickSetVirtualAxis(stick, 1, -20000);
            SDL_JoystickUpdate();
            sink.seen.clear();
            sdl::PumpPadEvents(sink);
            std::sort(sink.seen.begin(), sink.seen.end());  // SDL's order of a button and an axis is its own
            EXPECT_EQ(sink.seen, (std::vector<std::string>{"axis 1 -20000", "button 0 down"}));
            const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
            SDL_JoystickClose(stick);
            for (int i = 0; i < SDL_NumJoysticks(); i++)
                if (SDL_JoystickGetDeviceInstanceID(i) == id)
                    SDL_JoystickDetachVirtual(i);
            sink.seen.clear();
            sdl::PumpPadEvents(sink);  // SDL lets go of what was held, then the pad goes
            ASSERT_FALSE(sink.seen.empty());
            EXPECT_EQ(sink.seen.back(), "removed");
        }
    }
}
