#!/usr/bin/env python3
"""Prints what a Windows shell link (.lnk) holds, one "key=value" a line:
target (the link's local base path), workdir, arguments, icon, iconindex.
A key the link does not hold is left out. Exit status 1 for a file that is
not a shell link.

    read_shortcut.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, offset, unicode):
    if unicode:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("latin-1")


def link_info_path(data, start):
    """The LinkInfo's local base path and common suffix, "" when it has none."""
    header_size, flags, _volume, base, _network, suffix = struct.unpack_from("<6I", data, start + 4)
    if not flags & 1:  # VolumeIDAndLocalBasePath
        return ""
    if header_size >= 0x24:
        base_unicode, suffix_unicode = struct.unpack_from("<2I", data, start + 28)
        return c_string(data, start + base_unicode, True) + c_string(data, start + suffix_unicode, True)
    return c_string(data, start + base, False) + c_string(data, start + suffix, False)


def read(data):
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C or data[4:20] != LINK_CLSID:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    fields = {"iconindex": str(struct.unpack_from("<i", data, 0x38)[0])}
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        fields["target"] = link_info_path(data, at)
        at += struct.unpack_from("<I", data, at)[0]
    unicode = bool(flags & IS_UNICODE)
    for bit, key in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"), (HAS_WORKING_DIR, "workdir"),
                     (HAS_ARGUMENTS, "arguments"), (HAS_ICON_LOCATION, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            size = count * (2 if unicode else 1)
            raw = data[at + 2:at + 2 + size]
            text = raw.decode("utf-16-le") if unicode else raw.decode("latin-1")
            fields[key] = text.rstrip("\0")  # some writers count the terminating zero
            at += 2 + size
    return fields


def main():
    try:
        with open(sys.argv[1], "rb") as f:
            fields = read(f.read())
    except (OSError, ValueError, IndexError, struct.error) as e:
        print(f"read_shortcut: {sys.argv[1]}: {e}", file=sys.stderr)
        return 1
    for key in ("target", "workdir", "arguments", "icon", "iconindex"):
        if key in fields:
            print(f"{key}={fields[key]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
