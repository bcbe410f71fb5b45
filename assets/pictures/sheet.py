"""The contact sheet: every generated picture, scaled into a cell, with its name."""

import base64
import struct

import svgdoc as S


def png_size(data):
    """Width and height from a PNG's header."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


def contact_sheet(sections, columns=12, cell=220):
    """sections: list of (title, [(name, png bytes)]) -> SVG text."""
    label_h, title_h, pad = 34, 64, 10
    width = columns * cell + 2 * pad
    parts, y = [], pad
    for title, items in sections:
        parts.append(S.text(pad + 6, y + 44, f"{title} ({len(items)})", 36, anchor="start"))
        y += title_h
        for i, (name, data) in enumerate(items):
            cx, cy = pad + (i % columns) * cell, y + (i // columns) * (cell + label_h)
            w, h = png_size(data)
            s = min((cell - 12) / w, (cell - 12) / h)
            dw, dh = w * s, h * s
            href = "data:image/png;base64," + base64.b64encode(data).decode("ascii")
            parts.append(f'<rect x="{cx + 2}" y="{cy + 2}" width="{cell - 4}" height="{cell - 4}" fill="#C9CED6"/>')
            parts.append(f'<image x="{cx + (cell - dw) / 2:.1f}" y="{cy + (cell - dh) / 2:.1f}" '
                         f'width="{dw:.1f}" height="{dh:.1f}" preserveAspectRatio="none" xlink:href="{href}"/>')
            label = name if len(name) <= 24 else name[:23] + "\u2026"
            parts.append(S.text(cx + cell / 2, cy + cell + 24, f"{label} {w}x{h}", 17, bold=False))
        rows = (len(items) + columns - 1) // columns
        y += rows * (cell + label_h) + pad
    return S.document(width, y + pad, "".join(parts), background="#F4F5F7")
