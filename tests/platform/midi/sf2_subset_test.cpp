// The cut-down SoundFont: a small SoundFont made here is cut down for tables
// of note sets and read back with a reader of the test's own, checked against
// the original zone by zone and point by point; damaged files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/midi/sf2_subset.h"
#include "tests/glimmaze/images/temp_folder.h"

using namespace platform::midi;
using Bytes = std::vector<uint8_t>;

namespace {

// ---- Making a SoundFont ------------------------------------------------------

struct Gen {
    // One generator as it stands in the file: an operator number and a 16-bit amount, four bytes
    // together. What the amount means depends on the operator, so the small makers below do the
    // packing.
    uint16_t oper, amount;
};
// A range packs its low end into the low byte and its high end into the high byte: Key(60, 127)
// gives 60 + 127 * 256 = 32572, or 0x7F3C. Vel packs the same way.
Gen Key(int lo, int hi) { return {43, uint16_t(lo | hi << 8)}; }
Gen Vel(int lo, int hi) { return {44, uint16_t(lo | hi << 8)}; }
Gen Inst(int i) { return {41, uint16_t(i)}; }
Gen Smp(int s) { return {53, uint16_t(s)}; }
// A signed amount is stored as its two's complement bits: Pan(-500) becomes 65036.
Gen Pan(int v) { return {17, uint16_t(int16_t(v))}; }
Gen Reverb(int v) { return {16, uint16_t(v)}; }

// The generators are written in the order given here, and that order is part of the test: a range
// counts only in its proper place at the front. A modulator is a raw ten-byte record, copied as it
// is.
struct Zone {
    std::vector<Gen> gens;
    std::vector<std::array<uint8_t, 10>> mods = {};
};
// WriteLevel writes the preset and bank numbers for presets only; the instruments in TestFont
// leave both at 0.
struct Header {  // a preset (preset, bank) or an instrument
    std::string name;
    uint16_t preset, bank;
    std::vector<Zone> zones;
};
// The link is the index of the partner sample in the recipe's list. WriteSamples turns the loop
// offsets into positions in the whole sample data.
struct Sample {
    std::string name;
    uint32_t points, loopStart, loopEnd;  // loops from the sample's start
    uint16_t link, type;
};
// A font described by its contents; Serialize works out the indexes, offsets and sizes. Tests copy
// a recipe and change it, which keeps each damaged font one step away from a good one.
struct FontRecipe {
    std::vector<Header> presets, instruments;
    std::vector<Sample> samples;
    // Adds an sm24 chunk of one zero byte per sample point, the low bytes of 24-bit samples.
    bool sm24 = false;
    // Changes a pdta table (its four-character id, its records) before it is written.
    std::function<void(const std::string&, Bytes&)> edit;
};

// Zero points after each sample. The writer puts them in and ExpectFaithful demands the same
// number in the cut-down file, so both sides must use this constant.
constexpr int PADDING = 46;
// Gives each sample its own range of values: sample 1 starts at 2000, sample 2 at 3000. With at
// most 100 points to a sample in TestFont the ranges never meet, so data copied from the wrong
// sample or shifted by a point shows up in the comparison.
int16_t PointValue(size_t sample, size_t i) { return int16_t((sample + 1) * 1000 + i); }

// Low byte first, as RIFF files are. Bits above the sixteenth are dropped, which lets callers pass
// running counts without care for their type.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// A name field is exactly 20 bytes: a longer name is cut, a shorter one filled with zeros.
void PutName(Bytes& b, const std::string& name) {
    for (size_t i = 0; i < 20; ++i) b.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}
// The size counts the data alone, not the eight bytes in front. No pad byte follows data of odd
// length, so callers must pass an even number of bytes if another chunk is to follow.
Bytes Chunk(const std::string& id, const Bytes& data) {
    Bytes b(id.begin(), id.end());
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}
// A list is a chunk whose data begins with a four-letter type, so its size includes those four
// bytes. With "RIFF" as the id the same layout makes the whole file.
Bytes List(const std::string& type, const std::vector<Bytes>& chunks, const std::string& id = "LIST") {
    Bytes data(type.begin(), type.end());
    for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
    return Chunk(id, data);
}

// The four tables of presets (preset headers) or instruments.
void WriteLevel(const std::vector<Header>& headers, bool presets, Bytes* hdr, Bytes* bag, Bytes* mod, Bytes* gen) {
    // Running counts of the records written so far. They become the start indexes in the headers
    // and bags; no record stores an end, a reader takes the start in the next record instead.
    size_t bags = 0, gens = 0, mods = 0;
    // One turn more than there are headers: the last writes the terminal record, whose bag index
    // closes the last real header.
    for (size_t i = 0; i <= headers.size(); ++i) {
        const bool last = i == headers.size();
        PutName(*hdr, last ? (presets ? "EOP" : "EOI") : headers[i].name);
        if (presets) {
            Put16(*hdr, last ? 0 : headers[i].preset);
            Put16(*hdr, last ? 0 : headers[i].bank);
        }
        // The count is taken before this header's zones are added. In TestFont the first preset
        // has two zones, so it says 0 and the second says 2.
        Put16(*hdr, uint32_t(bags));
        if (presets) {
            // Different values for each preset and field, so that ExpectFaithful notices a field
            // that was lost, swapped or taken from another preset.
            for (uint32_t extra : {1000u, 2000u, 3000u})  // library, genre, morphology
                Put32(*hdr, extra + uint32_t(i));
        }
        // The terminal record has no zones, and headers[i] would be past the end here.
        if (last) break;
        for (const Zone& z : headers[i].zones) {
            // A bag holds the first generator and first modulator of its zone, so it must be
            // written before the zone's own records are counted.
            Put16(*bag, uint32_t(gens));
            Put16(*bag, uint32_t(mods));
            for (const Gen& g : z.gens) {
                Put16(*gen, g.oper);
                Put16(*gen, g.amount);
            }
            for (const auto& m : z.mods) mod->insert(mod->end(), m.begin(), m.end());
            gens += z.gens.size();
            mods += z.mods.size();
            ++bags;
        }
    }
    // The terminal bag closes the last zone. One zero record then ends each of the modulator and
    // generator tables, and is not in the counts.
    Put16(*bag, uint32_t(gens));
    Put16(*bag, uint32_t(mods));
    mod->insert(mod->end(), 10, 0);
    gen->insert(gen->end(), 4, 0);
}

// The sample data (each sample's points, then its padding) and the sample headers.
void WriteSamples(const std::vector<Sample>& samples, Bytes* smpl, Bytes* shdr) {
    // Counted in points, not bytes, as are the positions in the sample headers.
    uint32_t at = 0;
    for (size_t s = 0; s < samples.size(); ++s) {
        const Sample& x = samples[s];
        for (uint32_t i = 0; i < x.points; ++i) Put16(*smpl, uint16_t(PointValue(s, i)));
        smpl->insert(smpl->end(), 2 * PADDING, 0);
        PutName(*shdr, x.name);
        // Start, end, loop start, loop end and rate. The second sample of TestFont starts at 100 +
        // 46 = 146, so it gets 146, 226, 151, 216 and 22051; the rate differs from sample to
        // sample so that mixed-up headers are noticed.
        for (uint32_t v : {at, at + x.points, at + x.loopStart, at + x.loopEnd, 22050u + uint32_t(s)}) Put32(*shdr, v);
        shdr->push_back(60);
        // The pitch correction is a signed byte; -3 is stored as 253 and read back through int8_t.
        shdr->push_back(uint8_t(-3));
        Put16(*shdr, x.link);
        Put16(*shdr, x.type);
        at += x.points + PADDING;
    }
    PutName(*shdr, "EOS");
    // With the 20 bytes of the name this makes the terminal record 46 bytes, as long as the
    // others.
    shdr->insert(shdr->end(), 26, 0);
}

Bytes Serialize(const FontRecipe& recipe) {
    // A map keeps its elements in place while others are added, so the pointers taken in the calls
    // below stay valid.
    std::map<std::string, Bytes> t;
    WriteLevel(recipe.presets, true, &t["phdr"], &t["pbag"], &t["pmod"], &t["pgen"]);
    WriteLevel(recipe.instruments, false, &t["inst"], &t["ibag"], &t["imod"], &t["igen"]);
    Bytes smpl;
    WriteSamples(recipe.samples, &smpl, &t["shdr"]);
    std::vector<Bytes> pdta;
    // The order of the tables is fixed by the format, and Parse picks them by position.
    for (const char* id : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"}) {
        // The edit comes before the table is wrapped in its chunk, so the chunk and list sizes
        // agree with the changed table and the damage is in the records alone.
        if (recipe.edit) recipe.edit(id, t[id]);
        pdta.push_back(Chunk(id, t[id]));
    }
    std::vector<Bytes> sdta = {Chunk("smpl", smpl)};
    if (recipe.sm24) sdta.push_back(Chunk("sm24", Bytes(smpl.size() / 2, 0)));
    const Bytes ifil = {2, 0, 1, 0};
    return List("sfbk", {List("INFO", {Chunk("ifil", ifil), Chunk("INAM", Bytes{'T', 'e', 's', 't', 0, 0})}),
                         List("sdta", sdta), List("pdta", pdta)},
                "RIFF");
}

// Banks 0, 8 and 128; instruments with global zones, key and velocity
// splits, a stereo pair, ranges out of place; every sample named apart.
FontRecipe TestFont() {
    const std::array<uint8_t, 10> mod = {2, 2, 48, 0, 0x64, 0, 0, 0, 0, 0};
    FontRecipe f;
    // The two string samples link to each other (3 and 4). The rest have link 0, which is also
    // what a dropped partner must leave behind.
    f.samples = {
        {"PianoLow", 100, 10, 90, 0, 1}, {"PianoHigh", 80, 5, 70, 0, 1}, {"PianoSoft", 60, 0, 60, 0, 1},
        {"StringL", 50, 8, 40, 4, 4},    {"StringR", 50, 8, 40, 3, 2},   {"Kick", 40, 0, 0, 0, 1},
        {"Snare", 40, 0, 0, 0, 1},       {"Pad8", 30, 2, 28, 0, 1},      {"Room", 30, 0, 0, 0, 1},
        {"Odd", 20, 0, 0, 0, 1},         {"OddVel", 20, 0, 0, 0, 1},     {"Lead", 20, 4, 16, 0, 1},
    };
    // In "Odd" the first zone has Pan before its key range, so the range does not count and key
    // 100 still reaches sample 9. In the second zone the key range leads and counts, but its
    // velocity range comes after Pan and does not. That is what the two out-of-place cases rest
    // on.
    f.instruments = {
        {"Piano", 0, 0,
         {{{Key(0, 30), Pan(100)}},  // a global zone, kept for every key
          {{Key(0, 59), Smp(0)}, {mod}}, {{Key(60, 127), Vel(64, 127), Smp(1)}},
          {{Key(60, 127), Vel(0, 63), Smp(2)}}}},
        {"Strings", 0, 0, {{{Key(0, 127), Pan(-500), Smp(3)}}, {{Vel(0, 100), Pan(500), Smp(4)}}}},
        {"Drums", 0, 0, {{{Key(36, 36), Smp(5)}}, {{Key(38, 38), Smp(6)}}}},
        {"Pad8", 0, 0, {{{Smp(7)}}}},
        {"RoomKit", 0, 0, {{{Smp(8)}}}},
        {"Odd", 0, 0, {{{Pan(0), Key(0, 10), Smp(9)}}, {{Key(0, 10), Pan(0), Vel(0, 10), Smp(10)}}}},
        {"Lead", 0, 0, {{{Smp(11)}}}},
    };
    // Bank 128 holds the drum kits. Program 48 is in banks 0 and 8, program 33 in bank 8 alone and
    // kit 25 nowhere, which gives the fallback cases something to choose between.
    // RefusesDamagedFiles changes presets by their position here, so a new one belongs at the end,
    // and moves the terminal record from index 8.
    f.presets = {
        {"Piano", 0, 0, {{{Reverb(200)}, {mod}}, {{Inst(0)}}}},
        {"Strings", 48, 0, {{{Key(0, 127), Inst(1)}}}},
        {"Pad8", 48, 8, {{{Inst(3)}}}},
        {"Standard", 0, 128, {{{Inst(2)}}}},
        {"Room", 8, 128, {{{Key(38, 38), Inst(4)}}}},
        {"Odd", 5, 0, {{{Pan(0), Key(0, 10), Inst(5)}}}},
        {"Bank8Only", 33, 8, {{{Inst(6)}}}},
        // The first zone, out of range, stays in front of the second, which
        // would otherwise become a global zone.
        {"Fixup", 7, 0, {{{Key(0, 10), Inst(6)}}, {{Key(90, 127), Pan(0)}}}},
    };
    return f;
}

// ---- Reading a SoundFont back ----------------------------------------------

struct ReadHeader {
    // Zones are kept as text with names for references, because cutting down renumbers instruments
    // and samples: the same zone then reads the same in both files.
    std::string name;
    uint16_t preset = 0, bank = 0;
    uint32_t extra[3] = {};
    std::vector<std::string> zones;  // generators and modulators, references by name
};
// Positions are absolute, in points from the start of the sample data.
struct ReadSample {
    std::string name;
    uint32_t start, end, loopStart, loopEnd, rate;
    uint8_t pitch;
    int8_t correction;
    uint16_t link, type;
};
struct ReadFont {
    std::vector<ReadHeader> presets, instruments;
    std::vector<ReadSample> samples;
    std::vector<int16_t> points;
    Bytes info;
};

// Built up byte by byte, so the result does not depend on the machine's byte order or on
// alignment.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | uint32_t(Get16(p + 2)) << 16; }
std::string Name(const uint8_t* p) {
    const char* text = reinterpret_cast<const char*>(p);
    // A name that fills all 20 bytes has no terminating zero, hence the limit.
    return std::string(text, strnlen(text, 20));
}

// The chunks of a list's data, by id; fails the test on a bad size.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& data, size_t from) {
    std::vector<std::pair<std::string, Bytes>> out;
    while (from < data.size()) {
        // With fewer than eight bytes left there is no size to read; 0 stands in, and the test
        // below then fails on the header alone.
        const uint32_t size = from + 8 <= data.size() ? Get32(&data[from + 4]) : 0;
        if (from + 8 + size > data.size()) {
            ADD_FAILURE() << "chunk past its list at " << from;
            break;
        }
        out.push_back({std::string(data.begin() + from, data.begin() + from + 4),
                       Bytes(data.begin() + from + 8, data.begin() + from + 8 + size)});
        // Data of odd length is followed by one pad byte that its size does not count.
        from += 8 + size + (size & 1);
    }
    return out;
}

