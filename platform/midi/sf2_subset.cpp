#include "platform/midi/sf2_subset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>
#ifndef _WIN32
#include <sys/types.h>
#endif

namespace platform {
namespace midi {

std::vector<PlayedNote> NotesPlayed(const MidiSong& song) {
    constexpr int DRUM_CHANNEL = 9;
    uint8_t programs[16] = {};
    std::vector<PlayedNote> notes;
    for (const MidiEvent& e : song.events) {
        const int kind = e.status & 0xF0, channel = e.status & 0x0F;
        if (kind == 0xC0)
            programs[channel] = e.data1 & 0x7F;
        else if (kind == 0x90 && e.data2 != 0)
            notes.push_back({channel == DRUM_CHANNEL, programs[channel], uint8_t(e.data1 & 0x7F),
                             uint8_t(e.data2 & 0x7F)});
    }
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

namespace {

constexpr uint64_t MAX_PDTA_BYTES = 64u << 20;
constexpr uint64_t PADDING_POINTS = 46;  // zero points after each sample's data
constexpr uint16_t GEN_INSTRUMENT = 41;
constexpr uint16_t GEN_KEY_RANGE = 43;
constexpr uint16_t GEN_VEL_RANGE = 44;
constexpr uint16_t GEN_SAMPLE_ID = 53;
constexpr uint16_t SAMPLE_COMPRESSED = 0x10;
constexpr uint16_t SAMPLE_ROM = 0x8000;
constexpr uint16_t DRUM_BANK = 128;

// Field offsets in the records.
constexpr size_t PHDR_PRESET = 20, PHDR_BANK = 22, PHDR_BAG = 24;
constexpr size_t INST_BAG = 20;
constexpr size_t BAG_GEN = 0, BAG_MOD = 2;
constexpr size_t GEN_OPER = 0, GEN_AMOUNT = 2;
constexpr size_t SHDR_START = 20, SHDR_END = 24, SHDR_LOOP_START = 28, SHDR_LOOP_END = 32;
constexpr size_t SHDR_LINK = 42, SHDR_TYPE = 44;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16; }
void Set16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Set32(uint8_t* p, uint32_t v) {
    Set16(p, uint16_t(v));
    Set16(p + 2, uint16_t(v >> 16));
}
void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    Set32(b, v);
    out.insert(out.end(), b, b + 4);
}

// ---- The file ------------------------------------------------------------

bool SeekTo(std::FILE* f, uint64_t offset) {
#ifdef _WIN32
    return offset <= uint64_t(INT64_MAX) && _fseeki64(f, (__int64)offset, SEEK_SET) == 0;
#else
    return offset <= uint64_t(std::numeric_limits<off_t>::max()) && fseeko(f, off_t(offset), SEEK_SET) == 0;
#endif
}

// The file's size in bytes, or false when it cannot be told.
bool FileSize(std::FILE* f, uint64_t* size) {
#ifdef _WIN32
    if (_fseeki64(f, 0, SEEK_END) != 0) return false;
    const __int64 end = _ftelli64(f);
#else
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    const off_t end = ftello(f);
#endif
    if (end < 0) return false;
    *size = uint64_t(end);
    return true;
}

bool ReadAt(std::FILE* f, uint64_t offset, void* out, size_t n) {
    return SeekTo(f, offset) && std::fread(out, 1, n, f) == n;
}

// A chunk: its four-character id, where its data starts and its size.
struct Chunk {
    char id[4];
    uint64_t data;
    uint32_t size;
    bool Is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
    // Where the next chunk starts: after the data and its pad byte, at most end.
    uint64_t Next(uint64_t end) const { return std::min<uint64_t>(end, data + size + (size & 1)); }
};

// The chunk header at offset at, whose data must end by end.
bool ReadChunk(std::FILE* f, uint64_t at, uint64_t end, Chunk* chunk) {
    uint8_t h[8];
    if (at > end || end - at < 8 || !ReadAt(f, at, h, 8)) return false;
    std::memcpy(chunk->id, h, 4);
    chunk->size = Get32(h + 4);
    chunk->data = at + 8;
    return chunk->size <= end - chunk->data;
}

// The LIST chunk at offset at, of list type type.
bool ReadList(std::FILE* f, uint64_t at, uint64_t end, const char* type, Chunk* list) {
    char t[4];
    return ReadChunk(f, at, end, list) && list->Is("LIST") && list->size >= 4 && ReadAt(f, list->data, t, 4) &&
           std::memcmp(t, type, 4) == 0;
}

// One table of the 'pdta' list: count records of size bytes, the last its
// terminal record (count >= 1).
struct Table {
    const uint8_t* data = nullptr;
    size_t count = 0;
    size_t size = 0;
    const uint8_t* operator[](size_t i) const { return data + i * size; }
    size_t Items() const { return count - 1; }  // without the terminal record
};

enum TableId { PHDR, PBAG, PMOD, PGEN, INST, IBAG, IMOD, IGEN, SHDR, TABLE_COUNT };
struct TableKind {
    char id[5];
    size_t recordSize;
};
const TableKind TABLE_KINDS[TABLE_COUNT] = {
    {"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
    {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46},
};

// What Build reads of the original file.
struct Font {
    uint64_t infoAt = 0;     // the LIST 'INFO' chunk, header included
    uint64_t infoBytes = 0;  // its header, data and pad byte
    uint64_t pointsAt = 0;   // the 'smpl' chunk's data
    uint64_t points = 0;     // 16-bit sample points in it
    std::vector<uint8_t> pdta;  // the 'pdta' list's subchunks
    Table tables[TABLE_COUNT];
};

// The nine subchunks of pdta, in order, each a whole number of records.
bool SplitTables(Font* font) {
    const uint8_t* p = font->pdta.data();
    size_t left = font->pdta.size();
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const TableKind& kind = TABLE_KINDS[t];
        if (left < 8 || std::memcmp(p, kind.id, 4) != 0) return false;
        const uint32_t size = Get32(p + 4);
        p += 8;
        left -= 8;
        if (size > left || size == 0 || size % kind.recordSize != 0) return false;
        font->tables[t] = {p, size / kind.recordSize, kind.recordSize};
        p += size;
        left -= size;
    }
    return left == 0;
}

// The 'sdta' list: one 'smpl' chunk of 16-bit points and nothing else (an
// 'sm24' chunk of 24-bit samples' low bytes is refused).
bool ReadSampleList(std::FILE* f, const Chunk& sdta, Font* font) {
    const uint64_t end = sdta.data + sdta.size;
    bool found = false;
    for (uint64_t at = sdta.data + 4; at < end;) {
        Chunk c;
        if (!ReadChunk(f, at, end, &c) || !c.Is("smpl") || found || c.size % 2 != 0) return false;
        found = true;
        font->pointsAt = c.data;
        font->points = c.size / 2;
        at = c.Next(end);
    }
    return found;
}

bool ReadPresetList(std::FILE* f, const Chunk& pdta, Font* font) {
    const uint64_t bytes = pdta.size - 4;
    if (bytes > MAX_PDTA_BYTES) return false;
    font->pdta.resize(size_t(bytes));
    return ReadAt(f, pdta.data + 4, font->pdta.data(), size_t(bytes)) && SplitTables(font);
}

// RIFF 'sfbk' holding exactly LIST 'INFO', LIST 'sdta' and LIST 'pdta', in order.
bool ReadFont(std::FILE* f, Font* font) {
    uint64_t fileSize;
    Chunk riff, info, sdta, pdta;
    char form[4];
    if (!FileSize(f, &fileSize) || !ReadChunk(f, 0, fileSize, &riff) || !riff.Is("RIFF") || riff.size < 4 ||
        !ReadAt(f, 8, form, 4) || std::memcmp(form, "sfbk", 4) != 0)
        return false;
    const uint64_t end = riff.data + riff.size;
    if (!ReadList(f, 12, end, "INFO", &info) || !ReadList(f, info.Next(end), end, "sdta", &sdta) ||
        !ReadList(f, sdta.Next(end), end, "pdta", &pdta) || pdta.Next(end) != end)
        return false;
    font->infoAt = info.data - 8;
    font->infoBytes = 8 + uint64_t(info.size) + (info.size & 1);
    return ReadSampleList(f, sdta, font) && ReadPresetList(f, pdta, font);
}

// ---- The zones -------------------------------------------------------------

// Key and velocity ranges a zone plays in (bounds included).
struct ZoneRange {
    int keyLo = 0, keyHi = 255, velLo = 0, velHi = 255;
    bool Holds(const PlayedNote& n) const {
        return keyLo <= n.key && n.key <= keyHi && velLo <= n.velocity && n.velocity <= velHi;
    }
};

// One level of the hierarchy: the presets with their zones, or the instruments.
struct Level {
    const Table& headers;
    const Table& bags;
    const Table& mods;
    const Table& gens;
    size_t bagField;  // offset of a header's first bag index
    uint16_t ref;     // the generator naming the level below: instrument or sample

