#!/usr/bin/env python3
"""Checks a picture pack before the build builds it into the app, and fails
the build (exit status 1, one line for each fault) when it is damaged.

    check_pack.py PACK [STAMP]

A pack passes when its index reads whole (the format is in pack.py), every
entry lies inside the file, the names are unique, and every entry is a whole
PNG file: the signature, the header chunk first, every chunk inside the file
and matching its check sum, up to the end chunk, and a picture no larger than
the app decodes (MAX_SIDE on a side). STAMP, when given, is written once the
pack passes, for the build to depend on.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from pack import MAGIC  # noqa: E402

# As the app's decoder (ImageDecoder::MaxSide): a larger picture is refused.
MAX_SIDE = 2048
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_fault(data):
    """Why `data` is not a whole PNG file the app decodes, or None."""
    if not data.startswith(PNG_SIGNATURE):
        return "it is no PNG file"
    pos = len(PNG_SIGNATURE)
    first = True
    while pos + 12 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        if length > len(data) - pos - 12:
            return f"it is cut short inside its {kind.decode('latin-1')} chunk"
        body = data[pos + 4:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        if zlib.crc32(body) & 0xFFFFFFFF != crc:
            return f"its {kind.decode('latin-1')} chunk fails its check sum"
        if first:
            if kind != b"IHDR" or length < 8:
                return "it does not begin with its header chunk"
            width, height = struct.unpack_from(">II", data, pos + 8)
            if width > MAX_SIDE or height > MAX_SIDE:
                return f"it is {width} x {height} pixels, larger than the {MAX_SIDE} x {MAX_SIDE} the app decodes"
            first = False
        if kind == b"IEND":
            return None
        pos += 12 + length
    return "it is cut short (it has no end chunk)"


def faults(data):
    """Every fault of the pack `data`, one line each; empty when it is whole."""
    if not data.startswith(MAGIC):
        return ["it is no picture pack (its first bytes are not the pack's mark)"]
    if len(data) < len(MAGIC) + 4:
        return ["it ends before its entry count"]
    (count,) = struct.unpack_from("<I", data, len(MAGIC))
    pos = len(MAGIC) + 4
    found, seen = [], set()
    for i in range(count):
        if pos + 2 > len(data):
            found.append(f"its index breaks off after {i} of its {count} entries")
            break
        (length,) = struct.unpack_from("<H", data, pos)
        if not 1 <= length <= 1024 or pos + 2 + length + 8 > len(data):
            found.append(f"its index breaks off after {i} of its {count} entries")
            break
        name = data[pos + 2:pos + 2 + length].decode("utf-8", "replace")
        offset, size = struct.unpack_from("<II", data, pos + 2 + length)
        pos += 2 + length + 8
        if offset + size > len(data):
            found.append(f"the entry '{name}' runs past the end of the pack")
            continue
        if name in seen:
            found.append(f"the name '{name}' is given twice")
            continue
        seen.add(name)
        fault = png_fault(data[offset:offset + size])
        if fault:
            found.append(f"the picture '{name}': {fault}")
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: check_pack.py PACK [STAMP]", file=sys.stderr)
        return 2
    path = argv[1]
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        print(f"check_pack: cannot read {path}: {error.strerror}", file=sys.stderr)
        return 1
    found = faults(data)
    for fault in found:
        print(f"check_pack: {path} is damaged: {fault}", file=sys.stderr)
    if found:
        return 1
    if len(argv) == 3:
        with open(argv[2], "w") as f:
            f.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
