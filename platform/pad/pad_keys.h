#pragma once
// A gamepad becomes the game's keys at the platform edge: the one mapping
// every back end uses (SDL's game controllers, XInput on Windows), so the
// game sees the key messages it was designed for and nothing new.
//
// In play (the main window has the keyboard):
//   d-pad, left stick  arrows (walk, turn)      A (south)  Ctrl (jump)
//   Start              Space (start, resume)    X (west)   P (pause)
//   Back               Esc (quit)               Y (north)  Shift (best scores: clear)
//   left shoulder      M (sound)                right shoulder  F11 (full screen)
//   B, Guide, the stick buttons, the right stick and the triggers: nothing.
// In a dialog (the name entry, the About box, a message box):
//   A, Start  Enter (OK)      B, Back  Esc (Cancel)
//   d-pad or stick left / right: Left / Right (the cursor)
//   d-pad or stick up / down: the character at the cursor cycles (CYCLE_UP,
//   CYCLE_DOWN: the next or previous of NameCharacters()).
// The left stick presses a direction past half its travel and releases it
// back under a quarter (a resting or drifting stick never walks, and one held
// near the threshold does not flutter). The d-pad and the stick hold the
// same arrow together: pressed by the first, released by the last.
#include <cstdint>
#include <string>
#include <vector>

namespace pad {

// SDL's game-controller numbering (SDL_GameControllerButton, _Axis).
enum Button {
    A, B, X, Y, BACK, GUIDE, START, LEFT_STICK, RIGHT_STICK, LEFT_SHOULDER, RIGHT_SHOULDER,
    DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, BUTTON_COUNT
};
enum Axis { LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT, AXIS_COUNT };

// Axis values run from -32768 to 32767 (y grows downwards).
enum { STICK_PRESS = 16384, STICK_RELEASE = 8192 };

// Key codes beyond the virtual keys: the dialog's character cycling.
enum : unsigned { CYCLE_UP = 0x10001, CYCLE_DOWN = 0x10002 };

struct KeyEvent {
    bool down;
    unsigned vk;  // a virtual-key code, or CYCLE_UP / CYCLE_DOWN (presses only)
    bool operator==(const KeyEvent& o) const { return down == o.down && vk == o.vk; }
};

// One pad's held buttons and stick directions, and the keys they hold.
class PadKeys {
public:
    // The key presses and releases a change of the pad causes, appended to
    // out. dialog: a dialog has the keyboard (decides what a press means; a
    // release lets go of whatever its press held).
    void SetButton(int button, bool down, bool dialog, std::vector<KeyEvent>& out);
    void SetAxis(int axis, int value, bool dialog, std::vector<KeyEvent>& out);
    // Lets go of every held key (the pad went away).
    void ReleaseAll(std::vector<KeyEvent>& out);

private:
    enum { STICK_LEFT = BUTTON_COUNT, STICK_RIGHT, STICK_UP, STICK_DOWN, SOURCE_COUNT };
    void Press(int source, unsigned vk, std::vector<KeyEvent>& out);
    void Release(int source, std::vector<KeyEvent>& out);
    void StickDirection(int source, bool held, bool dialog, std::vector<KeyEvent>& out);
    unsigned m_held[SOURCE_COUNT] = {};  // the key each source holds; 0: none
    bool m_active[SOURCE_COUNT] = {};    // the source is pressed (a button down, a direction past its threshold)
};

// The key a button or a stick direction means (0: none). source: a Button,
// or one of the directions DPAD_UP..DPAD_RIGHT standing for the stick.
unsigned KeyFor(int source, bool dialog);

// The characters the name field cycles through, in order (Windows-1252):
// space, A-Z, a-z, 0-9, then the accented letters of the code page.
const std::string& NameCharacters();
// The character after (step 1) or before (step -1) c in that cycle; one
// outside it becomes the first (step 1) or the last (step -1).
unsigned char CycleCharacter(unsigned char c, int step);

// An XInput pad state (XINPUT_GAMEPAD's fields) as this mapping's buttons
// and axes: the buttons' bits, the thumbs' values (y grows upwards there),
// the triggers (0-255).
struct XInputState {
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;
    int16_t thumbLX, thumbLY, thumbRX, thumbRY;
};
void FromXInput(const XInputState& state, bool buttons[BUTTON_COUNT], int axes[AXIS_COUNT]);

}  // namespace pad
