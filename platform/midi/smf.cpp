#include "platform/midi/smf.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace midi {
namespace {

constexpr uint32_t DEFAULT_TEMPO_US = 500000;  // 120 beats per minute

// One event before the tempo map is applied.
struct TickEvent {
    uint64_t tick;
    uint16_t track;
    uint8_t status;   // 0xFF with data1 = 0x51: tempo change, tempo in value
    uint8_t data1;
    uint8_t data2;
    uint32_t tempo;
};

uint32_t ReadBigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Reads the chunks' data bytes with bounds checks.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    bool Byte(uint8_t* out) {
        if (m_pos >= m_size) return false;
        *out = m_data[m_pos++];
        return true;
    }
    // A variable-length number of at most four bytes (28 bits).
    bool VarLen(uint32_t* out) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(&b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                *out = v;
                return true;
            }
        }
        return false;
    }
    bool Skip(uint32_t n) {
        if (n > m_size - m_pos) return false;
        m_pos += n;
        return true;
    }
    const uint8_t* Here() const { return m_data + m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

int DataBytesOf(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Reads one track chunk's events into out. lastTick receives the track's
// final time (its end-of-track event, or its last event).
int ReadTrack(const uint8_t* data, uint32_t size, uint16_t track, std::vector<TickEvent>* out,
              uint64_t* lastTick) {
    ByteReader r(data, size);
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        if (!r.VarLen(&delta)) return SMF_DAMAGED;
        tick += delta;
        uint8_t b;
        if (!r.Byte(&b)) return SMF_DAMAGED;
        TickEvent ev{tick, track, 0, 0, 0, 0};
        if (out->size() >= SMF_MAX_EVENTS) return SMF_TOO_LARGE;
        if (b == 0xFF) {  // meta event
            uint8_t type;
            uint32_t len;
            if (!r.Byte(&type) || !r.VarLen(&len)) return SMF_DAMAGED;
            const uint8_t* body = r.Here();
            if (!r.Skip(len)) return SMF_DAMAGED;
            if (type == 0x51) {
                if (len != 3) return SMF_DAMAGED;
                ev.status = 0xFF;
                ev.data1 = 0x51;
                ev.tempo = std::max<uint32_t>(1, ReadBigEndian(body, 3));
                out->push_back(ev);
            } else if (type == 0x2F) {
                *lastTick = tick;
                return SMF_OK;  // bytes after the end of the track are ignored
            }
        } else if (b == 0xF0 || b == 0xF7) {  // system exclusive: dropped
            uint32_t len;
            if (!r.VarLen(&len) || !r.Skip(len)) return SMF_DAMAGED;
        } else if (b > 0xF0) {
            return SMF_DAMAGED;  // system common and real-time bytes do not belong in a file
        } else {
            // Running status is kept across meta and system-exclusive
            // events: files that rely on that are common.
            uint8_t d[2] = {0, 0};
            int first = 0;
            if (b & 0x80) {
                running = b;
            } else {
                if (!running) return SMF_DAMAGED;
                d[0] = b;
                first = 1;
            }
            for (int i = first; i < DataBytesOf(running); ++i) {
                if (!r.Byte(&d[i])) return SMF_DAMAGED;
            }
            if ((d[0] | d[1]) & 0x80) return SMF_DAMAGED;
            ev.status = running;
            ev.data1 = d[0];
            ev.data2 = d[1];
            out->push_back(ev);
        }
        *lastTick = tick;
    }
    return SMF_OK;
}

// Applies the tempo map: converts ticks to microseconds, drops the tempo
// events. Fails when the song would be absurdly long.
int ApplyTempoMap(std::vector<TickEvent>& ticks, uint64_t endTick, int division, MidiSong* song) {
    std::stable_sort(ticks.begin(), ticks.end(), [](const TickEvent& a, const TickEvent& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return a.track < b.track;
    });
    // Time in microseconds, as a long double so that no tick count and
    // tempo can overflow before the length check.
    long double baseUs = 0;
    uint64_t baseTick = 0;
    uint32_t tempo = DEFAULT_TEMPO_US;
    auto timeOf = [&](uint64_t tick) {
        return baseUs + static_cast<long double>(tick - baseTick) * tempo / division;
    };
    song->events.reserve(ticks.size());
    for (const TickEvent& t : ticks) {
        const long double us = timeOf(t.tick);
        if (us > SMF_MAX_LENGTH_US) return SMF_DAMAGED;
        if (t.status == 0xFF) {
            baseUs = us;
            baseTick = t.tick;
            tempo = t.tempo;
            ++song->tempoChanges;
            continue;
        }
        song->events.push_back({static_cast<uint64_t>(us), t.status, t.data1, t.data2, t.track});
    }
    const long double endUs = timeOf(std::max(endTick, baseTick));
    if (endUs > SMF_MAX_LENGTH_US) return SMF_DAMAGED;
    song->lengthUs = static_cast<uint64_t>(endUs);
    return SMF_OK;
}

int Parse(const uint8_t* data, size_t size, MidiSong* song) {
    if (size > SMF_MAX_FILE_BYTES) return SMF_TOO_LARGE;
    if (size < 8 || std::string(reinterpret_cast<const char*>(data), 4) != "MThd") return SMF_NOT_MIDI;
    const uint32_t headerLen = ReadBigEndian(data + 4, 4);
    if (headerLen < 6 || headerLen > size - 8) return SMF_DAMAGED;
    const int format = static_cast<int>(ReadBigEndian(data + 8, 2));
    const int declaredTracks = static_cast<int>(ReadBigEndian(data + 10, 2));
    const uint32_t division = ReadBigEndian(data + 12, 2);
    if (format == 2) return SMF_UNSUPPORTED;
    if (format > 2) return SMF_DAMAGED;
    if (division & 0x8000) return SMF_UNSUPPORTED;  // SMPTE frames
    if (division == 0 || declaredTracks == 0) return SMF_DAMAGED;
    if (format == 0 && declaredTracks != 1) return SMF_DAMAGED;

    std::vector<TickEvent> ticks;
    uint64_t endTick = 0;
    size_t pos = 8 + headerLen;
    int track = 0;
    while (track < declaredTracks) {
        if (size - pos < 8) return SMF_DAMAGED;  // fewer tracks than the header says
        const uint32_t len = ReadBigEndian(data + pos + 4, 4);
        if (len > size - pos - 8) return SMF_DAMAGED;
        if (std::string(reinterpret_cast<const char*>(data + pos), 4) == "MTrk") {
            uint64_t last = 0;
            const int rc = ReadTrack(data + pos + 8, len, static_cast<uint16_t>(track), &ticks, &last);
            if (rc != SMF_OK) return rc;
            endTick = std::max(endTick, last);
            ++track;
        }  // chunks of other kinds are skipped
        pos += 8 + static_cast<size_t>(len);
    }
    song->format = format;
    song->trackCount = track;
    song->division = static_cast<int>(division);
    return ApplyTempoMap(ticks, endTick, static_cast<int>(division), song);
}

}  // namespace

int ParseMidiData(const uint8_t* data, size_t size, MidiSong* song) {
    *song = MidiSong();
    const int rc = Parse(data, size, song);
    if (rc != SMF_OK) *song = MidiSong();
    return rc;
}

int ReadMidiFile(const std::string& path, MidiSong* song) {
    *song = MidiSong();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return SMF_NO_FILE;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (bytes.size() + n > SMF_MAX_FILE_BYTES) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (tooLarge) return SMF_TOO_LARGE;
    if (readError) return SMF_NO_FILE;
    return ParseMidiData(bytes.data(), bytes.size(), song);
}

}  // namespace midi
}  // namespace platform
