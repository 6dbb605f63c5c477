/*
 * Turns a script's text into a list of commands, and key codes into the names scripts use and
 * back. ParseSimScript goes line by line: it drops blank lines and comments and gives ParseCommand
 * both the trimmed line, for words and numbers, and the raw one, for text whose blanks count.
 * ParseCommand picks the kind by the first word and leaves pads to ParsePad and keys to
 * KeyWithAlt. The reason for a failure travels up in what and gets its line number at the top; the
 * first bad line stops the parse.
 */
#include "sim_script.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "platform/app/codepage.h"
#include "platform/app/wintypes.h"
#include "glimmaze/world/board/board.h"

namespace {

// The designed keys first (the names hand-written scripts use), then the
// others a recorded game may hold: the name entry's editing keys, Alt, the
// function keys, letters and digits.
const struct KeyName {
    const char* name;
    unsigned vk;
} KEY_NAMES[] = {
    {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"CTRL", VK_CONTROL},
    {"SPACE", VK_SPACE}, {"SHIFT", VK_SHIFT}, {"ESCAPE", VK_ESCAPE}, {"RETURN", VK_RETURN},
    {"P", 'P'}, {"M", 'M'}, {"F11", VK_F11},
    {"BACKSPACE", VK_BACK}, {"TAB", VK_TAB}, {"DELETE", VK_DELETE}, {"HOME", VK_HOME}, {"END", VK_END},
    {"ALT", VK_MENU}, {"F4", VK_F4}, {"F10", VK_F10},
};

}  // namespace

// The table is searched first, then letters and digits stand for themselves, and other codes
// become hex, as in "0x5B". SimKeyCode takes these three forms in the same order, so the name of a
// code from 1 to 255 reads back as that code.
std::string SimKeyName(unsigned vk)
{
    for (const KeyName& key : KEY_NAMES)
        if (vk == key.vk)
            return key.name;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, (char)vk);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", vk & 0xFF);
    return hex;
}

bool SimKeyCode(const std::string& name, unsigned& vk)
{
    for (const KeyName& key : KEY_NAMES)
        if (name == key.name) {
            vk = key.vk;
            return true;
        }
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        // Virtual-key codes of capitals and digits equal their ASCII codes; a lower-case letter is
        // refused.
        vk = (unsigned char)name[0];
        return true;
    }
    if (name.size() == 4 && name[0] == '0' && name[1] == 'x' && std::isxdigit((unsigned char)name[2]) &&
        std::isxdigit((unsigned char)name[3])) {
        vk = (unsigned)std::strtoul(name.c_str() + 2, nullptr, 16);
        // Code 0 is no key, so "0x00" fails, though vk has been written by then.
        return vk != 0;
    }
    return false;
}

// "[ALT+]KEY".
static bool KeyWithAlt(const std::string& arg, SimCommand& cmd)
{
    const std::string prefix = "ALT+";
    // "ALT+F4" gives F4 with alt set. A bare "ALT+" is not taken as a prefix and fails as a key
    // name, while "ALT" is the key itself.
    cmd.alt = arg.compare(0, prefix.size(), prefix) == 0 && arg.size() > prefix.size();
    return SimKeyCode(cmd.alt ? arg.substr(prefix.size()) : arg, cmd.vk);
}

// SDL's game-controller names, compared without case.
static bool PadName(std::string name, bool axis)
{
    static const char* const BUTTONS[] = {
        "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
        "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3",
        "paddle4", "touchpad",
    };
    static const char* const AXES[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
    // The name came by value, so the caller's text keeps its case.
    for (char& c : name)
        c = (char)std::tolower((unsigned char)c);
    if (axis)
        return std::find(std::begin(AXES), std::end(AXES), name) != std::end(AXES);
    return std::find(std::begin(BUTTONS), std::end(BUTTONS), name) != std::end(BUTTONS);
}

// A whole number from lo to hi.
static bool Whole(const std::string& text, long lo, long hi, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // strtol clamps a number too large for long, so the range test refuses it. The limit of 7
    // characters also refuses padded numbers such as 00000015.
    if (text.empty() || *end != 0 || n < lo || n > hi || text.size() > 7)
        return false;
    value = (int)n;
    return true;
}

// "pad connect N", "pad disconnect N", "pad down|up N BUTTON", "pad axis N AXIS VALUE".
static bool ParsePad(const std::string& arg, SimCommand& cmd, std::string& what)
{
    std::istringstream words(arg);
    std::string verb, number, name, value, extra;
    // Words that are not there leave their strings empty; the tests below use that to refuse too
    // few or too many.
    words >> verb >> number >> name >> value >> extra;
    // Set before the first test so that an early false already has its message; on success it
    // stays filled and means nothing.
    what = "pad takes connect N, disconnect N, down N BUTTON, up N BUTTON or axis N AXIS VALUE (N from 0 to 15)";
    if (!Whole(number, 0, 15, cmd.pad) || !extra.empty())
        return false;
    if ((verb == "connect" || verb == "disconnect") && name.empty()) {
        cmd.kind = verb == "connect" ? SimCommand::PAD_CONNECT : SimCommand::PAD_DISCONNECT;
        return true;
    }
    if ((verb == "down" || verb == "up") && value.empty()) {
        cmd.kind = verb == "down" ? SimCommand::PAD_DOWN : SimCommand::PAD_UP;
        what = "unknown pad button (a b x y back guide start leftstick rightstick leftshoulder rightshoulder "
               "dpup dpdown dpleft dpright ...)";
        cmd.text = name;
        return PadName(name, false);
    }
    if (verb == "axis") {
        cmd.kind = SimCommand::PAD_AXIS;
        cmd.text = name;
        what = "pad axis takes an axis (leftx lefty rightx righty lefttrigger righttrigger) and a value from "
               "-32768 to 32767";
        return PadName(name, true) && Whole(value, -32768, 32767, cmd.count);
    }
    return false;
}

static std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The rest of a raw line after its first word and one separating blank, kept
// as typed (trailing blanks included; only a carriage return is dropped).
static std::string KeptText(std::string raw, int skipWords)
{
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    // Each turn drops one word and a single blank after it: "name" and "Anna" with two blanks
    // between keep one before Anna, and "dialog text Hi" with skipWords 2 gives "Hi".
    for (int i = 0; i < skipWords; i++) {
        const size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos)
            return "";
        raw = raw.substr(start);
        const size_t sep = raw.find_first_of(" \t");
        if (sep == std::string::npos)
            return "";
        raw = raw.substr(sep + 1);
    }
    return raw;
}

