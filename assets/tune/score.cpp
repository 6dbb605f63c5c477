/*
 * Turns score text into bars of timed chords and melody notes, and stops at the first line it
 * can't read. The parser takes one line at a time, drops its comment, splits it into words and
 * dispatches on the first word. Bars go straight into the score or, between "define" and "end",
 * into a named section that "play" later copies into the score, transposed if asked. Dynamics,
 * texture and pad live in a state that carries over from bar to bar, so line order matters.
 * "beats" must also come before the bars it governs, because each bar is measured against the
 * value then in force.
 */
#include "assets/tune/score.h"

#include <cctype>
#include <map>
#include <sstream>

namespace tune {

namespace {

// Settings that hold until another word changes them. Each bar takes a copy, so a later change
// leaves earlier bars as they were. The starting level of 74 equals "mf".
struct ParseState {
    int level = 74;
    Texture texture = Texture::Alberti;
    bool pad = false;
};

// Splits on any whitespace, so runs of spaces count as one and a carriage return left at a line's
// end disappears.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads a note letter with an optional '#' or 'b' at text[pos]; -1 if none.
int ReadPitchClass(const std::string& text, size_t& pos) {
    static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (pos >= text.size()) return -1;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
    if (c < 'a' || c > 'g') return -1;
    int pc = kLetter[c - 'a'];
    ++pos;
    if (pos < text.size() && text[pos] == '#') { ++pc; ++pos; }
    else if (pos < text.size() && text[pos] == 'b') { --pc; ++pos; }
    // Adding 12 first keeps a flattened C in range: "cb" gives -1, which becomes 11. "b#" gives 12
    // and wraps to 0. The octave is lost here, so ParseMelodyNote has to put it back.
    return (pc + 12) % 12;
}

// Splits the symbol into root, quality and optional bass: "F#m7/C#" gives root 6, quality "m7" and
// bass 1. The quality must match a table entry exactly, and the bass defaults to the root when
// there is no slash.
bool ParseChord(const std::string& text, Chord& chord) {
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}},   {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},  {"m7b5", {0, 3, 6, 10}},   {"sus4", {0, 5, 7}},
    };
    chord = Chord();
    chord.name = text;
    if (text == "r") {
        chord.rest = true;
        return true;
    }
    size_t pos = 0;
    chord.root = ReadPitchClass(text, pos);
    if (chord.root < 0) return false;
    const size_t slash = text.find('/', pos);
    const std::string quality = text.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    const auto q = kQualities.find(quality);
    if (q == kQualities.end()) return false;
    chord.intervals = q->second;
    chord.bass = chord.root;
    if (slash != std::string::npos) {
        size_t bpos = slash + 1;
        chord.bass = ReadPitchClass(text, bpos);
        // Nothing may follow the bass note, so "A/C#m" is refused.
        if (chord.bass < 0 || bpos != text.size()) return false;
    }
    return true;
}

// "4" quarter, "8." dotted eighth, ...: ticks, or -1.
int ParseDuration(const std::string& text) {
    size_t dots = 0;
    std::string digits = text;
    while (!digits.empty() && digits.back() == '.') { digits.pop_back(); ++dots; }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int denom = std::stoi(digits);
    if (denom != 1 && denom != 2 && denom != 4 && denom != 8 && denom != 16) return -1;
    int ticks = TICKS_PER_QUARTER * 4 / denom;
    int add = ticks;
    // Each dot adds half of what the previous one added: "8." is 240 + 120 = 360 ticks, and "4.."
    // is 480 + 240 + 120 = 840.
    for (size_t i = 0; i < dots; ++i) { add /= 2; ticks += add; }
    return ticks;
}

