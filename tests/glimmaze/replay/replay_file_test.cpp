// Reading a recorded game: its header, a recording cut short at any byte
// (a game killed), recordings of other formats and versions, hostile lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glimmaze/replay/replay_file.h"
#include "glimmaze/replay/sim_script.h"
#include "glimmaze_version.h"

namespace {

std::string Header(const std::string& format = "1", const std::string& game = GLZ_VERSION)
{
    return std::string(REPLAY_MAGIC) + "\n# format " + format + "\n# game " + game +
           "\n# size 640x480\n# date 2026-12-17T21:09:48Z\n"
           "# best 120 Bob\n# best 50 Zo\xC3\xAB\n# best 0 SuperHero\n# best 0 SuperHero\n# best 0 SuperHero\n";
}

// Every kind of line a game records, dialog frames and typed text among them.
const char* const BODY =
    "tick 41\ndown SPACE\nup SPACE\ntick\ndown UP\nrepeat UP\ntick 12\nup UP\ndown ALT+SPACE\n"
    "dialog tick 3\ndialog down ESCAPE\nup ALT+SPACE\ndown F11\nup F11\nfocus-lost\ntick 2\n"
    "dialog tick\ndialog text B\ndialog down SHIFT\ndialog text \xC3\xA9\ndialog tick 7\ndialog down BACKSPACE\n"
    "dialog text  \ndialog down RETURN\nup RETURN\ntick 5\ndown ESCAPE\nquit\n";

// Returns false with error set by whichever step failed, the header check or the parser. The
// header's warning is dropped here, so a test that needs it calls CheckReplay itself.
bool Read(const std::string& source, ReplayHeader& header, std::vector<SimCommand>& commands, std::string& error)
{
    // As the simulator reads a script: a recording's whole lines (nothing
    // when even its first line was cut short).
    std::string warning;
    const std::string whole = IsReplay(source) ? WholeLines(source) : source;
    // Asks again about the shortened text: a cut inside the first line leaves whole empty, and
    // then the header check is skipped and the parser gets an empty script, which yields no
    // commands.
    if (IsReplay(whole) && !CheckReplay("game.replay", whole, header, error, warning))
        return false;
    return ParseSimScript(IsReplay(source) ? whole : source, commands, error);
}

// The line number is compared too, so a cut recording must also keep the numbering of the full
// one.
bool Same(const SimCommand& a, const SimCommand& b)
{
    return a.kind == b.kind && a.vk == b.vk && a.alt == b.alt && a.dialog == b.dialog && a.count == b.count &&
           a.text == b.text && a.line == b.line;
}

}  // namespace

TEST(ReplayFile, TheHeaderWrittenReadsBackWithTheTableAndEveryLineParses)
{
    ReplayHeader written;
    written.format = REPLAY_FORMAT;
    written.game = GLZ_VERSION;
    written.width = 800;
    written.height = 600;
    written.date = "2026-12-17T21:09:48Z";
    written.bestGiven = true;
    // The name holds the single byte EB in memory and must come back as that byte, whereas typed
    // text in the commands stays UTF-8, as the C3 A9 below shows.
    written.best[0] = ScoreEntry{"Zo\xEB", 120};  // Windows-1252
    ReplayHeader read;
    std::vector<SimCommand> commands;
    std::string error;
    ASSERT_TRUE(Read(ReplayHeaderText(written) + BODY, read, commands, error)) << error;
    EXPECT_EQ(read.width, 800);
    EXPECT_EQ(read.height, 600);
    EXPECT_EQ(read.date, written.date);
    ASSERT_TRUE(read.bestGiven);
    EXPECT_EQ(read.best[0].m_name, "Zo\xEB");
    EXPECT_EQ(read.best[0].m_score, 120);
    // One command for each line of BODY; the header lines add none.
    ASSERT_EQ(commands.size(), 28u);
    // Index 9 is "dialog tick 3": the prefix sets a flag and the kind stays TICK.
    EXPECT_TRUE(commands[9].dialog && commands[9].kind == SimCommand::TICK && commands[9].count == 3);
    // Index 8 is "down ALT+SPACE": ALT+ becomes the alt flag and 0x20 is the key code of the space
    // bar.
    EXPECT_TRUE(commands[8].alt && commands[8].vk == 0x20);
    EXPECT_EQ(commands[19].text, "\xC3\xA9");
    // The line has two blanks after "text": the first separates, the second is the text.
    EXPECT_EQ(commands[22].text, " ");  // a typed blank is kept
}

