#pragma once
// The simulator's script (and a recorded game's body): one command per line.
#include <string>
#include <vector>

struct SimCommand {
    enum Kind {
        KEY_DOWN, KEY_UP, TICK, NAME, NAME_CANCEL, SHOT, SCORE, AUTO, LAYOUT, QUIT,
        PAD_CONNECT, PAD_DISCONNECT, PAD_DOWN, PAD_UP, PAD_AXIS,
        KEY_REPEAT, TEXT, FOCUS_LOST
    } kind;
    unsigned vk = 0;       // KEY_DOWN, KEY_UP, KEY_REPEAT
    bool alt = false;      // KEY_*: pressed with Alt ("ALT+" before the key's name)
    bool dialog = false;   // "dialog ...": for the modal dialog that waits
    int count = 1;         // TICK, AUTO: ticks; SCORE: the score; LAYOUT: the layout, 1 to 20; PAD_AXIS: the value
    int pad = 0;           // PAD_*: the pad's number
    std::string text;      // NAME, TEXT (UTF-8), SHOT; PAD_DOWN, PAD_UP: the button; PAD_AXIS: the axis
    int line = 0;
};

// Parses the whole script (UTF-8 text). On a malformed line (a line that is
// not UTF-8 among them) returns false with
// "line N: <what is wrong>" in error.
bool ParseSimScript(const std::string& source, std::vector<SimCommand>& commands, std::string& error);

// A key's name in scripts ("UP", "F11", "A", ...; "0x5B" for a key without
// one) and back; false for a name that is neither.
std::string SimKeyName(unsigned vk);
bool SimKeyCode(const std::string& name, unsigned& vk);
