#include "sim_script.h"

#include <cstdlib>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/app/wintypes.h"
#include "glimmaze/world/board/board.h"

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

static std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ParseSimScript(const std::string& source, std::vector<SimCommand>& commands, std::string& error)
{
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        lineNo++;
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
            if (!arg.empty()) {
                char* end = nullptr;
                long n = std::strtol(arg.c_str(), &end, 10);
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
            kept = kept.substr(kept.find_first_not_of(" \t"));
            size_t sep = kept.find_first_of(" \t");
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
        } else if (word == "quit" && arg.empty()) {
            cmd.kind = SimCommand::QUIT;
        } else {
            return fail("unknown command");
        }
        commands.push_back(cmd);
    }
    return true;
}
