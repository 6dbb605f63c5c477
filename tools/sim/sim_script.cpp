/*
 * Turns the text of a simulator script into SimCommand records, one for each line that is neither
 * blank nor a comment. ParseSimScript cuts a line into a command word and its argument and fills a
 * fresh record; key names are looked up by KeyCode, and pad lines go to ParsePad, which checks
 * names with PadName and numbers with Whole. The first line that does not parse ends the work with
 * a message carrying its number. Nothing is run here: the records only join the caller's list in
 * script order.
 */
#include "sim_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/app/wintypes.h"
#include "glimmaze/world/board/board.h"

// The match is exact, so "up" is not a key; on an unknown name vk is left as it was.
static bool KeyCode(const std::string& name, unsigned& vk)
{
    static const struct {
        const char* name;
        unsigned vk;
    } keys[] = {
        {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"CTRL", VK_CONTROL},
        {"SPACE", VK_SPACE}, {"SHIFT", VK_SHIFT}, {"ESCAPE", VK_ESCAPE}, {"RETURN", VK_RETURN},
        {"P", 'P'}, {"M", 'M'}, {"F11", VK_F11},
    };
    for (const auto& key : keys)
        if (name == key.name) {
            vk = key.vk;
            return true;
        }
    return false;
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
    // The cast matters: tolower is undefined for a negative char, which a UTF-8 byte can be.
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
    // The empty text needs its own test, since strtol reads it as 0 with nothing left over. Seven
    // characters are enough for the longest value wanted, "-32768".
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
    words >> verb >> number >> name >> value >> extra;
    // The caller prints this text on failure, so it is set before the first check and replaced
    // once the verb tells which part is wrong.
    what = "pad takes connect N, disconnect N, down N BUTTON, up N BUTTON or axis N AXIS VALUE (N from 0 to 15)";
    if (!Whole(number, 0, 15, cmd.pad) || !extra.empty())
        return false;
    if ((verb == "connect" || verb == "disconnect") && name.empty()) {
        cmd.kind = verb == "connect" ? SimCommand::PAD_CONNECT : SimCommand::PAD_DISCONNECT;
        return true;
    }
    // A missing button name gets this far too and is then refused by PadName as unknown.
    if ((verb == "down" || verb == "up") && value.empty()) {
        cmd.kind = verb == "down" ? SimCommand::PAD_DOWN : SimCommand::PAD_UP;
        what = "unknown pad button (a b x y back guide start leftstick rightstick leftshoulder rightshoulder "
               "dpup dpdown dpleft dpright ...)";
        // Kept as typed; PadName lowers only its own copy.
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
    // Without this, substr would throw on a text of blanks only.
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Commands are appended without clearing the list, and those parsed before a bad line stay in it,
// so the caller must look at the result. An empty script succeeds and adds nothing.
bool ParseSimScript(const std::string& source, std::vector<SimCommand>& commands, std::string& error)
{
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        lineNo++;
        // Comes before comments are skipped, so a comment must be UTF-8 as well. The message
        // leaves out the line's text, unlike those made by fail.
        if (!platform::IsUtf8(raw)) {
            error = "line " + std::to_string(lineNo) + ": not UTF-8 text";
            return false;
        }
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        size_t space = line.find_first_of(" \t");
        std::string word = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::string arg = Trim(rest);
        SimCommand cmd{};
        cmd.line = lineNo;
        // Always returns false, so a branch can report and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what + ": " + line;
            return false;
        };
        if (word == "down" || word == "up") {
            cmd.kind = word == "down" ? SimCommand::KEY_DOWN : SimCommand::KEY_UP;
            if (!KeyCode(arg, cmd.vk))
                return fail("unknown key (UP DOWN LEFT RIGHT CTRL SPACE SHIFT ESCAPE RETURN P M F11)");
        } else if (word == "tick" || word == "auto") {
            cmd.kind = word == "tick" ? SimCommand::TICK : SimCommand::AUTO;
            // A bare "tick" or "auto" keeps the count a new SimCommand starts with.
            if (!arg.empty()) {
                char* end = nullptr;
                long n = std::strtol(arg.c_str(), &end, 10);
                // Text without digits stops strtol at its first character, so *end is not 0. The
                // upper limit also keeps the cast to int exact.
                if (*end != 0 || n < 0 || n > 100000000)
                    return fail(word + " takes a count from 0 to 100000000");
                cmd.count = (int)n;
            }
        } else if (word == "name") {
            cmd.kind = SimCommand::NAME;
            // The rest of the line after one separating blank, kept as typed
            // (trailing blanks included; only a carriage return is dropped).
            std::string kept = raw;
            if (!kept.empty() && kept.back() == '\r')
                kept.pop_back();
            // The line is known to hold more than blanks, so a first character is always found
            // here.
            kept = kept.substr(kept.find_first_not_of(" \t"));
            size_t sep = kept.find_first_of(" \t");
            // Only one blank is taken off: "name", two blanks and "Bob" give " Bob", while "name"
            // alone gives an empty text.
            cmd.text = sep == std::string::npos ? "" : kept.substr(sep + 1);
        } else if (word == "name-cancel" && arg.empty()) {
            cmd.kind = SimCommand::NAME_CANCEL;
        } else if (word == "shot") {
            cmd.kind = SimCommand::SHOT;
            if (arg.empty())
                return fail("shot needs a file name");
            cmd.text = arg;
        } else if (word == "score") {
            cmd.kind = SimCommand::SCORE;
            char* end = nullptr;
            long n = std::strtol(arg.c_str(), &end, 10);
            // Here the number is required, and an empty argument would otherwise pass as 0.
            if (arg.empty() || *end != 0 || n < 0 || n > 100000000)
                return fail("score takes a score from 0 to 100000000");
            cmd.count = (int)n;
        } else if (word == "layout") {
            cmd.kind = SimCommand::LAYOUT;
            char* end = nullptr;
            long n = std::strtol(arg.c_str(), &end, 10);
            if (arg.empty() || *end != 0 || n < 1 || n > LEVEL_COUNT)
                return fail("layout takes a layout from 1 to 20");
            // Stays counted from 1, as in the script; the simulator takes one off when it sets the
            // level.
            cmd.count = (int)n;
        } else if (word == "pad") {
            std::string what;
            if (!ParsePad(arg, cmd, what))
                return fail(what);
        } else if (word == "quit" && arg.empty()) {
            cmd.kind = SimCommand::QUIT;
        } else {
            // Also reached by "quit" or "name-cancel" with an argument, as those branches want
            // none.
            return fail("unknown command");
        }
        commands.push_back(cmd);
    }
    return true;
}