// The headers of one level with their zones, a zone's references given by the names below.
std::vector<ReadHeader> ReadLevel(const Bytes& hdr, const Bytes& bag, const Bytes& mod, const Bytes& gen, bool presets,
                                  const std::function<std::string(uint16_t)>& below) {
    // A preset header is 20 bytes of name, preset and bank, the bag index at 24 and three 32-bit
    // fields: 38 bytes. An instrument header is the name and the bag index at 20: 22 bytes.
    const size_t size = presets ? 38 : 22, bagField = presets ? 24 : 20;
    // The generator that refers to the level below: an instrument for presets, a sample for
    // instruments.
    const uint16_t ref = presets ? 41 : 53;
    std::vector<ReadHeader> out;
    // Leaves out the terminal record, which is read only as the end of the one before it.
    for (size_t h = 0; h + 1 < hdr.size() / size; ++h) {
        const uint8_t* r = &hdr[h * size];
        ReadHeader x;
        x.name = Name(r);
        if (presets) {
            x.preset = Get16(r + 20), x.bank = Get16(r + 22);
            for (int i = 0; i < 3; ++i) x.extra[i] = Get32(r + 26 + 4 * i);
        }
        // The end is the bag index in the next record, one record size further on.
        for (size_t b = Get16(r + bagField); b < Get16(r + size + bagField); ++b) {
            std::string z;
            for (size_t g = Get16(&bag[4 * b]); g < Get16(&bag[4 * b + 4]); ++g) {
                const uint16_t oper = Get16(&gen[4 * g]), amount = Get16(&gen[4 * g + 2]);
                // The piano's low zone, for example, reads "43=15104 53=PianoLow " and then the
                // ten bytes of its modulator; 15104 is 59 * 256, the range 0 to 59.
                z += std::to_string(oper) + "=" + (oper == ref ? below(amount) : std::to_string(amount)) + " ";
            }
            for (size_t m = Get16(&bag[4 * b + 2]); m < Get16(&bag[4 * b + 6]); ++m)
                for (int i = 0; i < 10; ++i) z += std::to_string(mod[10 * m + i]) + ",";
            x.zones.push_back(z);
        }
        out.push_back(x);
    }
    // The terminal records must point exactly at the terminal entries of the next tables. A count
    // left over from the whole font would show here even if each zone read well.
    EXPECT_EQ(Get16(&hdr[hdr.size() - size + bagField]), bag.size() / 4 - 1) << "terminal header";
    EXPECT_EQ(Get16(&bag[bag.size() - 4]), gen.size() / 4 - 1) << "terminal bag";
    EXPECT_EQ(Get16(&bag[bag.size() - 2]), mod.size() / 10 - 1) << "terminal bag";
    return out;
}