    size_t FirstBag(size_t h) const { return Get16(headers[h] + bagField); }
    size_t EndBag(size_t h) const { return Get16(headers[h + 1] + bagField); }
    size_t FirstGen(size_t b) const { return Get16(bags[b] + BAG_GEN); }
    size_t EndGen(size_t b) const { return Get16(bags[b + 1] + BAG_GEN); }
    size_t FirstMod(size_t b) const { return Get16(bags[b] + BAG_MOD); }
    size_t EndMod(size_t b) const { return Get16(bags[b + 1] + BAG_MOD); }
    uint16_t Oper(size_t g) const { return Get16(gens[g] + GEN_OPER); }
    uint16_t Amount(size_t g) const { return Get16(gens[g] + GEN_AMOUNT); }

    // Whether the zone's last generator names the level below; the first
    // zone of a header that does not is its global zone.
    bool EndsWithRef(size_t b) const { return EndGen(b) > FirstGen(b) && Oper(EndGen(b) - 1) == ref; }

    // The ranges as the synthesizer honours them: a key range as the first
    // generator, a velocity range first or right after it. A range elsewhere,
    // or one with lo > hi, leaves that range whole.
    ZoneRange Range(size_t b) const {
        ZoneRange r;
        size_t g = FirstGen(b);
        const size_t end = EndGen(b);
        if (g < end && Oper(g) == GEN_KEY_RANGE) SetRange(gens[g++] + GEN_AMOUNT, &r.keyLo, &r.keyHi);
        if (g < end && Oper(g) == GEN_VEL_RANGE) SetRange(gens[g] + GEN_AMOUNT, &r.velLo, &r.velHi);
        return r;
    }
    static void SetRange(const uint8_t* amount, int* lo, int* hi) {
        if (amount[0] <= amount[1]) {
            *lo = amount[0];
            *hi = amount[1];
        }
    }
};

Level Presets(const Font& f) {
    return {f.tables[PHDR], f.tables[PBAG], f.tables[PMOD], f.tables[PGEN], PHDR_BAG, GEN_INSTRUMENT};
}
Level Instruments(const Font& f) {
    return {f.tables[INST], f.tables[IBAG], f.tables[IMOD], f.tables[IGEN], INST_BAG, GEN_SAMPLE_ID};
}

// Index fields that never decrease and stay inside their table.
bool CheckIndexes(const Table& t, size_t field, size_t limit) {
    size_t last = 0;
    for (size_t i = 0; i < t.count; ++i) {
        const size_t v = Get16(t[i] + field);
        if (v < last || v > limit) return false;
        last = v;
    }
    return true;
}

// Every header's zones, every zone's generators and modulators, and every
// reference to the level below (below items of it) lie inside their tables.
bool CheckLevel(const Level& lv, size_t below) {
    if (!CheckIndexes(lv.headers, lv.bagField, lv.bags.Items()) || !CheckIndexes(lv.bags, BAG_GEN, lv.gens.Items()) ||
        !CheckIndexes(lv.bags, BAG_MOD, lv.mods.Items()))
        return false;
    for (size_t g = 0; g < lv.gens.Items(); ++g)
        if (lv.Oper(g) == lv.ref && lv.Amount(g) >= below) return false;
    return true;
}

// ---- What is kept --------------------------------------------------------------

struct Selection {
    std::vector<bool> presetReached, pbag, instrument, ibag, sample;
};

// The presets with zones that each kind of note (drum, program) reaches,
// found once. The synthesizer falls back from a missing melodic bank:p to
// 0:p, then to 0:0, and from a missing drum preset 128:p to 128:0: the
// fallback preset is reached only when the one before it is missing. The bank
// is not known, so a melodic note reaches program p in every bank but 128.
class Reach {
public:
    explicit Reach(const Level& presets) : m_presets(presets) {}
    const std::vector<size_t>& Presets(const PlayedNote& n) {
        const uint16_t program = n.program & 0x7F;
        const size_t k = (n.drum ? 128u : 0u) + program;
        if (!m_done[k]) {
            const uint16_t home = n.drum ? DRUM_BANK : 0;  // the bank of the fallbacks
            const bool fallback = !Has(home, program);
            for (size_t p = 0; p < m_presets.headers.Items(); ++p) {
                const uint16_t bank = Bank(p), preset = Preset(p);
                const bool own = preset == program && (n.drum ? bank == DRUM_BANK : bank != DRUM_BANK);
                if ((own || (fallback && bank == home && preset == 0)) && m_presets.FirstBag(p) < m_presets.EndBag(p))
                    m_reached[k].push_back(p);
            }
            m_done[k] = true;
        }
        return m_reached[k];
    }

private:
    uint16_t Bank(size_t p) const { return Get16(m_presets.headers[p] + PHDR_BANK); }
    uint16_t Preset(size_t p) const { return Get16(m_presets.headers[p] + PHDR_PRESET); }
    bool Has(uint16_t bank, uint16_t preset) const {
        for (size_t p = 0; p < m_presets.headers.Items(); ++p)
            if (Bank(p) == bank && Preset(p) == preset) return true;
        return false;
    }
    const Level& m_presets;
    std::array<bool, 256> m_done{};
    std::array<std::vector<size_t>, 256> m_reached;
};

// Calls fn with every level-below index that zone b's generators name.
template <class Fn>
void ForEachRef(const Level& lv, size_t b, Fn fn) {
    for (size_t g = lv.FirstGen(b); g < lv.EndGen(b); ++g)
        if (lv.Oper(g) == lv.ref) fn(lv.Amount(g));
}

// Marks the zones of instrument i that note falls in.
void SelectInstrumentZones(const Level& insts, size_t i, const PlayedNote& note, std::vector<bool>* ibag) {
    for (size_t b = insts.FirstBag(i); b < insts.EndBag(i); ++b)
        if (insts.Range(b).Holds(note)) (*ibag)[b] = true;
}

// For each note: the zones of the presets it reaches that hold it, and the
// zones of their instruments that hold it. Each instrument is walked once per note.
void SelectByNotes(const Font& f, const std::vector<PlayedNote>& notes, Selection* sel) {
    const Level presets = Presets(f), insts = Instruments(f);
    std::vector<size_t> walkedFor(insts.headers.Items(), 0);  // 1 + the note that last walked it
    Reach reach(presets);
    for (size_t n = 0; n < notes.size(); ++n) {
        for (size_t p : reach.Presets(notes[n])) {
            sel->presetReached[p] = true;
            for (size_t b = presets.FirstBag(p); b < presets.EndBag(p); ++b) {
                if (!presets.Range(b).Holds(notes[n])) continue;
                sel->pbag[b] = true;
                ForEachRef(presets, b, [&](size_t i) {
                    if (walkedFor[i] == n + 1) return;
                    walkedFor[i] = n + 1;
                    SelectInstrumentZones(insts, i, notes[n], &sel->ibag);
                });
            }
        }
    }
}

// Keeps header h's global zone, and keeps its first zone in front of a kept
// zone that would otherwise come first and be taken for a global zone.
void KeepFrameZones(const Level& lv, size_t h, std::vector<bool>* kept) {
    const size_t first = lv.FirstBag(h), end = lv.EndBag(h);
    if (first == end || (*kept)[first]) return;
    if (!lv.EndsWithRef(first)) {
        (*kept)[first] = true;
        return;
    }
    for (size_t b = first + 1; b < end; ++b)
        if ((*kept)[b]) {
            if (!lv.EndsWithRef(b)) (*kept)[first] = true;
            return;
        }
}

// Marks every item of the level below that a kept zone names.
void KeepReferenced(const Level& lv, const std::vector<bool>& keptBags, std::vector<bool>* below) {
    for (size_t b = 0; b < lv.bags.Items(); ++b)
        if (keptBags[b]) ForEachRef(lv, b, [&](size_t i) { (*below)[i] = true; });
}

Selection Select(const Font& f, const std::vector<PlayedNote>& notes) {
    const Level presets = Presets(f), insts = Instruments(f);
    Selection sel;
    sel.presetReached.assign(presets.headers.Items(), false);
    sel.pbag.assign(presets.bags.Items(), false);
    sel.instrument.assign(insts.headers.Items(), false);
    sel.ibag.assign(insts.bags.Items(), false);
    sel.sample.assign(f.tables[SHDR].Items(), false);
    SelectByNotes(f, notes, &sel);
    for (size_t p = 0; p < presets.headers.Items(); ++p)
        if (sel.presetReached[p]) KeepFrameZones(presets, p, &sel.pbag);
    KeepReferenced(presets, sel.pbag, &sel.instrument);
    for (size_t i = 0; i < insts.headers.Items(); ++i)
        if (sel.instrument[i]) KeepFrameZones(insts, i, &sel.ibag);
    KeepReferenced(insts, sel.ibag, &sel.sample);
    return sel;
}

// ---- The cut-down file ---------------------------------------------------------

constexpr uint32_t NONE = UINT32_MAX;

// The new index of every kept item, NONE for the others.
std::vector<uint32_t> Renumber(const std::vector<bool>& kept) {
    std::vector<uint32_t> to(kept.size(), NONE);
    uint32_t next = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i]) to[i] = next++;
    return to;
}

