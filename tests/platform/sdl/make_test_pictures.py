#!/usr/bin/env python3
"""Writes the PNG fixtures of the picture-decoder tests.

Both pictures are 3 x 2 pixels with the same colours and alphas (rows from the
top), stored two ways: as 8-bit RGBA (colour type 6) and as a palette with a
transparency table (colour type 3). The decoder tests expect exactly these
values back.
"""
import struct
import sys
import zlib

PIXELS = [
    [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0)],
    [(255, 255, 255, 255), (0, 0, 0, 64), (18, 52, 86, 200)],
]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(color_type, rows, extra=b""):
    width, height = len(PIXELS[0]), len(PIXELS)
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgba_png():
    return png(6, [bytes(v for p in row for v in p) for row in PIXELS])


def palette_png():
    palette = [p for row in PIXELS for p in row]
    plte = chunk(b"PLTE", bytes(v for p in palette for v in p[:3]))
    trns = chunk(b"tRNS", bytes(p[3] for p in palette))
    rows = [bytes(palette.index(p) for p in row) for row in PIXELS]
    return png(3, rows, plte + trns)


if __name__ == "__main__":
    rgba_path, palette_path = sys.argv[1], sys.argv[2]
    with open(rgba_path, "wb") as f:
        f.write(rgba_png())
    with open(palette_path, "wb") as f:
        f.write(palette_png())