ReadFont Parse(const Bytes& file) {
    ReadFont f;
    EXPECT_EQ(0, memcmp(file.data(), "RIFF", 4));
    EXPECT_EQ(Get32(&file[4]), file.size() - 8);
    // The lists begin after "RIFF", the size and the form type, 12 bytes in. Inside a list the
    // chunks begin after its four-letter type.
    const auto lists = Chunks(file, 12);
    EXPECT_EQ(3u, lists.size());
    if (lists.size() != 3) return f;
    f.info = lists[0].second;
    const auto sdta = Chunks(lists[1].second, 4);
    const auto pdta = Chunks(lists[2].second, 4);
    EXPECT_EQ(1u, sdta.size());
    EXPECT_EQ(9u, pdta.size());
    // The code below picks chunks by position, so a wrong count has to end the reading here.
    if (sdta.size() != 1 || pdta.size() != 9) return f;
    for (size_t i = 0; i < sdta[0].second.size() / 2; ++i) f.points.push_back(int16_t(Get16(&sdta[0].second[2 * i])));
    const Bytes& shdr = pdta[8].second;
    for (size_t s = 0; s + 1 < shdr.size() / 46; ++s) {
        const uint8_t* r = &shdr[46 * s];
        f.samples.push_back({Name(r), Get32(r + 20), Get32(r + 24), Get32(r + 28), Get32(r + 32), Get32(r + 36), r[40],
                             int8_t(r[41]), Get16(r + 42), Get16(r + 44)});
    }
    // A reference past its table reads as "?", which matches no zone of the original, instead of
    // reading out of bounds. Samples must be read before instruments, and instruments before
    // presets, since each level looks up names in the one below.
    auto sampleName = [&](uint16_t s) { return s < f.samples.size() ? f.samples[s].name : "?"; };
    f.instruments = ReadLevel(pdta[4].second, pdta[5].second, pdta[6].second, pdta[7].second, false, sampleName);
    auto instName = [&](uint16_t i) { return i < f.instruments.size() ? f.instruments[i].name : "?"; };
    f.presets = ReadLevel(pdta[0].second, pdta[1].second, pdta[2].second, pdta[3].second, true, instName);
    return f;
}