// The four tables of one level, as written.
struct LevelOut {
    std::vector<uint8_t> headers, bags, mods, gens;
};

void Append(std::vector<uint8_t>& out, const uint8_t* record, size_t size) {
    out.insert(out.end(), record, record + size);
}

// Sets a 16-bit index field of the record last appended to out.
bool SetLastIndex(std::vector<uint8_t>& out, size_t recordSize, size_t field, size_t value) {
    if (value > 0xFFFF) return false;
    Set16(out.data() + out.size() - recordSize + field, uint16_t(value));
    return true;
}

// Appends zone b: its bag, its generators (the level below renumbered by
// to) and its modulators.
bool WriteZone(const Level& lv, size_t b, const std::vector<uint32_t>& to, LevelOut* out) {
    Append(out->bags, lv.bags[b], lv.bags.size);
    if (!SetLastIndex(out->bags, lv.bags.size, BAG_GEN, out->gens.size() / lv.gens.size) ||
        !SetLastIndex(out->bags, lv.bags.size, BAG_MOD, out->mods.size() / lv.mods.size))
        return false;
    for (size_t g = lv.FirstGen(b); g < lv.EndGen(b); ++g) {
        Append(out->gens, lv.gens[g], lv.gens.size);
        if (lv.Oper(g) == lv.ref && !SetLastIndex(out->gens, lv.gens.size, GEN_AMOUNT, to[lv.Amount(g)])) return false;
    }
    for (size_t m = lv.FirstMod(b); m < lv.EndMod(b); ++m) Append(out->mods, lv.mods[m], lv.mods.size);
    return true;
}

