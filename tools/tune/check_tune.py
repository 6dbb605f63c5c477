#!/usr/bin/env python3
"""Prints what the arranged tune sounds like on paper, for checking by eye.

usage: check_tune.py SONAT_A1.MID [BAR]

Lists the tracks (program, note range, velocities), the harmony of every
half bar as heard in accompaniment, strings and bass, the melody of every
bar, and flags parallel fifths and octaves (melody against bass, and inside
the accompaniment and the strings) and strings rising above the melody.
With BAR, also prints every note of that bar.
"""
import struct
import sys

NAMES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']
CHORDS = {'': [0, 4, 7], 'm': [0, 3, 7], '7': [0, 4, 7, 10], 'm7': [0, 3, 7, 10],
          'dim': [0, 3, 6], 'dim7': [0, 3, 6, 9], 'm7b5': [0, 3, 6, 10]}


def note_name(p):
    return NAMES[p % 12] + str(p // 12 - 1)


def read_vlq(b, i):
    v = 0
    while True:
        c = b[i]
        i += 1
        v = (v << 7) | (c & 0x7F)
        if not c & 0x80:
            return v, i


def read_midi(path):
    data = open(path, 'rb').read()
    assert data[:4] == b'MThd', 'not a MIDI file'
    fmt, count, division = struct.unpack('>HHH', data[8:14])
    pos, tracks = 14, []
    for _ in range(count):
        length = struct.unpack('>I', data[pos + 4:pos + 8])[0]
        b = data[pos + 8:pos + 8 + length]
        pos += 8 + length
        i, tick, running, events = 0, 0, 0, []
        while i < len(b):
            delta, i = read_vlq(b, i)
            tick += delta
            if b[i] == 0xFF:
                size, j = read_vlq(b, i + 2)
                events.append((tick, 'meta', b[i + 1], b[j:j + size]))
                i = j + size
                continue
            if b[i] & 0x80:
                running = b[i]
                i += 1
            n = 1 if (running & 0xF0) in (0xC0, 0xD0) else 2
            events.append((tick, 'ch', running, b[i:i + n]))
            i += n
        tracks.append(events)
    return fmt, division, tracks


def notes_of(events):
    """(start, end, key, velocity) for every note; fails on a hanging note."""
    sounding, notes, program, name = {}, [], None, ''
    for tick, kind, status, d in events:
        if kind == 'meta':
            name = d.decode() if status == 3 else name
            continue
        t = status & 0xF0
        if t == 0xC0:
            program = d[0]
        elif t == 0x90 and d[1] > 0:
            assert d[0] not in sounding, 'key struck twice at %d' % tick
            sounding[d[0]] = (tick, d[1])
        elif t == 0x80 or t == 0x90:
            start, vel = sounding.pop(d[0])
            notes.append((start, tick, d[0], vel))
    assert not sounding, 'hanging notes %s' % sounding
    return name, program, sorted(notes)


def chord_name(pcs, bass_pc):
    best = None
    for root in range(12):
        for quality, iv in CHORDS.items():
            tones = {(root + i) % 12 for i in iv}
            if pcs <= tones and {(root + iv[0]) % 12, (root + iv[1]) % 12} <= pcs:
                score = len(tones) - len(pcs)
                if best is None or score < best[0]:
                    slash = '' if bass_pc == root else '/' + NAMES[bass_pc]
                    best = (score, NAMES[root] + quality + slash)
    return best[1] if best else '?' + str(sorted(pcs))


def sounding_at(notes, tick):
    return sorted(n[2] for n in notes if n[0] <= tick < n[1])


def parallel(before, after):
    """True when two voices move the same way from one perfect interval to the same one."""
    (a0, b0), (a1, b1) = before, after
    if a0 == a1 or b0 == b1 or ((a1 - a0) > 0) != ((b1 - b0) > 0):
        return False
    i0, i1 = (b0 - a0) % 12, (b1 - a1) % 12
    return i0 == i1 and i0 in (0, 7)


def main():
    fmt, div, tracks = read_midi(sys.argv[1])
    tempos = [(t, int.from_bytes(d, 'big')) for t, k, s, d in tracks[0] if k == 'meta' and s == 0x51]
    end = max(ev[-1][0] for ev in tracks)

    def seconds(tick):
        t, last, us = 0.0, 0, 500000
        for at, u in tempos:
            if at >= tick:
                break
            t += (at - last) * us / div
            last, us = at, u
        return (t + (tick - last) * us / div) / 1e6

    print('format %d, %d tracks, %d ticks per quarter, %.1f s' % (fmt, len(tracks), div, seconds(end)))
    parts = []
    for events in tracks[1:]:
        name, program, notes = notes_of(events)
        keys, vels = [n[2] for n in notes], [n[3] for n in notes]
        print('%-14s program %3s  %4d notes  %s..%s  velocity %d..%d' % (
            name, program, len(notes), note_name(min(keys)), note_name(max(keys)), min(vels), max(vels)))
        parts.append(notes)
    melody, accompaniment, strings, bass = parts
    bar = div * 4
    for b in range(end // bar):
        halves = []
        for h in (0, 2 * div):
            t0 = b * bar + h
            heard = [n for p in (accompaniment, strings, bass) for n in p if n[0] < t0 + 2 * div and n[1] > t0]
            if not heard:
                halves.append('--')
                continue
            low = sounding_at(bass, t0) or [min(n[2] for n in heard)]
            halves.append(chord_name({n[2] % 12 for n in heard}, low[0] % 12))
        tune = ' '.join(note_name(n[2]) for n in melody if b * bar <= n[0] < (b + 1) * bar)
        print('%2d %6.1fs  %-22s %s' % (b + 1, seconds(b * bar), ' | '.join(halves), tune))

    print('melody against bass:')
    prev = None
    for n in melody:
        low = sounding_at(bass, n[0])
        if not low or (prev and n[0] - prev[2] > div):  # a rest breaks the line
            prev = None if not low else (n[2], low[0], n[1])
            continue
        if prev and parallel((prev[1], prev[0]), (low[0], n[2])):
            print('  parallel at bar %d beat %.2f' % (n[0] // bar + 1, (n[0] % bar) / div + 1))
        prev = (n[2], low[0], n[1])
    for label, part in (('accompaniment', accompaniment), ('strings', strings)):
        print(label + ' against itself and the bass:')
        before = None
        for t in sorted({n[0] for n in bass}):
            voices, low = sounding_at(part, t), sounding_at(bass, t)
            now = (low[:1] + voices) if low and voices else None
            if before and now and len(before) == len(now) and before != now:
                for i in range(len(now)):
                    for j in range(i + 1, len(now)):
                        if parallel((before[i], before[j]), (now[i], now[j])):
                            print('  parallel at bar %d beat %.2f' % (t // bar + 1, (t % bar) / div + 1))
            before = now
    above = sorted({n[0] // bar + 1 for n in strings
                    if any(m[0] <= n[0] < m[1] and n[2] >= m[2] for m in melody)})
    print('strings at or above the melody in bars:', above)
    if len(sys.argv) > 2:
        b = int(sys.argv[2]) - 1
        for label, part in zip(('melody', 'accompaniment', 'strings', 'bass'), parts):
            print(label, [((n[0] - b * bar) / div + 1, note_name(n[2]), n[3])
                          for n in part if n[0] < (b + 1) * bar and n[1] > b * bar])


if __name__ == '__main__':
    main()
