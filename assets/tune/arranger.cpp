/*
 * Turns a written score into four parts of timed notes plus a tempo map. The melody is copied with
 * ties merged and accents added, while the harmony is worked out chord by chord: first a bass
 * note, then an accompaniment and a string voicing, found by trying the allowed pitch sets and
 * keeping the cheapest. Each choice depends on the one before it, so chords must be handled in
 * score order. Positions are in ticks, and notes reach the output through one function that keeps
 * their values in range.
 */
#include "assets/tune/arranger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace tune {

namespace {

// The values index m_out.parts, and PART_COUNT gives its size, so a new part goes before
// PART_COUNT and needs its own entry in Run.
enum PartIndex { MELODY, ACCOMPANIMENT, STRINGS, BASS, PART_COUNT };

// The range spans 20 semitones, so each of the 12 pitch classes occurs in it at least once and the
// bass search finds a note.
const int kBassLow = 36;   // C2
const int kBassHigh = 55;  // G3
const VoicingRules kAccompanimentRules = {52, 71, 3, 12, 61};
const VoicingRules kStringRules = {55, 79, 4, 19, 66, true};

bool HasPc(const std::vector<int>& pitches, int pc) {
    for (int p : pitches)
        if (p % 12 == pc) return true;
    return false;
}

int ChordPc(const Chord& c, size_t i) { return (c.root + c.intervals[i]) % 12; }

// The chord's seventh as a pitch class, or -1 for a triad.
int SeventhPc(const Chord& c) { return c.intervals.size() == 4 ? ChordPc(c, 3) : -1; }

// The bass is not compared, so two inversions of one chord count as the same harmony.
bool SameHarmony(const Chord& a, const Chord& b) {
    return a.root == b.root && a.intervals == b.intervals;
}

// Which chord tones a voicing must hold: all of a triad; the third and
// seventh of a seventh chord (all four with four voices, or the fifth left
// out). A diminished seventh, being symmetric, needs any three.
bool Complete(const Chord& c, const std::vector<int>& v) {
    const size_t n = c.intervals.size();
    // Counts different chord tones, not voices, so a doubled note adds nothing.
    size_t present = 0;
    for (size_t i = 0; i < n; ++i) present += HasPc(v, ChordPc(c, i));
    if (n == 3) return present == 3;
    const bool symmetric = c.intervals[1] == 3 && c.intervals[2] == 6 && c.intervals[3] == 9;
    // Three voices need three different tones, four voices need all four.
    if (symmetric) return present >= std::min<size_t>(v.size(), 4);
    if (!HasPc(v, ChordPc(c, 1)) || !HasPc(v, ChordPc(c, 3))) return false;
    return v.size() < 4 || HasPc(v, ChordPc(c, 0));
}

bool IsPerfect(int interval) {
    // Octaves are folded away, so a twelfth (19) counts as a fifth and two octaves (24) as an
    // octave.
    const int m = std::abs(interval) % 12;
    return m == 0 || m == 7;
}

// Counts parallel fifths and octaves between any two voices, the bass included.
int Parallels(const std::vector<int>& prev, int prevBass, const std::vector<int>& next, int bass) {
    // Puts the bass in front as voice 0. Both voicings must have the same number of notes, since
    // one index serves both.
    std::vector<int> a = prev, b = next;
    a.insert(a.begin(), prevBass);
    b.insert(b.begin(), bass);
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size(); ++j) {
            const int before = a[j] - a[i], after = b[j] - b[i];
            const bool moved = a[i] != b[i] && a[j] != b[j];
            const bool sameWay = (b[i] - a[i] > 0) == (b[j] - a[j] > 0);
            // Moving from 48 and 55 to 50 and 57 counts: both voices rise and the interval stays
            // 7. A fifth that becomes an octave does not count, nor does a pair in which one voice
            // stays put.
            if (moved && sameWay && IsPerfect(before) && IsPerfect(after) &&
                std::abs(before) % 12 == std::abs(after) % 12)
                ++count;
        }
    return count;
}