// Writes the kept headers with their kept zones, then the four terminal
// records with their indexes set to the new tables' sizes.
bool WriteLevel(const Level& lv, const std::vector<bool>& keptHeaders, const std::vector<bool>& keptBags,
                const std::vector<uint32_t>& to, LevelOut* out) {
    const Table& h = lv.headers;
    for (size_t i = 0; i < h.Items(); ++i) {
        if (!keptHeaders[i]) continue;
        Append(out->headers, h[i], h.size);
        if (!SetLastIndex(out->headers, h.size, lv.bagField, out->bags.size() / lv.bags.size)) return false;
        for (size_t b = lv.FirstBag(i); b < lv.EndBag(i); ++b)
            if (keptBags[b] && !WriteZone(lv, b, to, out)) return false;
    }
    Append(out->headers, h[h.Items()], h.size);
    Append(out->bags, lv.bags[lv.bags.Items()], lv.bags.size);
    Append(out->mods, lv.mods[lv.mods.Items()], lv.mods.size);
    Append(out->gens, lv.gens[lv.gens.Items()], lv.gens.size);
    return SetLastIndex(out->headers, h.size, lv.bagField, out->bags.size() / lv.bags.size - 1) &&
           SetLastIndex(out->bags, lv.bags.size, BAG_GEN, out->gens.size() / lv.gens.size - 1) &&
           SetLastIndex(out->bags, lv.bags.size, BAG_MOD, out->mods.size() / lv.mods.size - 1);
}

