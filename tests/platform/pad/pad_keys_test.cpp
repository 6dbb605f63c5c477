// The pad's mapping to keys: every button in play and in a dialog, the
// stick's dead zone and hysteresis, the d-pad and stick sharing an arrow, a
// release after the keyboard changed hands, the name field's character
// cycle, and XInput states through the same mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/wintypes.h"
#include "platform/pad/pad_keys.h"

namespace {

using pad::KeyEvent;
using Events = std::vector<KeyEvent>;

KeyEvent Down(unsigned vk) { return {true, vk}; }
KeyEvent Up(unsigned vk) { return {false, vk}; }

std::string Describe(const Events& events)
{
    std::string s;
    for (const KeyEvent& e : events)
        s += (e.down ? "+" : "-") + std::to_string(e.vk) + " ";
    return s;
}

}  // namespace

TEST(PadKeys, EveryButtonPressesAndReleasesItsKey)
{
    const struct {
        int button;
        unsigned play, dialog;
    } cases[] = {
        {pad::A, VK_CONTROL, VK_RETURN},     {pad::B, 0, VK_ESCAPE},
        {pad::X, 'P', 0},                    {pad::Y, VK_SHIFT, 0},
        {pad::BACK, VK_ESCAPE, VK_ESCAPE},   {pad::GUIDE, 0, 0},
        {pad::START, VK_SPACE, VK_RETURN},   {pad::LEFT_STICK, 0, 0},
        {pad::RIGHT_STICK, 0, 0},            {pad::LEFT_SHOULDER, 'M', 0},
        {pad::RIGHT_SHOULDER, VK_F11, 0},    {pad::DPAD_UP, VK_UP, pad::CYCLE_UP},
        {pad::DPAD_DOWN, VK_DOWN, pad::CYCLE_DOWN}, {pad::DPAD_LEFT, VK_LEFT, VK_LEFT},
        {pad::DPAD_RIGHT, VK_RIGHT, VK_RIGHT},
    };
    static_assert(sizeof cases / sizeof cases[0] == pad::BUTTON_COUNT, "every button");
    for (const auto& c : cases) {
        for (bool dialog : {false, true}) {
            SCOPED_TRACE("button " + std::to_string(c.button) + (dialog ? " in a dialog" : " in play"));
            const unsigned vk = dialog ? c.dialog : c.play;
            pad::PadKeys keys;
            Events events;
            keys.SetButton(c.button, true, dialog, events);
            keys.SetButton(c.button, true, dialog, events);  // no change, nothing
            keys.SetButton(c.button, false, dialog, events);
            Events expected;
            if (vk == pad::CYCLE_UP || vk == pad::CYCLE_DOWN)
                expected = {Down(vk)};  // a cycle step is a press only
            else if (vk)
                expected = {Down(vk), Up(vk)};
            EXPECT_EQ(events, expected) << Describe(events);
        }
    }
    pad::PadKeys keys;
    Events events;
    keys.SetButton(-1, true, false, events);
    keys.SetButton(pad::BUTTON_COUNT, true, false, events);
    EXPECT_TRUE(events.empty()) << "buttons beyond the mapping are no keys";
}

// A walk of the left stick: each value and the keys it presses or releases.
TEST(PadKeys, TheStickHasADeadZoneWithHysteresis)
{
    const struct {
        int axis, value;
        Events expected;
    } steps[] = {
        {pad::LEFT_X, 0, {}},
        {pad::LEFT_X, 8191, {}},                       // resting, drifting: nothing
        {pad::LEFT_X, 16383, {}},                      // under half the travel
        {pad::LEFT_X, 16384, {Down(VK_RIGHT)}},        // half: pressed
        {pad::LEFT_X, 12000, {}},                      // between: still held
        {pad::LEFT_X, 8192, {}},                       // a quarter: still held
        {pad::LEFT_X, 8191, {Up(VK_RIGHT)}},           // under a quarter: released
        {pad::LEFT_X, 12000, {}},                      // between, coming up: not pressed
        {pad::LEFT_X, 32767, {Down(VK_RIGHT)}},
        {pad::LEFT_X, -32768, {Up(VK_RIGHT), Down(VK_LEFT)}},  // flicked across: release first
        {pad::LEFT_X, -10000, {}},
        {pad::LEFT_Y, -20000, {Down(VK_UP)}},          // y grows downwards
        {pad::LEFT_Y, 20000, {Up(VK_UP), Down(VK_DOWN)}},
        {pad::RIGHT_X, 32767, {}},                     // the right stick and the triggers: nothing
        {pad::TRIGGER_RIGHT, 32767, {}},
        {pad::LEFT_Y, 0, {Up(VK_DOWN)}},
        {pad::LEFT_X, 0, {Up(VK_LEFT)}},
    };
    pad::PadKeys keys;
    for (const auto& step : steps) {
        SCOPED_TRACE("axis " + std::to_string(step.axis) + " at " + std::to_string(step.value));
        Events events;
        keys.SetAxis(step.axis, step.value, false, events);
        EXPECT_EQ(events, step.expected) << Describe(events);
    }
}