// A game killed at any moment: every cut replays the whole lines before it,
// the same commands as the whole recording's first ones.
TEST(ReplayFile, ARecordingCutAtAnyByteReadsUpToItsLastWholeLine)
{
    const std::string full = Header() + BODY;
    ReplayHeader header;
    std::vector<SimCommand> all;
    std::string error;
    ASSERT_TRUE(Read(full, header, all, error)) << error;
    // Runs from the empty text to the whole recording, both included.
    for (size_t cut = 0; cut <= full.size(); cut++) {
        std::vector<SimCommand> some;
        // Cuts within the header must succeed as well, with no commands, although a missing size
        // or format line is an error once a command follows, as the cases in
        // HostileRecordingsAreRefusedWithTheirLine show.
        ASSERT_TRUE(Read(full.substr(0, cut), header, some, error)) << "cut at " << cut << ": " << error;
        // Stops the test before the loop below could index past the end of all.
        ASSERT_LE(some.size(), all.size());
        for (size_t i = 0; i < some.size(); i++)
            ASSERT_TRUE(Same(some[i], all[i])) << "cut at " << cut << ", command " << i;
        // A line counts once its newline lies before the cut. A cut right after "down SPACE" and
        // its newline sees 12 newlines, so 2 commands; one byte earlier it is 1.
        const size_t lines = std::count(full.begin(), full.begin() + cut, '\n');
        const size_t headerLines = 10;
        EXPECT_EQ(some.size(), lines > headerLines ? lines - headerLines : 0) << "cut at " << cut;
    }
}

TEST(ReplayFile, AnotherFormatIsRefusedAnotherVersionWarned)
{
    ReplayHeader header;
    std::string error, warning;
    EXPECT_FALSE(CheckReplay("old.replay", Header("2") + BODY, header, error, warning));
    EXPECT_EQ(error, "old.replay is a replay of format 2; this version replays format 1");
    // Clears the first call's message, so that a failure of the next check prints its own.
    error.clear();
    // A differing game version still loads and is reported through warning, while a differing
    // format is refused.
    EXPECT_TRUE(CheckReplay("old.replay", Header("1", "0.9") + BODY, header, error, warning)) << error;
    EXPECT_NE(warning.find("recorded by Glimmaze 0.9"), std::string::npos) << warning;
}

// Hostile headers are refused with the line; hostile body lines are
// malformed script lines with their numbers.
TEST(ReplayFile, HostileRecordingsAreRefusedWithTheirLine)
{
    // The first line alone, so a case can leave out or spoil single header lines.
    const std::string magic = std::string(REPLAY_MAGIC) + "\n";
    const struct {
        std::string source;
        std::string error;
    } cases[] = {
        {magic + "# format x\n# size 1x1\ntick\n", "game.replay: the replay's format line is malformed: # format x"},
        {magic + "# format 1\n# size 0x5\ntick\n", "game.replay: the replay's size line is malformed: # size 0x5"},
        {magic + "# format 1\n# size 99999x5\ntick\n", "game.replay: the replay's size line is malformed: # size 99999x5"},
        {magic + "# format 1\ntick\n", "game.replay: the replay has no size line"},
        {magic + "# size 10x10\ntick\n", "game.replay: the replay has no format line"},
        {magic + "# format 1\n# size 10x10\n# best -5 x\ntick\n",
         "game.replay: the replay's best line is malformed: # best -5 x"},
        {Header() + "tick\ndialog dialog tick\n", "line 12: unknown command: dialog dialog tick"},
        {Header() + "dialog shot x.png\n", "line 11: dialog takes down, up, repeat, text, tick, quit or focus-lost: "
                                           "dialog shot x.png"},
        {Header() + "down ALT+\n", "line 11: unknown key (UP DOWN LEFT RIGHT CTRL SPACE SHIFT ESCAPE RETURN P M F11, "
                                   "BACKSPACE TAB DELETE HOME END ALT F4 F10, A-Z, 0-9, 0xNN; ALT+ before one: "
                                   "with Alt): down ALT+"},
        {Header() + "down 0x00\n", "line 11: unknown key (UP DOWN LEFT RIGHT CTRL SPACE SHIFT ESCAPE RETURN P M F11, "
                                   "BACKSPACE TAB DELETE HOME END ALT F4 F10, A-Z, 0-9, 0xNN; ALT+ before one: "
                                   "with Alt): down 0x00"},
        {Header() + "tick\ndialog text \xFF\n", "line 12: not UTF-8 text"},
        {Header() + "dialog tick 100000001\n", "line 11: tick takes a count from 0 to 100000000: dialog tick 100000001"},
    };
    for (const auto& c : cases) {
        ReplayHeader header;
        std::vector<SimCommand> commands;
        std::string error;
        EXPECT_FALSE(Read(c.source, header, commands, error)) << c.source;
        // Compares the whole message, so rewording an error or adding a key name to the list means
        // changing these cases too.
        EXPECT_EQ(error, c.error) << c.source;
    }
}