// Lower is better. The weights set the priorities: a parallel costs 40, as much as 40 semitones of
// movement, a doubled third or seventh 8, and a badly led seventh 6. The distance from the centre
// costs only 0.3 per semitone, so it mostly decides between otherwise similar voicings.
double VoicingCost(const Chord& chord, const std::vector<int>& v, const std::vector<int>& prev,
                   const Chord* prevChord, int prevBass, int bass, const VoicingRules& r) {
    double mean = 0.0;
    for (int p : v) mean += p;
    mean /= v.size();
    double cost = 0.3 * std::fabs(mean - r.center);
    // A doubled third of a major chord sounds heavy; so does a doubled seventh.
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (v[i] % 12 == v[j] % 12) {
                const int pc = v[i] % 12;
                cost += (pc == ChordPc(chord, 1) || pc == SeventhPc(chord)) ? 8.0 : 1.0;
                if (v[i] == v[j]) cost += 2.0;  // a unison thins the chord
            }
    // Without an earlier voicing of the same size there is no movement to judge, and the loops
    // below could not pair the voices by index.
    if (prev.size() != v.size() || !prevChord) return cost;
    for (size_t i = 0; i < v.size(); ++i) cost += std::abs(v[i] - prev[i]);
    cost += 40.0 * Parallels(prev, prevBass, v, bass);
    const int seventh = SeventhPc(*prevChord);
    if (seventh >= 0 && !SameHarmony(*prevChord, chord))
        for (size_t i = 0; i < v.size(); ++i)
            if (prev[i] % 12 == seventh) {
                // Positive means down. The old chord's seventh may stay or fall by one or two
                // semitones; a leap or a rise is charged. A repeated harmony is exempt, as nothing
                // has to resolve yet.
                const int step = prev[i] - v[i];
                if (step != 1 && step != 2 && step != 0) cost += 6.0;
            }
    return cost;
}

}  // namespace

// Tries the combinations of chord tones in range and returns the cheapest in rising order, or an
// empty vector if none meets the rules. rules.voices must be at least 1.
std::vector<int> ChooseVoicing(const Chord& chord, const std::vector<int>& previous,
                               const Chord* previousChord, int previousBass, int bass,
                               const VoicingRules& rules) {
    // Filled from low to high, which keeps each pick sorted; the span and unison tests below rely
    // on that.
    std::vector<int> candidates;
    for (int p = rules.low; p <= rules.high; ++p)
        for (size_t i = 0; i < chord.intervals.size(); ++i)
            if (p % 12 == ChordPc(chord, i)) candidates.push_back(p);
    std::vector<int> best, pick;
    double bestCost = 1e18;
    std::function<void(size_t)> walk = [&](size_t from) {
        if (static_cast<int>(pick.size()) == rules.voices) {
            if (pick.back() - pick.front() > rules.maxSpan || !Complete(chord, pick)) return;
            int unisons = 0;
            // Equal neighbours reveal unisons because the pick is sorted. One doubled pitch
            // passes, but three voices on one pitch make two matches and are refused.
            for (size_t k = 1; k < pick.size(); ++k) unisons += pick[k] == pick[k - 1];
            if (unisons > 1) return;
            const double c = VoicingCost(chord, pick, previous, previousChord, previousBass, bass, rules);
            // The strict comparison keeps the first of equally cheap voicings, so the result is
            // repeatable.
            if (c < bestCost) { bestCost = c; best = pick; }
            return;
        }
        for (size_t i = from; i < candidates.size(); ++i) {
            pick.push_back(candidates[i]);
            // Passing i lets the next voice take the same pitch again; i + 1 forces it higher.
            walk(rules.allowUnison ? i : i + 1);
            pick.pop_back();
        }
    };
    walk(0);
    return best;
}

namespace {

// The lowest written melody note that sounds during the span; 127 if none.
int LowestMelody(const Bar& bar, const ChordSpan& span) {
    int lowest = 127;
    for (const MelodyNote& n : bar.melody)
        if (n.pitch >= 0 && n.start < span.start + span.length && n.start + n.length > span.start)
            lowest = std::min(lowest, n.pitch);
    return lowest;
}

// Builds one arrangement. It keeps a reference to the score, which must outlive it, and the
// held-string fields carry ties from one chord span to the next.
class Arranger {
public:
    explicit Arranger(const Score& score) : m_score(score) {}
    Arrangement Run();

private:
    int BarTicks() const { return m_score.beatsPerBar * TICKS_PER_QUARTER; }
    double LevelAt(size_t bar, int tickInBar) const;
    void AddNote(PartIndex part, int tick, int length, int pitch, double velocity);
    void PlayMelody();
    void PlayHarmony();
    void PlayAccompaniment(const Bar& bar, size_t index, const ChordSpan& span, int at,
                           const std::vector<int>& v);
    void PlayBass(const Bar& bar, size_t index, const ChordSpan& span, int at, int pitch);
    void PlayStrings(const Bar& bar, size_t index, const ChordSpan& span, int at,
                     const std::vector<int>& v);
    void BuildTempoMap();

