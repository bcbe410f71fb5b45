"""The app's icon for the desktop's menu: one of the lessons' letter blocks,
alef with qamats (the first pointed syllable a learner reads), standing on
the teal of the app's palette.

Drawn once for each size of the desktop's icon theme (hicolor), so that each
size is sharp: below 32 pixels the block's rim and shadow are left out, which
would only blur, and the letter fills more of the block.
"""

import hebrew
import layout
import render
import svgdoc as S

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
NAME = "lumeno"     # the icon's name in the theme, as the desktop entry gives it
UNITS = 100          # drawing units across; the picture is scaled to its size
ALEF_QAMATS = "\u05d0\u05b8"


def icon(size):
    small = size < 32
    # The block: a white face on a teal tile with rounded corners.
    inset = 4 if small else 7
    face = 10 if small else 17
    tile = (f'<rect x="{inset}" y="{inset}" width="{UNITS - 2 * inset}" height="{UNITS - 2 * inset}" '
            f'rx="{18 if small else 20}" fill="url(#tile)"/>')
    shadow = "" if small else S.shadow_filter("sh", dy=2, blur=2, opacity=0.3)
    card = (f'<rect x="{face}" y="{face}" width="{UNITS - 2 * face}" height="{UNITS - 2 * face}" '
            f'rx="{10 if small else 12}" fill="{S.PAPER}"' + ("" if small else ' filter="url(#sh)"') + '/>')
    rim = ("" if small else
           f'<rect x="{face + 5}" y="{face + 5}" width="{UNITS - 2 * face - 10}" height="{UNITS - 2 * face - 10}" '
           f'rx="8" fill="none" stroke="#E2ECF2" stroke-width="1.6"/>')
    # The letter with its mark, centred in the face.
    ink = layout.outline_word(hebrew.parse(ALEF_QAMATS), "block", 100, fill=S.INK, mark_scale=1.0)
    room = UNITS - 2 * face - (8 if small else 16)
    s = min(room / ink.width, room / ink.height)
    letter = (f'<g transform="translate({UNITS / 2},{UNITS / 2}) scale({s:.4f}) '
              f'translate({-(ink.x0 + ink.x1) / 2:.1f},{-(ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>')
    defs = ("<defs>" + S.linear("tile", [("0", S.TEAL), ("1", S.TEAL_DARK)]) + shadow + "</defs>")
    return S.document(UNITS, UNITS, defs + tile + card + rim + letter, pixels=(size, size))


def all_icons():
    """The icon at every size, each named as its size ("48x48")."""
    return [render.Picture(f"{s}x{s}", icon(s)) for s in SIZES]
