/*
 * Serialises an arrangement into the bytes of a MIDI file. Score-wide data and each part are first
 * turned into lists of events at absolute ticks, in no particular time order. EncodeTrack then
 * sorts each list, converts the ticks to gaps between events and wraps the result in a
 * length-prefixed chunk. The header chunk comes first, then the conductor track, then the parts in
 * their given order.
 */
#include "assets/tune/smf.h"

#include <algorithm>

namespace tune {

namespace {

struct Event {
    int tick;
    // Note-offs come before note-ons so that a pitch repeated without a gap is released and then
    // struck; the other way round, the release would cut off the new note.
    int order;  // at one tick: meta 0, program 1, controller 2, note-off 3, note-on 4
    std::vector<uint8_t> bytes;
};

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte:
// 480 becomes 83 60 in hex. Groups are collected lowest first and emitted backwards. Five bytes
// hold any 32-bit value, and zero still yields one byte.
void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n) out.push_back(buf[--n]);
}

// Keeps only the lowest given number of bytes, highest first: 480 in two bytes is 01 E0.
void PutBig(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {0xFF, type};
    PutVlq(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// The id must have at least four characters. The length counts the body alone, without the id or
// itself.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(id, id + 4);
    PutBig(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> EncodeTrack(std::vector<Event> events, int endTick) {
    // The stable sort keeps events of equal tick and order as they were added, such as volume
    // before pan.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    int now = 0;
    for (const Event& e : events) {
        // Times are stored as gaps from the previous event: ticks 0, 480, 480 become 0, 480, 0.
        // Sorting keeps the gaps from going negative.
        PutVlq(body, static_cast<uint32_t>(e.tick - now));
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end marker waits until endTick. If the last event lies beyond that, the gap is held at 0
    // rather than wrapping to a huge unsigned value.
    PutVlq(body, static_cast<uint32_t>(std::max(0, endTick - now)));
    const std::vector<uint8_t> end = Meta(0x2F, {});
    body.insert(body.end(), end.begin(), end.end());
    return Chunk("MTrk", body);
}

std::vector<Event> ConductorEvents(const Arrangement& a, const Score& score, const std::string& title) {
    std::vector<Event> ev;
    ev.push_back({0, 0, Meta(0x03, Text(title))});
    // Numerator, denominator as a power of two, clocks per click, 32nds per quarter.
    ev.push_back({0, 0, Meta(0x58, {static_cast<uint8_t>(score.beatsPerBar), 2, 24, 8})});
    // Flats are negative counts stored in two's complement, so -3 is written as FD hex. The final
    // 0 marks a major key.
    ev.push_back({0, 0, Meta(0x59, {static_cast<uint8_t>(static_cast<int8_t>(score.keySharps)), 0})});
    for (const TempoChange& t : a.tempo) {
        std::vector<uint8_t> us;
        // Tempo takes three bytes: 500000 microseconds, or 120 quarters a minute, is 07 A1 20.
        PutBig(us, static_cast<uint32_t>(t.microsPerQuarter), 3);
        ev.push_back({t.tick, 0, Meta(0x51, us)});
    }
    return ev;
}

std::vector<Event> PartEvents(const Part& p) {
    const uint8_t ch = static_cast<uint8_t>(p.channel & 0x0F);
    auto cc = [&](uint8_t number, int value) {
        return Event{0, 2, {static_cast<uint8_t>(0xB0 | ch), number, static_cast<uint8_t>(value & 0x7F)}};
    };
    std::vector<Event> ev;
    ev.push_back({0, 0, Meta(0x03, Text(p.name))});
    ev.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(p.program & 0x7F)}});
    ev.push_back(cc(7, p.volume));
    ev.push_back(cc(10, p.pan));
    ev.push_back(cc(91, 40));  // reverb send
    ev.push_back(cc(93, 0));   // chorus send
    for (const Note& n : p.notes) {
        const uint8_t key = static_cast<uint8_t>(n.pitch & 0x7F);
        ev.push_back({n.tick, 4, {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(n.velocity & 0x7F)}});
        // Relies on a positive length: with zero, the note-off would sort ahead of its own note-on
        // and leave the note sounding.
        ev.push_back({n.tick + n.length, 3, {static_cast<uint8_t>(0x80 | ch), key, 64}});
    }
    return ev;
}

}  // namespace

std::vector<uint8_t> EncodeMidi(const Arrangement& a, const Score& score, const std::string& title) {
    std::vector<uint8_t> header;
    PutBig(header, 1, 2);  // format 1
    // The extra one is the conductor track; the count must match the track chunks appended below.
    PutBig(header, static_cast<uint32_t>(1 + a.parts.size()), 2);
    PutBig(header, TICKS_PER_QUARTER, 2);
    std::vector<uint8_t> out = Chunk("MThd", header);
    const std::vector<uint8_t> conductor = EncodeTrack(ConductorEvents(a, score, title), a.endTick);
    out.insert(out.end(), conductor.begin(), conductor.end());
    for (const Part& p : a.parts) {
        const std::vector<uint8_t> track = EncodeTrack(PartEvents(p), a.endTick);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

}  // namespace tune