    const Score& m_score;
    Arrangement m_out;
    // Indices stay valid when the note vector grows and moves its storage; pointers would not.
    std::vector<size_t> m_heldStrings;  // indices into the strings' notes still sounding
    int m_heldUntil = -1;               // tick where the held string notes end
};

double Arranger::LevelAt(size_t bar, int tickInBar) const {
    const Bar& b = m_score.bars[bar];
    // A ramp needs a next bar to aim for, so the last bar keeps its level. From 60 towards 80, the
    // middle of the bar gives 70.
    if (!b.ramp || bar + 1 >= m_score.bars.size()) return b.level;
    const double k = static_cast<double>(tickInBar) / BarTicks();
    return b.level + (m_score.bars[bar + 1].level - b.level) * k;
}

void Arranger::AddNote(PartIndex part, int tick, int length, int pitch, double velocity) {
    Note n;
    n.tick = tick;
    // Callers subtract gaps from short notes, so the length is held to at least 1. Velocity is
    // held to at least 1 because a MIDI note-on with velocity 0 means note off.
    n.length = std::max(1, length);
    n.pitch = std::clamp(pitch, 0, 127);
    n.velocity = std::clamp(static_cast<int>(std::lround(velocity)), 1, 127);
    m_out.parts[part].notes.push_back(n);
}

// Written notes, ties merged; a light accent on strong beats, a little more
// weight on high notes, and a short breath between notes.
void Arranger::PlayMelody() {
    struct Held { int tick, length, pitch; double velocity; };
    // Collected first and emitted afterwards, because a tie in a later bar can still lengthen a
    // note.
    std::vector<Held> line;
    for (size_t b = 0; b < m_score.bars.size(); ++b) {
        const int barStart = static_cast<int>(b) * BarTicks();
        for (const MelodyNote& n : m_score.bars[b].melody) {
            // Joins only when the tied note begins exactly where the last one ends. The pitch is
            // not compared, and the first note's velocity stands.
            if (n.tie && !line.empty() && line.back().tick + line.back().length == barStart + n.start) {
                line.back().length += n.length;
                continue;
            }
            // Skips rests, and also ties that have no adjoining note to extend.
            if (n.pitch < 0 || n.tie) continue;
            double accent = -4.0;
            if (n.start % BarTicks() == 0) accent = 8.0;
            else if (n.start % (2 * TICKS_PER_QUARTER) == 0) accent = 4.0;
            else if (n.start % TICKS_PER_QUARTER == 0) accent = 0.0;
            // Level 80 on the first beat at pitch 78 gives 80 + 8 + 2 = 90.
            const double velocity = LevelAt(b, n.start) + accent + 0.5 * (n.pitch - 74);
            line.push_back({barStart + n.start, n.length, n.pitch, velocity});
        }
    }
    for (const Held& h : line) {
        // An eighth of the note, held between 20 and 60 ticks: 240 ticks lose 30, and 480 or more
        // lose 60.
        const int breath = std::min(60, std::max(20, h.length / 8));
        AddNote(MELODY, h.tick, h.length - breath, h.pitch, h.velocity);
    }
}

void Arranger::PlayAccompaniment(const Bar& bar, size_t index, const ChordSpan& span, int at,
                                 const std::vector<int>& v) {
    const int eighth = TICKS_PER_QUARTER / 2;
    switch (bar.texture) {
    case Texture::Alberti: {
        static const int kOrder[4] = {0, 2, 1, 2};  // low, high, middle, high
        for (int t = 0; t < span.length; t += eighth) {
            // Counted from the start of the bar, not of the chord, so the figure keeps its place
            // when the harmony changes in mid-bar: a chord entering on the second beat begins at k
            // = 2, with the middle note.
            const int k = (span.start + t) / eighth;
            const double vel = 0.6 * LevelAt(index, span.start + t) + (k % 4 == 0 ? 6.0 : 0.0);
            // The pattern reads v up to index 2, so it needs a voicing of at least three notes.
            AddNote(ACCOMPANIMENT, at + t, eighth - 20, v[kOrder[k % 4]], vel);
        }
        break;
    }
    case Texture::Drum:
        for (int t = 0; t < span.length; t += eighth) {
            const bool onBeat = (span.start + t) % TICKS_PER_QUARTER == 0;
            const double vel = 0.52 * LevelAt(index, span.start + t) + (onBeat ? 6.0 : 0.0);
            for (int p : v) AddNote(ACCOMPANIMENT, at + t, eighth - 90, p, vel);
        }
        break;
    case Texture::Block:
        for (int t = 0; t < span.length; t += TICKS_PER_QUARTER)
            for (int p : v)
                AddNote(ACCOMPANIMENT, at + t, TICKS_PER_QUARTER - 180, p,
                        0.55 * LevelAt(index, span.start + t));
        break;
    case Texture::Sustain:
        for (int p : v) AddNote(ACCOMPANIMENT, at, span.length - 30, p, 0.55 * LevelAt(index, span.start));
        break;
    case Texture::None:
        break;
    }
}

void Arranger::PlayBass(const Bar& bar, size_t index, const ChordSpan& span, int at, int pitch) {
    const int half = 2 * TICKS_PER_QUARTER;
    const bool quarters = bar.texture == Texture::Drum || bar.texture == Texture::Block;
    const int step = quarters ? TICKS_PER_QUARTER : half;
    for (int t = 0; t < span.length; t += step) {
        // Cuts the last step to what remains of the chord, so a half-note step does not run into
        // the next one.
        const int length = std::min(step, span.length - t);
        const bool strong = (span.start + t) % half == 0;
        const double vel = 0.78 * LevelAt(index, span.start + t) + (strong ? 6.0 : -2.0);
        // Outside Sustain a note sounds for at most four fifths of a quarter, even when the step
        // is a half. Multiplying before dividing keeps the integer precision.
        const int sounding = bar.texture == Texture::Sustain ? length - 40 : std::min(length, TICKS_PER_QUARTER) * 4 / 5;
        AddNote(BASS, at + t, sounding, pitch, vel);
    }
}

// Held chords; tones common to the next chord are tied over, not struck again.
void Arranger::PlayStrings(const Bar& bar, size_t index, const ChordSpan& span, int at,
                           const std::vector<int>& v) {
    std::vector<Note>& notes = m_out.parts[STRINGS].notes;
    std::vector<size_t> stillHeld;
    // Tying needs the pad on and the held notes to end exactly here; after a rest the chord is
    // struck afresh.
    const bool continuing = bar.pad && m_heldUntil == at;
    for (size_t i : m_heldStrings) {
        if (continuing && std::find(v.begin(), v.end(), notes[i].pitch) != v.end()) {
            // Going from 60 64 67 72 to 60 65 69 72 lengthens 60 and 72, ends 64 and 67 early, and
            // strikes only 65 and 69.
            notes[i].length += span.length;
            stillHeld.push_back(i);
        } else {
            notes[i].length = std::max(1, notes[i].length - 30);  // release before the next chord
        }
    }
    if (bar.pad) {
        std::vector<int> pitches = v;
        // unique removes only neighbouring repeats, which is enough because voicings come sorted.
        // A unison is thus struck once.
        pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
        for (int p : pitches) {
            bool tied = false;
            for (size_t i : stillHeld) tied = tied || notes[i].pitch == p;
            if (tied) continue;
            AddNote(STRINGS, at, span.length, p, 0.45 * LevelAt(index, span.start) + 10.0);
            stillHeld.push_back(notes.size() - 1);
        }
        m_heldUntil = at + span.length;
    } else {
        m_heldUntil = -1;
    }
    m_heldStrings = bar.pad ? stillHeld : std::vector<size_t>();
}

void Arranger::PlayHarmony() {
    std::vector<int> accPrev, strPrev;
    const Chord* prevChord = nullptr;
    int bass = -1, prevBass = -1;
    for (size_t b = 0; b < m_score.bars.size(); ++b) {
        const Bar& bar = m_score.bars[b];
        const int barStart = static_cast<int>(b) * BarTicks();
        for (const ChordSpan& span : bar.chords) {
            const int at = barStart + span.start;
            if (span.chord.rest) {
                // A copy with the pad off makes PlayStrings release what is held and start
                // nothing. The previous chord, voicings and bass stay as they were, so voice
                // leading resumes after the rest.
                Bar silent = bar;
                silent.pad = false;
                PlayStrings(silent, b, span, at, {});
                continue;
            }
            // The bass moves to the nearest note of its pitch class in range.
            int best = -1;
            // From 43 to pitch class 0 the choices are 36, 7 away, and 48, 5 away, so 48 wins. A
            // tie keeps the lower note, and the first chord measures from 45.
            for (int p = kBassLow; p <= kBassHigh; ++p)
                if (p % 12 == span.chord.bass &&
                    (best < 0 || std::abs(p - (bass < 0 ? 45 : bass)) < std::abs(best - (bass < 0 ? 45 : bass))))
                    best = p;
            // Must run before bass is overwritten. The first chord takes its own bass as the
            // previous one, so that voice shows no movement.
            prevBass = bass < 0 ? best : bass;
            bass = best;
            accPrev = ChooseVoicing(span.chord, accPrev, prevChord, prevBass, bass, kAccompanimentRules);
            VoicingRules strings = kStringRules;  // the strings stay under the tune
            // One semitone below the lowest melody note, but at least 69, to leave room for four
            // voices. A lowest note of 74 gives 73, 67 gives 69, and no melody leaves the usual
            // 79.
            strings.high = std::max(strings.low + 14, std::min(strings.high, LowestMelody(bar, span) - 1));
            strPrev = ChooseVoicing(span.chord, strPrev, prevChord, prevBass, bass, strings);
            // Updated only after both voicings, since both compare with the chord before. It
            // points into the score, which does not change meanwhile.
            prevChord = &span.chord;
            PlayAccompaniment(bar, b, span, at, accPrev);
            PlayStrings(bar, b, span, at, strPrev);
            PlayBass(bar, b, span, at, bass);
        }
    }
    // A last call with the pad off gives the final held strings their early release. With the pad
    // off the bar index goes unread.
    Bar closing;
    closing.pad = false;
    PlayStrings(closing, m_score.bars.size() - 1, ChordSpan(), m_out.endTick, {});
}

// Steady tempo, with a gentle slowing beat by beat through a "rit" bar.
void Arranger::BuildTempoMap() {
    // Microseconds per quarter note: 120 beats a minute give 500000.
    const double base = 60000000.0 / m_score.tempoBpm;
    static const double kSlowing[] = {1.0, 0.95, 0.89, 0.82};
    m_out.tempo.push_back({0, static_cast<int>(std::lround(base))});
    for (size_t b = 0; b < m_score.bars.size(); ++b) {
        if (!m_score.bars[b].ritardando) continue;
        const int start = static_cast<int>(b) * BarTicks();
        for (int beat = 1; beat < m_score.beatsPerBar; ++beat) {
            // The first beat keeps full tempo, and beats past the fourth stay at 0.82. At 500000
            // the second beat becomes 526316 and the fourth 609756.
            const double f = kSlowing[std::min(beat, 3)];
            m_out.tempo.push_back({start + beat * TICKS_PER_QUARTER, static_cast<int>(std::lround(base / f))});
        }
        // Restores the tempo at the next bar line; a slowing in the last bar simply lasts to the
        // end.
        if (b + 1 < m_score.bars.size())
            m_out.tempo.push_back({start + BarTicks(), static_cast<int>(std::lround(base))});
    }
}

Arrangement Arranger::Run() {
    // Parts must be set up before any notes are added, because these assignments replace the whole
    // part, its note list included. endTick must also be known before PlayHarmony, which reads it
    // for the closing release.
    m_out.parts.resize(PART_COUNT);
    m_out.parts[MELODY] = {"Melody", 0, 0, 110, 72, {}};
    m_out.parts[ACCOMPANIMENT] = {"Accompaniment", 1, 0, 92, 56, {}};
    m_out.parts[STRINGS] = {"Strings", 2, 48, 70, 44, {}};
    m_out.parts[BASS] = {"Bass", 3, 32, 100, 64, {}};
    m_out.endTick = static_cast<int>(m_score.bars.size()) * BarTicks();
    PlayMelody();
    PlayHarmony();
    BuildTempoMap();
    return m_out;
}

}  // namespace

Arrangement Arrange(const Score& score) { return Arranger(score).Run(); }

}  // namespace tune
