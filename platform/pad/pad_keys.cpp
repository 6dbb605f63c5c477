/*
 * Turns gamepad state into key presses and releases appended to a caller's list. SetButton and
 * SetAxis compare each report with m_active and pass on only changes; a press looks up its key
 * with KeyFor and records it in m_held, and a release reads the key back from there. A key
 * therefore goes up as the one that went down, even if a dialog opened or closed in between.
 * FromXInput prepares raw XInput state for these calls, and CycleCharacter gives the neighbouring
 * character for the dialog's cycling.
 */
#include "platform/pad/pad_keys.h"

#include "platform/app/wintypes.h"

namespace pad {

unsigned KeyFor(int source, bool dialog)
{
    if (dialog) {
        switch (source) {
        case A: case START: return VK_RETURN;
        case B: case BACK: return VK_ESCAPE;
        case DPAD_LEFT: return VK_LEFT;
        case DPAD_RIGHT: return VK_RIGHT;
        case DPAD_UP: return CYCLE_UP;
        case DPAD_DOWN: return CYCLE_DOWN;
        default: return 0;
        }
    }
    switch (source) {
    case DPAD_UP: return VK_UP;
    case DPAD_DOWN: return VK_DOWN;
    case DPAD_LEFT: return VK_LEFT;
    case DPAD_RIGHT: return VK_RIGHT;
    case A: return VK_CONTROL;
    case START: return VK_SPACE;
    case X: return 'P';
    case Y: return VK_SHIFT;
    case BACK: return VK_ESCAPE;
    case LEFT_SHOULDER: return 'M';
    case RIGHT_SHOULDER: return VK_F11;
    default: return 0;
    }
}

// A key held by two sources (the d-pad and the stick) goes down with the
// first and up with the last. The cycling keys are presses only.
void PadKeys::Press(int source, unsigned vk, std::vector<KeyEvent>& out)
{
    if (vk == 0 || m_held[source] != 0)
        return;
    // Not recorded in m_held, so the later release finds 0 and sends nothing, and the d-pad and
    // stick each cycle on their own press.
    if (vk == CYCLE_UP || vk == CYCLE_DOWN) {
        out.push_back({true, vk});
        return;
    }
    bool alreadyDown = false;
    for (unsigned held : m_held)
        alreadyDown = alreadyDown || held == vk;
    m_held[source] = vk;
    if (!alreadyDown)
        out.push_back({true, vk});
}

void PadKeys::Release(int source, std::vector<KeyEvent>& out)
{
    const unsigned vk = m_held[source];
    if (vk == 0)
        return;
    // Cleared before the scan; otherwise the source would find its own entry and the key would
    // never go up.
    m_held[source] = 0;
    for (unsigned held : m_held)
        if (held == vk)
            return;
    out.push_back({false, vk});
}

void PadKeys::SetButton(int button, bool down, bool dialog, std::vector<KeyEvent>& out)
{
    if (button < 0 || button >= BUTTON_COUNT || m_active[button] == down)
        return;
    // Set even when the button has no key: B held from play into a dialog does not become Esc
    // until it is pressed again.
    m_active[button] = down;
    if (down)
        Press(button, KeyFor(button, dialog), out);
    else
        Release(button, out);
}

void PadKeys::StickDirection(int source, bool held, bool dialog, std::vector<KeyEvent>& out)
{
    if (m_active[source] == held)
        return;
    m_active[source] = held;
    // Indexed by source - STICK_LEFT, so the order must match the STICK_ values in the header.
    // KeyFor knows only the d-pad names.
    static const int AS_DPAD[] = {DPAD_LEFT, DPAD_RIGHT, DPAD_UP, DPAD_DOWN};
    if (held)
        Press(source, KeyFor(AS_DPAD[source - STICK_LEFT], dialog), out);
    else
        Release(source, out);
}

// Past half the travel presses; back under a quarter releases; between the
// two, a direction stays as it was.
void PadKeys::SetAxis(int axis, int value, bool dialog, std::vector<KeyEvent>& out)
{
    if (axis != LEFT_X && axis != LEFT_Y)
        return;
    const int negative = axis == LEFT_X ? STICK_LEFT : STICK_UP;
    const int positive = negative + 1;
    // Each direction sees the travel towards itself: x = -20000 is 20000 for left (pressed) and
    // -20000 for right (released), while x = 10000 leaves right as it was.
    const auto held = [&](int source, int along) {
        if (along >= STICK_PRESS)
            return true;
        if (along < STICK_RELEASE)
            return false;
        return m_active[source];
    };
    const bool negativeHeld = held(negative, -value), positiveHeld = held(positive, value);
    // Releases first, so that a stick flicked across lets go before it presses.
    if (!negativeHeld)
        StickDirection(negative, false, dialog, out);
    if (!positiveHeld)
        StickDirection(positive, false, dialog, out);
    if (negativeHeld)
        StickDirection(negative, true, dialog, out);
    if (positiveHeld)
        StickDirection(positive, true, dialog, out);
}

void PadKeys::ReleaseAll(std::vector<KeyEvent>& out)
{
    for (int source = 0; source < SOURCE_COUNT; source++) {
        // Forgetting the state lets a button still down at the next report count as a new press.
        m_active[source] = false;
        Release(source, out);
    }
}

const std::string& NameCharacters()
{
    static const std::string characters = [] {
        std::string s = " ";
        for (char c = 'A'; c <= 'Z'; c++)
            s += c;
        for (char c = 'a'; c <= 'z'; c++)
            s += c;
        for (char c = '0'; c <= '9'; c++)
            s += c;
        s += "\x8A\x8C\x8E\x9A\x9C\x9E\x9F";  // Š Œ Ž š œ ž Ÿ
        // The counter is an int because a char could not pass 0xFF to end the loop.
        for (int c = 0xC0; c <= 0xFF; c++)
            if (c != 0xD7 && c != 0xF7)  // × and ÷ are no letters
                s += (char)c;
        return s;
    }();
    return characters;
}

unsigned char CycleCharacter(unsigned char c, int step)
{
    const std::string& all = NameCharacters();
    const size_t at = all.find((char)c);
    const size_t n = all.size();
    if (at == std::string::npos)
        return (unsigned char)(step > 0 ? all.front() : all.back());
    // Adding n - 1 steps back without going below zero: with 132 characters, space (0) gives 263 %
    // 132 = 131, the last one.
    return (unsigned char)all[(at + n + (step > 0 ? 1 : n - 1)) % n];
}

void FromXInput(const XInputState& state, bool buttons[BUTTON_COUNT], int axes[AXIS_COUNT])
{
    static const struct {
        uint16_t bit;
        Button button;
    } BITS[] = {
        {0x0001, DPAD_UP}, {0x0002, DPAD_DOWN}, {0x0004, DPAD_LEFT}, {0x0008, DPAD_RIGHT},
        {0x0010, START}, {0x0020, BACK}, {0x0040, LEFT_STICK}, {0x0080, RIGHT_STICK},
        {0x0100, LEFT_SHOULDER}, {0x0200, RIGHT_SHOULDER}, {0x1000, A}, {0x2000, B}, {0x4000, X}, {0x8000, Y},
    };
    // GUIDE has no bit in the table, so this is what sets it.
    for (int b = 0; b < BUTTON_COUNT; b++)
        buttons[b] = false;
    for (const auto& bit : BITS)
        buttons[bit.button] = (state.buttons & bit.bit) != 0;
    // XInput's y grows upwards: -1 - y maps 32767 to -32768 and back.
    axes[LEFT_X] = state.thumbLX;
    axes[LEFT_Y] = -1 - state.thumbLY;
    axes[RIGHT_X] = state.thumbRX;
    axes[RIGHT_Y] = -1 - state.thumbRY;
    // Multiplied before dividing to keep precision: 255 gives 32767 and 128 gives 16447.
    axes[TRIGGER_LEFT] = state.leftTrigger * 32767 / 255;
    axes[TRIGGER_RIGHT] = state.rightTrigger * 32767 / 255;
}

}  // namespace pad
