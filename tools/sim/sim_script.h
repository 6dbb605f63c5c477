#pragma once
// The simulator's script: one command per line.
#include <string>
#include <vector>

struct SimCommand {
    enum Kind {
        KEY_DOWN, KEY_UP, TICK, NAME, NAME_CANCEL, SHOT, SCORE, AUTO, LAYOUT, QUIT,
        PAD_CONNECT, PAD_DISCONNECT, PAD_DOWN, PAD_UP, PAD_AXIS
    } kind;
    unsigned vk = 0;       // KEY_DOWN, KEY_UP
    int count = 1;         // TICK, AUTO: ticks; SCORE: the score; LAYOUT: the layout, 1 to 20; PAD_AXIS: the value
    int pad = 0;           // PAD_*: the pad's number
    std::string text;      // NAME (UTF-8), SHOT; PAD_DOWN, PAD_UP: the button; PAD_AXIS: the axis
    int line = 0;
};

// Parses the whole script (UTF-8 text). On a malformed line (a line that is
// not UTF-8 among them) returns false with
// "line N: <what is wrong>" in error.
bool ParseSimScript(const std::string& source, std::vector<SimCommand>& commands, std::string& error);