// A kept sample's data in the original file, in bytes.
struct Span {
    uint64_t from, bytes;
};

// value moved by delta points, when the result is a 32-bit point index.
bool Move(const uint8_t* field, int64_t delta, uint8_t* out) {
    const int64_t v = int64_t(Get32(field)) + delta;
    if (v < 0 || v > int64_t(UINT32_MAX)) return false;
    Set32(out, uint32_t(v));
    return true;
}

// Appends kept sample s's header, its data placed at point *next of the new
// 'smpl' chunk, and advances *next past the data and its padding.
bool WriteSample(const Font& f, size_t s, const std::vector<bool>& kept, const std::vector<uint32_t>& to,
                 uint64_t* next, std::vector<uint8_t>* shdr, std::vector<Span>* spans) {
    const Table& t = f.tables[SHDR];
    const uint8_t* in = t[s];
    const uint32_t start = Get32(in + SHDR_START), end = Get32(in + SHDR_END);
    if (start > end || end > f.points || (Get16(in + SHDR_TYPE) & (SAMPLE_COMPRESSED | SAMPLE_ROM))) return false;
    uint8_t out[46];
    std::memcpy(out, in, sizeof out);
    const int64_t delta = int64_t(*next) - int64_t(start);
    for (size_t field : {SHDR_START, SHDR_END, SHDR_LOOP_START, SHDR_LOOP_END})
        if (!Move(in + field, delta, out + field)) return false;
    const uint16_t link = Get16(in + SHDR_LINK);
    Set16(out + SHDR_LINK, uint16_t(link < kept.size() && kept[link] ? to[link] : 0));
    Append(*shdr, out, sizeof out);
    spans->push_back({f.pointsAt + 2 * uint64_t(start), 2 * uint64_t(end - start)});
    *next += uint64_t(end - start) + PADDING_POINTS;
    return true;
}

