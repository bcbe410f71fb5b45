"""The picture pack format, written here and read by the app's ResourcePack.

All numbers are little-endian.
    offset 0   8 bytes   magic "LMNPACK1"
    offset 8   u32       entry count N
    offset 12  N index records, one after another:
                 u16     name length L (1..1024)
                 L bytes the name, UTF-8
                 u32     offset of the entry's bytes from the start of the file
                 u32     size of the entry's bytes
    then       the entries' bytes, in index order
Names are unique. Every entry lies wholly inside the file.
"""

import struct

MAGIC = b"LMNPACK1"


def write_pack(path, entries):
    """entries: list of (name, bytes), written in the given order."""
    names = [n for n, _ in entries]
    if len(set(names)) != len(names):
        raise ValueError("duplicate names in pack")
    index_size = sum(2 + len(n.encode()) + 8 for n in names)
    offset = len(MAGIC) + 4 + index_size
    index, blobs = [], []
    for name, data in entries:
        raw = name.encode()
        if not 1 <= len(raw) <= 1024:
            raise ValueError(f"bad name length: {name!r}")
        index.append(struct.pack("<H", len(raw)) + raw + struct.pack("<II", offset, len(data)))
        blobs.append(data)
        offset += len(data)
    data = MAGIC + struct.pack("<I", len(entries)) + b"".join(index) + b"".join(blobs)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    import os
    os.replace(tmp, path)
    return len(data)