// ---- Checks ----------------------------------------------------------------

template <class T>
const T* Named(const std::vector<T>& items, const std::string& name) {
    // Returns the first match, so names must be unique within a table. The pointer leads into the
    // vector; ExpectFaithful subtracts the start from it to get an index.
    for (const T& x : items)
        if (x.name == name) return &x;
    return nullptr;
}

// Walks the whole list once and moves on in the short one at each match. Zones may be missing, but
// one that is changed, added or out of order leaves i short of the end. An empty list passes.
bool IsSubsequence(const std::vector<std::string>& few, const std::vector<std::string>& whole) {
    size_t i = 0;
    for (const std::string& s : whole)
        if (i < few.size() && few[i] == s) ++i;
    return i == few.size();
}

// Every preset header is still there; kept zones are copied from the
// original in order; kept samples' data, loops and links line up.
void ExpectFaithful(const ReadFont& cut, const ReadFont& whole) {
    EXPECT_EQ(cut.info, whole.info);
    // Presets are compared by position, which works because one that lost its zones keeps its
    // header. Instruments and samples may be gone altogether and are looked up by name.
    ASSERT_EQ(cut.presets.size(), whole.presets.size());
    for (size_t p = 0; p < cut.presets.size(); ++p) {
        const ReadHeader &c = cut.presets[p], &w = whole.presets[p];
        EXPECT_EQ(std::tie(c.name, c.preset, c.bank, c.extra[0], c.extra[1], c.extra[2]),
                  std::tie(w.name, w.preset, w.bank, w.extra[0], w.extra[1], w.extra[2]));
        EXPECT_TRUE(IsSubsequence(c.zones, w.zones)) << c.name;
    }
    for (const ReadHeader& c : cut.instruments) {
        const ReadHeader* w = Named(whole.instruments, c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_TRUE(IsSubsequence(c.zones, w->zones)) << c.name;
    }
    // Where the next kept sample must start: they are packed with nothing but padding between
    // them. PianoHigh kept alone starts at 0, not at its old 146.
    size_t at = 0;
    for (const ReadSample& c : cut.samples) {
        const ReadSample* w = Named(whole.samples, c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(c.start, at) << c.name;
        EXPECT_EQ(std::tie(c.rate, c.pitch, c.correction, c.type), std::tie(w->rate, w->pitch, w->correction, w->type));
        // These two must stop the check, since the comparisons below would otherwise read past the
        // points.
        ASSERT_EQ(c.end - c.start, w->end - w->start) << c.name;
        EXPECT_EQ(c.loopStart - c.start, w->loopStart - w->start) << c.name;
        EXPECT_EQ(c.loopEnd - c.start, w->loopEnd - w->start) << c.name;
        ASSERT_LE(c.end + PADDING, cut.points.size());
        const auto data = cut.points.begin() + c.start, padding = cut.points.begin() + c.end;
        EXPECT_TRUE(std::equal(data, padding, whole.points.begin() + w->start)) << c.name;
        EXPECT_TRUE(std::all_of(padding, padding + PADDING, [](int16_t v) { return v == 0; })) << c.name;
        // The link must follow its partner to its new index, or be 0 if the partner was dropped.
        // StringL links to 4 in the original; with StringL, StringR and Pad8 kept it must say 1,
        // and without StringR 0.
        const ReadSample* linked = Named(cut.samples, whole.samples[w->link].name);
        EXPECT_EQ(c.link, linked ? uint16_t(linked - cut.samples.data()) : 0) << c.name;
        at = c.end + PADDING;
    }
    // Nothing may follow the last sample's padding.
    EXPECT_EQ(at, cut.points.size());
}

// "name:zones" of the presets that have zones, and of every instrument; the sample names.
std::string Summary(const ReadFont& f) {
    std::string s;
    for (const ReadHeader& p : f.presets)
        if (!p.zones.empty()) s += p.name + ":" + std::to_string(p.zones.size()) + " ";
    s += "|";
    for (const ReadHeader& i : f.instruments) s += " " + i.name + ":" + std::to_string(i.zones.size());
    s += " |";
    for (const ReadSample& x : f.samples) s += " " + x.name;
    return s;
}

// The source must be the original font: the subset reads the sample data from it when asked,
// rather than holding a copy.
Bytes ReadAll(const Sf2Subset& subset, FILE* source) {
    Bytes out(size_t(subset.Size()));
    EXPECT_TRUE(subset.Read(0, out.data(), out.size(), source));
    return out;
}

// M makes a melodic note and D a drum note; for a drum the program is the kit number.
PlayedNote M(int program, int key, int velocity) { return {false, uint8_t(program), uint8_t(key), uint8_t(velocity)}; }
PlayedNote D(int program, int key, int velocity) { return {true, uint8_t(program), uint8_t(key), uint8_t(velocity)}; }

class Sf2SubsetTest : public ::testing::Test {
protected:
    // Writes bytes to a file and builds a subset of it for notes.
    bool Build(const Bytes& bytes, const std::vector<PlayedNote>& notes, Sf2Subset* subset) {
        // The counter gives each file a new name, so a source that a test still holds open is
        // never overwritten by a later Build.
        const std::string path = m_folder.Write("font" + std::to_string(m_files++) + ".sf2", bytes);
        FILE* f = fopen(path.c_str(), "rb");
        const bool ok = subset->Build(f, notes);
        // Closed before the subset is used, so what follows also shows that reading depends only
        // on the source handed to Read.
        fclose(f);
        return ok;
    }
    // The caller closes the file.
    FILE* Open(const Bytes& bytes) {
        const std::string path = m_folder.Write("source" + std::to_string(m_files++) + ".sf2", bytes);
        return fopen(path.c_str(), "rb");
    }
    TempFolder m_folder;
    int m_files = 0;
};

TEST_F(Sf2SubsetTest, KeepsWhatTheNotesCanSound) {
    struct Case {
        const char* what;
        std::vector<PlayedNote> notes;
        const char* kept;  // Summary of the cut-down file
    };
    // Program 33 at key 20 shows the whole path: bank 0 has no such preset, so Piano steps in with
    // its global zone and its instrument zone; in the instrument the global zone and keys 0 to 59
    // remain, hence Piano:2 twice and PianoLow. Bank 8 does have program 33, which adds Bank8Only,
    // Lead and the Lead sample.
    const Case cases[] = {
        {"low key: global zones and the low zone", {M(0, 40, 100)}, "Piano:2 | Piano:2 | PianoLow"},
        {"high key, loud layer", {M(0, 70, 100)}, "Piano:2 | Piano:2 | PianoHigh"},
        {"high key, soft layer", {M(0, 70, 30)}, "Piano:2 | Piano:2 | PianoSoft"},
        {"every layer", {M(0, 70, 30), M(0, 70, 100), M(0, 40, 1)}, "Piano:2 | Piano:4 | PianoLow PianoHigh PianoSoft"},
        {"program in banks 0 and 8: no fallback", {M(48, 60, 80)},
         "Strings:1 Pad8:1 | Strings:2 Pad8:1 | StringL StringR Pad8"},
        {"velocity range first is honoured; the pair's link dropped", {M(48, 60, 120)},
         "Strings:1 Pad8:1 | Strings:1 Pad8:1 | StringL Pad8"},
        {"no 0:33: falls back to 0:0, and 8:33 is reached", {M(33, 20, 100)},
         "Piano:2 Bank8Only:1 | Piano:2 Lead:1 | PianoLow Lead"},
        {"drum kit 0", {D(0, 36, 100)}, "Standard:1 | Drums:1 | Kick"},
        {"no kit 25: falls back to 128:0", {D(25, 38, 64)}, "Standard:1 | Drums:1 | Snare"},
        {"kit 8 exists: no fallback", {D(8, 38, 64)}, "Room:1 | RoomKit:1 | Room"},
        {"ranges out of place cover every key", {M(5, 100, 100)}, "Odd:1 | Odd:1 | Odd"},
        {"a velocity range out of place covers every velocity", {M(5, 5, 100)}, "Odd:1 | Odd:2 | Odd OddVel"},
        {"kit reached, no zone holds the key", {D(0, 50, 100)}, "Standard:1 | Drums:0 |"},
        {"an out-of-range first zone stays in front", {M(7, 100, 100)}, "Fixup:2 | Lead:0 |"},
        {"no notes", {}, "| |"},
    };
    const Bytes original = Serialize(TestFont());
    FILE* source = Open(original);
    ASSERT_TRUE(source);
    const ReadFont whole = Parse(original);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sf2Subset subset;
        ASSERT_TRUE(Build(original, c.notes, &subset));
        const Bytes bytes = ReadAll(subset, source);
        const ReadFont cut = Parse(bytes);
        EXPECT_EQ(c.kept, Summary(cut));
        ExpectFaithful(cut, whole);
        // Two bytes to a point, padding included: PianoLow alone makes 2 * (100 + 46) = 292 bytes.
        EXPECT_EQ(subset.KeptSampleBytes(), 2 * cut.points.size());
        EXPECT_EQ(subset.WholeSampleBytes(), 2 * whole.points.size());
    }
    fclose(source);
}

TEST_F(Sf2SubsetTest, ReadServesExactlyTheFile) {
    const Bytes original = Serialize(TestFont());
    FILE* source = Open(original);
    ASSERT_TRUE(source);
    Sf2Subset subset;
    EXPECT_EQ(0u, subset.Size());
    ASSERT_TRUE(Build(original, {M(0, 70, 100), M(48, 60, 80), D(0, 36, 100)}, &subset));
    const Bytes whole = ReadAll(subset, source);
    ASSERT_EQ(whole.size(), subset.Size());

    // In small odd-sized steps, across every piece's edges.
    Bytes stepped;
    // Seven divides none of the record sizes, so the steps drift across the edges between tables
    // and samples.
    uint8_t buf[7];
    for (uint64_t at = 0; at < subset.Size(); at += sizeof buf) {
        const size_t n = size_t(std::min<uint64_t>(sizeof buf, subset.Size() - at));
        ASSERT_TRUE(subset.Read(at, buf, n, source));
        stepped.insert(stepped.end(), buf, buf + n);
    }
    EXPECT_EQ(whole, stepped);

    const uint64_t size = subset.Size();
    struct Range {
        uint64_t offset;
        size_t n;
        bool ok;
    };
    // Reading nothing at the very end is allowed, but not beyond it. In the last two ranges offset
    // + n wraps round to 0 in 64 bits, so a check that merely adds them would let them through;
    // they must be refused before anything is written to the seven-byte buffer.
    for (const Range& r : {Range{size, 0, true}, Range{size - 1, 1, true}, Range{size - 1, 2, false},
                           Range{size, 1, false}, Range{size + 1, 0, false}, Range{UINT64_MAX, 1, false},
                           Range{1, SIZE_MAX, false}})
        EXPECT_EQ(r.ok, subset.Read(r.offset, buf, r.n, source)) << r.offset << " + " << r.n;

    // A source that ends early cannot serve the sample data.
    FILE* shortSource = Open(Bytes(original.begin(), original.begin() + 100));
    Bytes out(static_cast<size_t>(size));
    EXPECT_FALSE(subset.Read(0, out.data(), out.size(), shortSource));
    fclose(shortSource);

    // A failed Build keeps nothing.
    EXPECT_FALSE(Build(Bytes(original.begin(), original.end() - 1), {M(0, 70, 100)}, &subset));
    // The subset held a good font until this call, so a size of 0 shows that the earlier contents
    // were dropped too.
    EXPECT_EQ(0u, subset.Size());
    EXPECT_FALSE(subset.Read(0, buf, 1, source));
    fclose(source);
}

// The index field at offset field of record i of a pdta table.
void SetIndex(Bytes& table, size_t recordSize, size_t i, size_t field, uint16_t value) {
    // A record the table does not have is skipped, not written past the end.
    if ((i + 1) * recordSize <= table.size()) {
        table[i * recordSize + field] = uint8_t(value);
        table[i * recordSize + field + 1] = uint8_t(value >> 8);
    }
}

// Patches the 32-bit size of the chunk whose id (or list type) is first found as text.
void SetChunkSize(Bytes& file, const char* idOrType, bool isListType, uint32_t size) {
    const auto at = std::search(file.begin(), file.end(), idOrType, idOrType + 4);
    // A chunk's size follows its id; a list's type comes after the size, so there it lies four
    // bytes before the text found. The id must occur in the file.
    const size_t sizeAt = size_t(at - file.begin()) + (isListType ? -4 : 4);
    for (int i = 0; i < 4; ++i) file[sizeAt + i] = uint8_t(size >> (8 * i));
}

TEST_F(Sf2SubsetTest, RefusesDamagedFiles) {
    struct Case {
        const char* what;
        std::function<void(FontRecipe&)> recipe;  // a change to the font before it is written
        std::function<void(Bytes&)> bytes;    // then to its bytes
        std::vector<PlayedNote> notes = {};   // empty: notes that keep every sample
    };
    // Makes a recipe change that sets the font's edit hook, so the change runs later, inside
    // Serialize, and on the named table alone. Both lambdas copy what they capture because they
    // outlive this call.
    auto table = [](const char* id, std::function<void(Bytes&)> change) {
        return [id, change](FontRecipe& f) {
            f.edit = [id, change](const std::string& t, Bytes& b) {
                if (t == id) change(b);
            };
        };
    };
    // The last case needs notes of its own. Snare starts at point 656; kept alone it moves down to
    // 0, and a loop start of 0 would become -656. With every sample kept nothing moves, and the
    // same loop start would stay within the file.
    const Case cases[] = {
        {"empty file", nullptr, [](Bytes& b) { b.clear(); }},
        {"not RIFF", nullptr, [](Bytes& b) { b[3] = 'X'; }},
        {"truncated in the middle", nullptr, [](Bytes& b) { b.resize(b.size() / 2); }},
        {"truncated by one byte", nullptr, [](Bytes& b) { b.pop_back(); }},
        {"RIFF claims 4 GB", nullptr, [](Bytes& b) { SetChunkSize(b, "RIFF", false, 0xFFFFFFF0u); }},
        {"pdta list claims 2 GB", nullptr, [](Bytes& b) { SetChunkSize(b, "pdta", true, 0x7FFFFFF0u); }},
        {"smpl claims more than its list", nullptr, [](Bytes& b) { SetChunkSize(b, "smpl", false, 0x10000u); }},
        {"24-bit samples (sm24)", [](FontRecipe& f) { f.sm24 = true; }, nullptr},
        {"compressed sample", [](FontRecipe& f) { f.samples[1].type = 0x11; }, nullptr},
        {"sample in ROM", [](FontRecipe& f) { f.samples[5].type = 0x8001; }, nullptr},
        {"instrument index past its table", [](FontRecipe& f) { f.presets[1].zones[0].gens[1] = Inst(7); }, nullptr},
        {"sample index past its table", [](FontRecipe& f) { f.instruments[3].zones[0].gens[0] = Smp(12); }, nullptr},
        {"preset bags not in order", table("phdr", [](Bytes& t) { SetIndex(t, 38, 2, 24, 0); }), nullptr},
        {"zone generators not in order", table("pbag", [](Bytes& t) { SetIndex(t, 4, 2, 0, 0); }), nullptr},
        {"terminal preset past the bags", table("phdr", [](Bytes& t) { SetIndex(t, 38, 8, 24, 500); }), nullptr},
        {"terminal bag past the generators", table("ibag", [](Bytes& t) { SetIndex(t, 4, t.size() / 4 - 1, 0, 500); }),
         nullptr},
        {"modulator table not whole records", table("imod", [](Bytes& t) { t.resize(t.size() + 2); }), nullptr},
        {"sample headers without a terminal record", table("shdr", [](Bytes& t) { t.clear(); }), nullptr},
        {"sample end past the sample data", table("shdr", [](Bytes& t) { SetIndex(t, 46, 0, 24, 60000); }), nullptr},
        {"sample end before its start", table("shdr", [](Bytes& t) { SetIndex(t, 46, 1, 24, 100); }), nullptr},
        {"loop start moved below the file's start", table("shdr", [](Bytes& t) { SetIndex(t, 46, 6, 28, 0); }), nullptr,
         {D(0, 38, 100)}},
    };
    const FontRecipe font = TestFont();
    const std::vector<PlayedNote> all = {M(0, 40, 100), M(0, 70, 100), M(0, 70, 30),  M(48, 60, 80), D(0, 36, 100),
                                         D(0, 38, 100), D(8, 38, 64),   M(5, 5, 100), M(33, 20, 100)};
    Sf2Subset subset;
    // The undamaged font with the same notes must build, or the refusals below would prove nothing
    // about the damage.
    ASSERT_TRUE(Build(Serialize(font), all, &subset));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that changes do not pile up.
        FontRecipe f = font;
        if (c.recipe) c.recipe(f);
        Bytes bytes = Serialize(f);
        if (c.bytes) c.bytes(bytes);
        EXPECT_FALSE(Build(bytes, c.notes.empty() ? all : c.notes, &subset));
        EXPECT_EQ(0u, subset.Size());
    }
}