// The parts of the cut-down file, in order.
struct Plan {
    std::vector<Span> samples;  // each followed by its padding points
    uint64_t samplePoints = 0;  // in the new 'smpl' chunk
    LevelOut presets, instruments;
    std::vector<uint8_t> shdr;
};

bool WriteSamples(const Font& f, const Selection& sel, Plan* plan) {
    const std::vector<uint32_t> to = Renumber(sel.sample);
    for (size_t s = 0; s < sel.sample.size(); ++s)
        if (sel.sample[s] && !WriteSample(f, s, sel.sample, to, &plan->samplePoints, &plan->shdr, &plan->samples))
            return false;
    const Table& t = f.tables[SHDR];
    Append(plan->shdr, t[t.Items()], t.size);
    return true;
}

bool MakePlan(const Font& f, const Selection& sel, Plan* plan) {
    const std::vector<bool> allPresets(f.tables[PHDR].Items(), true);
    return WriteLevel(Presets(f), allPresets, sel.pbag, Renumber(sel.instrument), &plan->presets) &&
           WriteLevel(Instruments(f), sel.instrument, sel.ibag, Renumber(sel.sample), &plan->instruments) &&
           WriteSamples(f, sel, plan);
}

std::vector<uint8_t> ChunkHeader(const char* id, uint32_t size, const char* type = nullptr) {
    std::vector<uint8_t> out;
    PutId(out, id);
    Put32(out, size);
    if (type) PutId(out, type);
    return out;
}

// The LIST 'pdta' chunk, whole.
std::vector<uint8_t> PresetList(const Plan& plan) {
    const std::vector<uint8_t>* tables[TABLE_COUNT] = {
        &plan.presets.headers,     &plan.presets.bags,     &plan.presets.mods,     &plan.presets.gens,
        &plan.instruments.headers, &plan.instruments.bags, &plan.instruments.mods, &plan.instruments.gens,
        &plan.shdr};
    std::vector<uint8_t> out = ChunkHeader("LIST", 0, "pdta");  // the size set below
    for (int t = 0; t < TABLE_COUNT; ++t) {
        PutId(out, TABLE_KINDS[t].id);
        Put32(out, uint32_t(tables[t]->size()));
        out.insert(out.end(), tables[t]->begin(), tables[t]->end());
    }
    Set32(out.data() + 4, uint32_t(out.size() - 8));
    return out;
}

}  // namespace