// One command of a line; what is wrong when it is malformed.
static bool ParseCommand(const std::string& line, const std::string& raw, int words, SimCommand& cmd,
                         std::string& what)
{
    size_t space = line.find_first_of(" \t");
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    std::string arg = Trim(rest);
    auto fail = [&](const std::string& why) {
        what = why;
        return false;
    };
    if (word == "down" || word == "up" || word == "repeat") {
        cmd.kind = word == "down" ? SimCommand::KEY_DOWN : word == "up" ? SimCommand::KEY_UP : SimCommand::KEY_REPEAT;
        if (!KeyWithAlt(arg, cmd))
            return fail("unknown key (UP DOWN LEFT RIGHT CTRL SPACE SHIFT ESCAPE RETURN P M F11, "
                        "BACKSPACE TAB DELETE HOME END ALT F4 F10, A-Z, 0-9, 0xNN; ALT+ before one: with Alt)");
    } else if (word == "tick" || word == "auto") {
        cmd.kind = word == "tick" ? SimCommand::TICK : SimCommand::AUTO;
        // Without a number the count stays at SimCommand's default, so "tick" is one tick.
        if (!arg.empty()) {
            char* end = nullptr;
            long n = std::strtol(arg.c_str(), &end, 10);
            if (*end != 0 || n < 0 || n > 100000000)
                return fail(word + " takes a count from 0 to 100000000");
            cmd.count = (int)n;
        }
    } else if (word == "name" || word == "text") {
        cmd.kind = word == "name" ? SimCommand::NAME : SimCommand::TEXT;
        // Read from raw, as line and arg have lost the trailing blanks.
        cmd.text = KeptText(raw, words);
    } else if (word == "name-cancel" && arg.empty()) {
        cmd.kind = SimCommand::NAME_CANCEL;
    } else if (word == "focus-lost" && arg.empty()) {
        cmd.kind = SimCommand::FOCUS_LOST;
    } else if (word == "shot") {
        cmd.kind = SimCommand::SHOT;
        if (arg.empty())
            return fail("shot needs a file name");
        cmd.text = arg;
    } else if (word == "score") {
        cmd.kind = SimCommand::SCORE;
        char* end = nullptr;
        long n = std::strtol(arg.c_str(), &end, 10);
        if (arg.empty() || *end != 0 || n < 0 || n > 100000000)
            return fail("score takes a score from 0 to 100000000");
        cmd.count = (int)n;
    } else if (word == "layout") {
        cmd.kind = SimCommand::LAYOUT;
        char* end = nullptr;
        long n = std::strtol(arg.c_str(), &end, 10);
        if (arg.empty() || *end != 0 || n < 1 || n > LEVEL_COUNT)
            return fail("layout takes a layout from 1 to 20");
        cmd.count = (int)n;
    } else if (word == "pad") {
        // ParsePad has put its own reason in what, so fail is not used.
        if (!ParsePad(arg, cmd, what))
            return false;
    } else if (word == "quit" && arg.empty()) {
        cmd.kind = SimCommand::QUIT;
    } else if (word == "dialog" && words == 1) {
        cmd.dialog = true;
        // raw still starts with "dialog", hence two words to skip for the text. Passing 2 also
        // shuts out a dialog within a dialog, as this branch wants 1.
        if (!ParseCommand(arg, raw, 2, cmd, what))
            return false;
        // Checked after the parse, when the kind is known; the others, such as name or shot, parse
        // well and are refused here.
        switch (cmd.kind) {
        case SimCommand::KEY_DOWN: case SimCommand::KEY_UP: case SimCommand::KEY_REPEAT:
        case SimCommand::TEXT: case SimCommand::TICK: case SimCommand::QUIT: case SimCommand::FOCUS_LOST:
            return true;
        default:
            return fail("dialog takes down, up, repeat, text, tick, quit or focus-lost");
        }
    } else {
        // Also reached by name-cancel, focus-lost or quit with an argument after it.
        return fail("unknown command");
    }
    return true;
}

bool ParseSimScript(const std::string& source, std::vector<SimCommand>& commands, std::string& error)
{
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        lineNo++;
        // Tested ahead of the comment skip, so a comment with stray bytes fails the script too.
        if (!platform::IsUtf8(raw)) {
            error = "line " + std::to_string(lineNo) + ": not UTF-8 text";
            return false;
        }
        std::string line = Trim(raw);
        // A replay's header lines start with #, so its text can be parsed with the header in
        // place; lineNo still counts them.
        if (line.empty() || line[0] == '#')
            continue;
        SimCommand cmd{};
        cmd.line = lineNo;
        std::string what;
        if (!ParseCommand(line, raw, 1, cmd, what)) {
            error = "line " + std::to_string(lineNo) + ": " + what + ": " + line;
            return false;
        }
        // commands is not cleared first, and after a failure it still holds what came before the
        // bad line.
        commands.push_back(cmd);
    }
    return true;
}