TEST(NotesPlayed, FollowsProgramsPerChannel) {
    MidiSong song;
    song.events = {
        {0, 0x90, 60, 100, 0},  // before any program change: program 0
        {1, 0xC0, 48, 0, 0},    {2, 0x90, 60, 100, 0},  {3, 0x91, 62, 90, 0},  // channel 1 keeps program 0
        {4, 0x99, 36, 127, 0},  {5, 0xC9, 25, 0, 0},    {6, 0x99, 38, 64, 0},  // the drum channel
        {7, 0x90, 64, 0, 0},    // velocity 0: a note-off
        {8, 0x80, 65, 70, 0},   {9, 0x90, 60, 100, 0},  // played again
        {10, 0xB0, 0, 8, 0},    {11, 0x90, 61, 1, 0},   // a bank select changes nothing here
    };
    // Each note appears once however often it is played, and the order is not that of the tune:
    // melodic notes come before drums, then lower programs and keys first. So key 62 with program
    // 0 stands before key 60 with program 48, although it is played later.
    const std::vector<PlayedNote> expected = {M(0, 60, 100), M(0, 62, 90), M(48, 60, 100), M(48, 61, 1),
                                              D(0, 36, 127), D(25, 38, 64)};
    EXPECT_EQ(expected, NotesPlayed(song));
}

}  // namespace