// "c#5:8." or "r:4" or "~:4".
bool ParseMelodyNote(const std::string& text, MelodyNote& note) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string head = text.substr(0, colon);
    note = MelodyNote();
    note.length = ParseDuration(text.substr(colon + 1));
    if (note.length <= 0) return false;
    if (head == "r") return true;
    if (head == "~") { note.tie = true; return true; }
    size_t pos = 0;
    const int pc = ReadPitchClass(head, pos);
    // Exactly one octave digit must follow the letter and its accidental, so "c#5" passes while
    // "c" and "c10" fail.
    if (pc < 0 || pos + 1 != head.size() || !std::isdigit(static_cast<unsigned char>(head[pos])))
        return false;
    // The octave belongs to the letter: b#4 is C5, cb4 is B3.
    size_t letterEnd = 0;
    // Reads the bare letter again without its accidental. Comparing it with the altered pitch
    // class shows whether the accidental crossed the boundary between B and C.
    const int letterPc = ReadPitchClass(head.substr(0, 1), letterEnd);
    int octave = head[pos] - '0';
    if (letterPc == 11 && pc == 0) ++octave;
    if (letterPc == 0 && pc == 11) --octave;
    // "c#5" gives 12 * 6 + 1 = 73, and "b#4", raised to octave 5, gives 72.
    note.pitch = 12 * (octave + 1) + pc;
    return note.pitch >= 0 && note.pitch <= 127;
}

// Most words change the lasting state, but "cresc", "dim" and "rit" mark only the bar they stand
// in. Here "dim" is a dynamic; as a chord quality it is handled in ParseChord.
bool ApplyWord(const std::string& w, Bar& bar, ParseState& st) {
    static const std::map<std::string, int> kLevels = {
        {"pp", 36}, {"p", 50}, {"mp", 62}, {"mf", 74}, {"f", 88}, {"ff", 100}};
    static const std::map<std::string, Texture> kTextures = {
        {"alberti", Texture::Alberti}, {"drum", Texture::Drum}, {"block", Texture::Block},
        {"sustain", Texture::Sustain}, {"tacet", Texture::None}};
    if (auto l = kLevels.find(w); l != kLevels.end()) st.level = l->second;
    else if (auto t = kTextures.find(w); t != kTextures.end()) st.texture = t->second;
    else if (w == "pad") st.pad = true;
    else if (w == "nopad") st.pad = false;
    else if (w == "cresc" || w == "dim") bar.ramp = true;
    else if (w == "rit") bar.ritardando = true;
    else return false;
    return true;
}

// The remainder of a negative number is negative in C++, hence the second step: 2 moved by -5
// gives -3, then 9.
int Transposed(int pc, int by) { return ((pc + by) % 12 + 12) % 12; }

// Works on its own copy, so a stored section keeps its written pitches and can be played again at
// another interval. Rests keep their -1, and chord names stay as written.
Bar Transpose(Bar bar, int by) {
    for (ChordSpan& c : bar.chords) {
        c.chord.root = Transposed(c.chord.root, by);
        c.chord.bass = Transposed(c.chord.bass, by);
    }
    for (MelodyNote& n : bar.melody)
        if (n.pitch >= 0) n.pitch += by;
    return bar;
}

class Parser {
public:
    Parser(Score& score, std::string& error) : m_score(score), m_error(error) {}
    bool Run(const std::string& text);

private:
    // Always returns false, so a caller can report the error and leave in one statement.
    bool Fail(const std::string& what) {
        m_error = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }
    bool ParseBar(const std::string& rest, Bar& bar);
    bool HandleLine(const std::vector<std::string>& w, const std::string& raw);

    Score& m_score;
    std::string& m_error;
    int m_line = 0;
    ParseState m_state;
    // Bars as written, before transposition, by section name.
    std::map<std::string, std::vector<Bar>> m_sections;
    std::string m_defining;  // name of the section being defined, or empty
};