// ---- Sf2Subset -------------------------------------------------------------

bool Sf2Subset::Build(std::FILE* file, const std::vector<PlayedNote>& notes) {
    *this = Sf2Subset();
    Font font;
    if (!file || !ReadFont(file, &font) || !CheckLevel(Presets(font), font.tables[INST].Items()) ||
        !CheckLevel(Instruments(font), font.tables[SHDR].Items()))
        return false;
    Plan plan;
    if (!MakePlan(font, Select(font, notes), &plan)) return false;
    const std::vector<uint8_t> pdta = PresetList(plan);
    const uint64_t smplBytes = 2 * plan.samplePoints;
    const uint64_t riffBytes = 4 + font.infoBytes + 12 + 8 + smplBytes + pdta.size();
    if (riffBytes > UINT32_MAX) return false;

    Sf2Subset next;
    next.AddHeld(ChunkHeader("RIFF", uint32_t(riffBytes), "sfbk"));
    next.AddSource(font.infoAt, font.infoBytes);  // the pad byte of an odd size read as it is
    next.AddHeld(ChunkHeader("LIST", uint32_t(4 + 8 + smplBytes), "sdta"));
    next.AddHeld(ChunkHeader("smpl", uint32_t(smplBytes)));
    for (const Span& s : plan.samples) {
        next.AddSource(s.from, s.bytes);
        next.AddZeros(2 * PADDING_POINTS);
    }
    next.AddHeld(pdta);
    next.m_keptSampleBytes = smplBytes;
    next.m_wholeSampleBytes = 2 * font.points;
    *this = std::move(next);
    return true;
}

bool Sf2Subset::Read(uint64_t offset, void* out, size_t n, std::FILE* source) const {
    if (offset > m_size || n > m_size - offset) return false;
    if (n == 0) return true;
    auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), offset,
                                  [](uint64_t o, const Piece& p) { return o < p.at; });
    size_t i = size_t(after - m_pieces.begin()) - 1;  // the piece holding offset (the first is at 0)
    uint8_t* to = static_cast<uint8_t*>(out);
    while (n > 0) {
        const Piece& p = m_pieces[i++];
        const uint64_t skip = offset - p.at;
        const size_t take = size_t(std::min<uint64_t>(n, p.size - skip));
        if (!ReadPiece(p, skip, to, take, source)) return false;
        to += take;
        offset += take;
        n -= take;
    }
    return true;
}

bool Sf2Subset::ReadPiece(const Piece& piece, uint64_t skip, uint8_t* out, size_t n, std::FILE* source) const {
    switch (piece.kind) {
    case Piece::HELD:
        std::memcpy(out, m_held.data() + piece.from + skip, n);
        return true;
    case Piece::ZEROS:
        std::memset(out, 0, n);
        return true;
    case Piece::SOURCE:
        return source && ReadAt(source, piece.from + skip, out, n);
    }
    return false;
}

void Sf2Subset::AddHeld(const std::vector<uint8_t>& bytes) {
    AddPiece(Piece::HELD, m_held.size(), bytes.size());
    m_held.insert(m_held.end(), bytes.begin(), bytes.end());
}

void Sf2Subset::AddSource(uint64_t from, uint64_t size) { AddPiece(Piece::SOURCE, from, size); }

void Sf2Subset::AddZeros(uint64_t size) { AddPiece(Piece::ZEROS, 0, size); }

// Appends a piece, merged into the last one when it continues it.
void Sf2Subset::AddPiece(Piece::Kind kind, uint64_t from, uint64_t size) {
    if (size == 0) return;
    if (!m_pieces.empty()) {
        Piece& last = m_pieces.back();
        if (last.kind == kind && (kind == Piece::ZEROS || last.from + last.size == from)) {
            last.size += size;
            m_size += size;
            return;
        }
    }
    m_pieces.push_back({m_size, size, from, kind});
    m_size += size;
}

}  // namespace midi
}  // namespace platform
