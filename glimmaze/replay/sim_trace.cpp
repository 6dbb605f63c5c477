/*
 * Writes the game's state at one tick as a single line of JSON. WriteTraceLine builds the line in
 * a string through Num, Vec and JsonString and puts it out in one call. Besides the game object it
 * reads the globals g_keys and g_followDir and the random generator's state.
 */
#include "glimmaze/replay/sim_trace.h"

#include <cmath>
#include <string>

#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/game/game.h"
#include "glimmaze/game/game_random.h"
#include "glimmaze/world/enemies/enemy.h"
#include "platform/app/codepage.h"

// The stored 32-bit value, printed so that it reads back exactly.
static std::string Num(float v)
{
    // JSON has no NaN or infinity; printed as they are they would spoil the line.
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    // Nine significant digits tell any two 32-bit floats apart: 0.1f comes out as 0.100000001.
    std::snprintf(buf, sizeof(buf), "%.9g", (double)v);
    return buf;
}

static std::string Vec(const Vec3& v)
{
    return "[" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + "]";
}

// Windows-1252 bytes as a JSON string.
static std::string JsonString(const std::string& bytes)
{
    std::string out = "\"";
    // Unsigned, or with a signed char the bytes above 0x7F would be negative and fall under the
    // 0x20 test.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", c);
            out += buf;
        } else {
            // One byte is one character in Windows-1252, so each can be converted alone; 0xE9
            // becomes two UTF-8 bytes.
            out += platform::Cp1252ToUtf8(std::string(1, (char)c));
        }
    }
    return out + "\"";
}

void WriteTraceLine(FILE* out, long tick, const CGame& game)
{
    const CHero& hero = game.m_hero;
    Vec3 forward = {hero.m_heading[0], hero.m_heading[1], hero.m_heading[2]};
    std::string line;
    line.reserve(1024);
    line += "{\"tick\":" + std::to_string(tick);
    // Flags go out as numbers, as std::to_string has no true or false.
    line += ",\"splash\":" + std::to_string(game.m_showSplash);
    line += ",\"over\":" + std::to_string(game.m_gameOver);
    line += ",\"paused\":" + std::to_string(game.m_paused);
    line += ",\"banner\":" + std::to_string(game.m_showLevelBanner);
    line += ",\"bannerFrames\":" + std::to_string(game.m_bannerFrames);
    line += ",\"score\":" + std::to_string(game.m_score);
    line += ",\"lives\":" + std::to_string(game.m_lives);
    line += ",\"level\":" + std::to_string(game.m_board.m_level);
    line += ",\"apples\":" + std::to_string(game.m_board.m_applesLeft);
    line += ",\"keys\":" + std::to_string(g_keys);
    line += ",\"hero\":{\"pos\":" + Vec(hero.m_pos) + ",\"fwd\":" + Vec(forward);
    line += ",\"jumping\":" + std::to_string(hero.m_jumping ? 1 : 0);
    line += ",\"jumpCounter\":" + std::to_string(hero.m_jumpCounter);
    line += ",\"groundZ\":" + Num(hero.m_groundZ) + "}";
    line += ",\"enemies\":[";
    for (size_t i = 0; i < game.m_enemies.m_list.size(); i++) {
        const CEnemy* e = game.m_enemies.m_list[i];
        // The comma comes before an entry, as JSON allows none after the last.
        if (i)
            line += ",";
        // Five numbers: the position, then the heading's first two parts; the third is left out.
        line += "[" + Num(e->m_pos.x) + "," + Num(e->m_pos.y) + "," + Num(e->m_pos.z) + "," + Num(e->m_heading[0]) +
                "," + Num(e->m_heading[1]) + "]";
    }
    line += "]";
    line += ",\"rng\":" + std::to_string(GameRandomState());
    line += ",\"follow\":" + Vec(g_followDir);
    line += ",\"eye\":" + Vec(game.m_eye);
    line += ",\"center\":" + Vec(game.m_center);
    line += ",\"best\":[";
    for (int i = 0; i < SCORE_ENTRY_COUNT; i++) {
        if (i)
            line += ",";
        line += "[" + JsonString(game.m_best.m_entries[i].m_name) + "," +
                std::to_string(game.m_best.m_entries[i].m_score) + "]";
    }
    line += "]}\n";
    std::fputs(line.c_str(), out);
}