// Fills the bar from the text after "bar". Chords and melody are laid end to end, each starting
// where the one before it stopped, and each row must add up to exactly one bar: 4 beats make 1920
// ticks.
bool Parser::ParseBar(const std::string& rest, Bar& bar) {
    const size_t p1 = rest.find('|');
    // A missing first bar line passes its npos on, so the single test below catches either one
    // missing.
    const size_t p2 = p1 == std::string::npos ? p1 : rest.find('|', p1 + 1);
    if (p2 == std::string::npos) return Fail("a bar needs 'chords | melody | words'");
    const int barTicks = m_score.beatsPerBar * TICKS_PER_QUARTER;
    bar.line = m_line;
    int at = 0;
    for (const std::string& w : Words(rest.substr(0, p1))) {
        const size_t colon = w.rfind(':');
        ChordSpan span;
        if (colon == std::string::npos || !ParseChord(w.substr(0, colon), span.chord))
            return Fail("bad chord '" + w + "'");
        const std::string beats = w.substr(colon + 1);
        if (beats.empty() || beats.find_first_not_of("0123456789") != std::string::npos)
            return Fail("bad chord length '" + w + "'");
        span.start = at;
        span.length = std::stoi(beats) * TICKS_PER_QUARTER;
        at += span.length;
        bar.chords.push_back(span);
    }
    if (at != barTicks) return Fail("chords do not fill the bar");
    at = 0;
    for (const std::string& w : Words(rest.substr(p1 + 1, p2 - p1 - 1))) {
        MelodyNote note;
        if (!ParseMelodyNote(w, note)) return Fail("bad note '" + w + "'");
        note.start = at;
        at += note.length;
        bar.melody.push_back(note);
    }
    if (at != barTicks) return Fail("melody does not fill the bar");
    for (const std::string& w : Words(rest.substr(p2 + 1)))
        if (!ApplyWord(w, bar, m_state)) return Fail("unknown word '" + w + "'");
    // The settings are copied after all the words are read, so they apply to the whole bar, and of
    // two words of one kind the last wins.
    bar.level = m_state.level;
    bar.texture = m_state.texture;
    bar.pad = m_state.pad;
    return true;
}

// Expects at least one word; Run skips blank lines. Commands that don't fit the current context,
// such as "play" inside a definition or "end" outside one, fall through to the final error.
bool Parser::HandleLine(const std::vector<std::string>& w, const std::string& raw) {
    const std::string& cmd = w[0];
    if (cmd == "bar") {
        Bar bar;
        if (!ParseBar(raw.substr(raw.find("bar") + 3), bar)) return false;
        (m_defining.empty() ? m_score.bars : m_sections[m_defining]).push_back(bar);
        return true;
    }
    if (cmd == "define" && w.size() == 2 && m_defining.empty()) {
        m_defining = w[1];
        // Defining a name again replaces its bars. Those already played remain, since the score
        // holds copies.
        m_sections[m_defining].clear();
        return true;
    }
    if (cmd == "end" && w.size() == 1 && !m_defining.empty()) {
        m_defining.clear();
        return true;
    }
    if (cmd == "play" && (w.size() == 2 || w.size() == 3) && m_defining.empty()) {
        const auto s = m_sections.find(w[1]);
        if (s == m_sections.end()) return Fail("unknown section '" + w[1] + "'");
        const int by = w.size() == 3 ? std::stoi(w[2]) : 0;
        // The copies keep the line number of the definition, not of the "play" line.
        for (const Bar& b : s->second) m_score.bars.push_back(Transpose(b, by));
        // The bars after a section carry on with the section's last settings.
        if (!s->second.empty()) {
            const Bar& last = s->second.back();
            m_state.level = last.level;
            m_state.texture = last.texture;
            m_state.pad = last.pad;
        }
        return true;
    }
    if (w.size() == 2 && (cmd == "tempo" || cmd == "beats" || cmd == "sharps")) {
        const int v = std::stoi(w[1]);
        (cmd == "tempo" ? m_score.tempoBpm : cmd == "beats" ? m_score.beatsPerBar : m_score.keySharps) = v;
        return true;
    }
    return Fail("cannot read '" + raw + "'");
}

bool Parser::Run(const std::string& text) {
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        ++m_line;
        const size_t hash = raw.find('#');
        // '#' starts a comment only at the line's start or after a space.
        if (hash != std::string::npos && (hash == 0 || raw[hash - 1] == ' ' || raw[hash - 1] == '\t'))
            raw = raw.substr(0, hash);
        const std::vector<std::string> w = Words(raw);
        if (w.empty()) continue;
        if (!HandleLine(w, raw)) return false;
    }
    // An unclosed section is reported against the last line read, as its end is only known to be
    // missing once the text runs out.
    if (!m_defining.empty()) return Fail("section '" + m_defining + "' has no end");
    if (m_score.bars.empty()) return Fail("no bars");
    return true;
}

}  // namespace

// Clears the score first, so nothing from an earlier parse remains. After a failure it still holds
// the bars read before the bad line; error is written only on failure.
bool ParseScore(const std::string& text, Score& score, std::string& error) {
    score = Score();
    return Parser(score, error).Run(text);
}

}  // namespace tune