TEST(PadKeys, TheDpadAndTheStickHoldOneArrowTogether)
{
    pad::PadKeys keys;
    Events events;
    keys.SetButton(pad::DPAD_LEFT, true, false, events);
    keys.SetAxis(pad::LEFT_X, -32768, false, events);
    keys.SetButton(pad::DPAD_LEFT, false, false, events);
    EXPECT_EQ(events, Events{Down(VK_LEFT)}) << "held by the stick still: " << Describe(events);
    events.clear();
    keys.SetAxis(pad::LEFT_X, 0, false, events);
    EXPECT_EQ(events, Events{Up(VK_LEFT)}) << Describe(events);
}

// A press lets go of the key it pressed, whoever has the keyboard by then;
// an unplugged pad lets go of everything.
TEST(PadKeys, AReleaseLetsGoOfWhatThePressHeld)
{
    pad::PadKeys keys;
    Events events;
    keys.SetButton(pad::A, true, false, events);     // jump, in play
    keys.SetButton(pad::A, false, true, events);     // the name entry opened meanwhile
    keys.SetButton(pad::START, true, true, events);  // Enter in the dialog
    keys.SetButton(pad::START, false, false, events);
    keys.SetAxis(pad::LEFT_Y, -32768, false, events);
    keys.SetButton(pad::X, true, false, events);
    keys.ReleaseAll(events);
    keys.ReleaseAll(events);
    const Events expected = {Down(VK_CONTROL), Up(VK_CONTROL), Down(VK_RETURN), Up(VK_RETURN),
                             Down(VK_UP),      Down('P'),      Up('P'),         Up(VK_UP)};
    EXPECT_EQ(events, expected) << Describe(events);
}

TEST(PadKeys, TheNameFieldCyclesThroughLettersDigitsSpaceAndAccentedLetters)
{
    const std::string& all = pad::NameCharacters();
    EXPECT_EQ(all.substr(0, 4), " ABC");
    EXPECT_NE(all.find("XYZabc"), std::string::npos);
    EXPECT_NE(all.find("xyz0123456789"), std::string::npos);
    EXPECT_EQ(all.find('\xD7'), std::string::npos) << "the multiplication sign is no letter";
    EXPECT_EQ(all.find('!'), std::string::npos);
    EXPECT_EQ(all.size(), 1u + 26 + 26 + 10 + 7 + 62);
    const struct {
        unsigned char from;
        int step;
        unsigned char to;
    } cases[] = {
        {' ', 1, 'A'}, {'A', -1, ' '}, {'Z', 1, 'a'}, {'z', 1, '0'}, {'9', 1, 0x8A},
        {0xD6, 1, 0xD8}, {0xFF, 1, ' '}, {' ', -1, 0xFF}, {'!', 1, ' '}, {'!', -1, 0xFF}, {0, 1, ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.step > 0 ? " up" : " down"));
        EXPECT_EQ(pad::CycleCharacter(c.from, c.step), c.to);
    }
    for (size_t i = 0; i < all.size(); i++)  // each step and back again
        EXPECT_EQ(pad::CycleCharacter(pad::CycleCharacter((unsigned char)all[i], 1), -1), (unsigned char)all[i]);
}

// A stand-in XInput state, through the shared mapping: the keys it holds.
TEST(PadKeys, XInputStatesMapAsAnyPad)
{
    const struct {
        const char* what;
        pad::XInputState state;
        Events expected;
    } cases[] = {
        {"at rest", {0, 0, 0, 0, 0, 0, 0}, {}},
        {"A", {0x1000, 0, 0, 0, 0, 0, 0}, {Down(VK_CONTROL)}},
        {"Start and Back", {0x0030, 0, 0, 0, 0, 0, 0}, {Down(VK_ESCAPE), Down(VK_SPACE)}},
        {"X and Y", {0xC000, 0, 0, 0, 0, 0, 0}, {Down('P'), Down(VK_SHIFT)}},
        {"shoulders", {0x0300, 0, 0, 0, 0, 0, 0}, {Down('M'), Down(VK_F11)}},
        {"d-pad up and right", {0x0009, 0, 0, 0, 0, 0, 0}, {Down(VK_UP), Down(VK_RIGHT)}},
        {"thumb up (XInput's y grows upwards)", {0, 0, 0, 0, 32767, 0, 0}, {Down(VK_UP)}},
        {"thumb down-left, fully", {0, 0, 0, -32768, -32768, 0, 0}, {Down(VK_LEFT), Down(VK_DOWN)}},
        {"thumb inside the dead zone", {0, 0, 0, 7000, -7000, 0, 0}, {}},
        {"triggers, right thumb, thumb buttons", {0x00C0, 255, 255, 0, 0, 32767, -32768}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool buttons[pad::BUTTON_COUNT];
        int axes[pad::AXIS_COUNT];
        pad::FromXInput(c.state, buttons, axes);
        pad::PadKeys keys;
        Events events;
        for (int b = 0; b < pad::BUTTON_COUNT; b++)
            keys.SetButton(b, buttons[b], false, events);
        for (int a = 0; a < pad::AXIS_COUNT; a++)
            keys.SetAxis(a, axes[a], false, events);
        EXPECT_EQ(events, c.expected) << Describe(events);
        for (int a = 0; a < pad::AXIS_COUNT; a++)
            EXPECT_TRUE(axes[a] >= -32768 && axes[a] <= 32767);
    }
}
