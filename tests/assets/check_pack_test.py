#!/usr/bin/env python3
"""The build's pack check (assets/pictures/check_pack.py) on packs made here
with the generator's own writer: a whole pack passes and gets its stamp; each
damage a pack can have fails with a line that names it, and no stamp.

    check_pack_test.py <assets/pictures folder> <scratch folder>
"""

import os
import struct
import subprocess
import sys
import zlib

PICTURES, SCRATCH = sys.argv[1:3]
sys.path.insert(0, PICTURES)
import pack  # noqa: E402

CHECK = os.path.join(PICTURES, "check_pack.py")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height):
    """A whole grey PNG file of width x height (its pixels all one grey)."""
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    rows = b"".join(b"\x00" + b"\x80" * width for _ in range(min(height, 4)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def check(data, name):
    path = os.path.join(SCRATCH, name + ".pack")
    stamp = path + ".checked"
    with open(path, "wb") as f:
        f.write(data)
    if os.path.exists(stamp):
        os.remove(stamp)
    run = subprocess.run([sys.executable, CHECK, path, stamp], capture_output=True, text=True)
    return run.returncode, run.stderr, os.path.exists(stamp)


def made(entries):
    path = os.path.join(SCRATCH, "made.pack")
    pack.write_pack(path, entries)
    with open(path, "rb") as f:
        return f.read()


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    good = made([("Lesson1", png(3, 2)), ("mainmenu", png(2048, 2048)), ("kotel", png(5, 5))])
    failures = []

    status, err, stamped = check(good, "good")
    if status != 0 or err or not stamped:
        failures.append(f"a whole pack: status {status}, stamp {stamped}, {err!r}")

    damaged_png = bytearray(png(5, 5))
    damaged_png[-20] ^= 0xFF
    cases = [
        ("cut in half", good[:len(good) // 2], "runs past the end of the pack"),
        ("cut inside its index", good[:20], "index breaks off after"),
        ("not a pack", b"PNG" + good[3:], "no picture pack"),
        ("a picture with a bad check sum", made([("a", png(3, 2)), ("b", bytes(damaged_png))]),
         "the picture 'b': its IDAT chunk fails its check sum"),
        ("a picture cut short", made([("a", png(3, 2)[:-6])]), "the picture 'a': it is cut short"),
        ("a picture too large for the app", made([("a", png(2049, 1))]),
         "the picture 'a': it is 2049 x 1 pixels, larger than the 2048 x 2048"),
        ("no PNG at all", made([("a", b"GIF89a")]), "the picture 'a': it is no PNG file"),
    ]
    for what, data, says in cases:
        status, err, stamped = check(data, what.replace(" ", "_"))
        if status != 1 or stamped or says not in err:
            failures.append(f"{what}: status {status}, stamp {stamped}, said {err!r}, not {says!r}")
        elif not all(line.startswith("check_pack: ") and " is damaged: " in line for line in err.splitlines()):
            failures.append(f"{what}: lines not in the check's form: {err!r}")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"the pack check passes a whole pack and fails {len(cases)} damaged ones, naming the damage")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
