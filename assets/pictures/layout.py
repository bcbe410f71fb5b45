"""Lays out pointed Hebrew right to left and draws it as SVG.

Two ways of drawing:
- `outline_word`: every letter is the face's own outline (a path), every mark is
  drawn by `hebrew.MarkPen`. Used for the script style (its face has no usable
  points) and for the vowel blocks of both styles, whose dotted-circle
  placeholder is not a letter.
- `shaped_word`: the block face draws letters and points itself through Pango
  (an SVG <text>), so the face's own mark placement is kept. Its ink box is
  estimated from the face's metrics.

Both return an `Ink` with the SVG and the ink box in pixels, with the baseline
at y = 0 and the word's right edge at x = 0 (Hebrew grows to the left).
"""

from dataclasses import dataclass
from xml.sax.saxutils import escape

import fonts
import hebrew

PLACEHOLDER = "\u25cc"
FINAL_DESCENDERS = set("\u05da\u05df\u05e3\u05e5\u05e7")


@dataclass
class Ink:
    svg: str
    x0: float
    y0: float
    x1: float
    y1: float

    def union(self, x0, y0, x1, y1):
        self.x0, self.y0 = min(self.x0, x0), min(self.y0, y0)
        self.x1, self.y1 = max(self.x1, x1), max(self.y1, y1)

    @property
    def width(self):
        return self.x1 - self.x0

    @property
    def height(self):
        return self.y1 - self.y0


# Body heights in font units: the height of a letter without ascender or
# descender, and where that body sits. The script face draws its letters on a
# raised line.
BODY = {"block": (0, 680), "script": (244, 732)}

# Hand-placed dagesh spots in the script face, as fractions of the ink box
# from its left and from its top, where the open-space search picks badly.
SCRIPT_DAGESH = {}
_spots = {}


def script_dagesh(ch, r_units):
    if ch in SCRIPT_DAGESH:
        return SCRIPT_DAGESH[ch]
    if ch not in _spots:
        _spots[ch] = fonts.open_spot(fonts.face("script"), ch, r_units * 1.3)
    return _spots[ch]


class GlyphSource:
    """Outlines, ink boxes and advances of one style's letters at a pixel scale."""

    def __init__(self, style, body_px):
        self.style = style
        self.face = fonts.face("block" if style == "block" else "script")
        base, top = BODY[style]
        self.base = base
        self.k = body_px / (top - base)      # pixels per font unit
        self.body = body_px

    def box(self, ch):
        if ch == PLACEHOLDER:
            return (self.body * 0.1, -self.body, self.body * 1.1, 0.0)
        x0, y0, x1, y1 = self.face.bounds(ch)
        k = self.k
        return (x0 * k, -(y1 - self.base) * k, x1 * k, -(y0 - self.base) * k)

    def advance(self, ch):
        if ch == PLACEHOLDER:
            return self.body * 1.2
        return self.face.advance(ch) * self.k

    def draw(self, ch, x, fill, faint):
        """The letter with its origin at x on the baseline."""
        if ch == PLACEHOLDER:
            x0, y0, x1, y1 = self.box(ch)
            cx, cy, r = x + (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2
            return (f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="none" stroke="{faint}" '
                    f'stroke-width="{self.body * 0.085:.1f}" stroke-linecap="round" '
                    f'stroke-dasharray="0.1 {r * 0.52:.1f}"/>')
        return (f'<path transform="translate({x:.2f},{self.base * self.k:.2f}) scale({self.k:.5f},{-self.k:.5f})" '
                f'd="{self.face.outline(ch)}" fill="{fill}"/>')


def outline_word(clusters, style, body_px, fill="#1B2A4A", faint="#A8BCCB", tracking=0.03,
                 mark_scale=1.0):
    """Draws clusters right to left with outlines and drawn marks (see module doc).

    mark_scale enlarges the points against the letters (the vowel blocks show
    a point as their subject)."""
    src = GlyphSource(style, body_px)
    pen = hebrew.MarkPen(body_px * mark_scale, style, fill)
    h = body_px
    parts = []
    ink = None
    x_right = 0.0
    for i, c in enumerate(clusters):
        ch = c.letter
        bx0, by0, bx1, by1 = src.box(ch)
        adv = src.advance(ch)
        below = [v for v in c.vowels if v in hebrew.BELOW]
        need = max([pen.below_width(v) * 2 + h * 0.12 for v in below] + [0])
        if i:
            x_right -= h * tracking
        slot = max(adv, need)
        if slot > adv:      # a wide point below: centre the letter over it
            origin = x_right - slot / 2 - (bx0 + bx1) / 2
        else:
            origin = x_right - adv
        x_right -= slot
        lx0, lx1 = origin + bx0, origin + bx1
        ly0, ly1 = by0, by1
        parts.append(src.draw(ch, origin, fill, faint))
        if ink is None:
            ink = Ink("", lx0, ly0, lx1, ly1)
        ink.union(lx0, ly0, lx1, ly1)
        w = lx1 - lx0
        is_vav = ch == hebrew.VAV
        holam = "holam" in c.vowels
        # Dagesh, or the shuruk dot beside a vav.
        if c.dagesh:
            if is_vav and not below and not holam:
                x, y = lx0 - pen.r * 1.6, -h * 0.5
                if style == "script":
                    x, y = lx0 + w * 0.15 - pen.r * 2.2, -h * 0.45
            elif style == "script":
                spot = script_dagesh(ch, pen.r * 1.05 / src.k)
                if spot:
                    x, y = lx0 + w * spot[0], ly0 + (ly1 - ly0) * spot[1]
                else:           # no room inside: beside the letter
                    x, y = lx0 - pen.r * 1.6, (ly0 + ly1) / 2
            else:
                x, y = (lx0 + lx1) / 2, -h * 0.45
            parts.append(pen.dot(x, y, 1.05))
            ink.union(x - pen.r * 1.3, y - pen.r * 1.3, x + pen.r * 1.3, y + pen.r * 1.3)
        # Shin and sin dots above the letter's right or left arm.
        if c.dot:
            y = ly0 - h * 0.16
            x = lx1 - pen.r * 1.2 if c.dot == "shin" else lx0 + pen.r * 1.2
            parts.append(pen.dot(x, y))
            ink.union(x - pen.r * 1.3, y - pen.r * 1.3, x + pen.r * 1.3, y + pen.r * 1.3)
        if holam:
            y = ly0 - h * 0.16
            if is_vav:
                x = lx0 + w * (0.7 if style == "script" else 0.35)
            elif c.holam_right:
                x = lx1 + pen.r * 0.3
            elif ch == PLACEHOLDER:
                x = lx0 - pen.r * 0.3
            else:
                x = lx0 + pen.r * 0.6
            parts.append(pen.dot(x, y))
            ink.union(x - pen.r * 1.3, y - pen.r * 1.3, x + pen.r * 1.3, y + pen.r * 1.3)
        for v in below:
            cx = (lx0 + lx1) / 2
            top = h * 0.17
            if ch == "\u05da":                 # final kaf holds its point inside
                cx, top = lx0 + w * 0.3, -h * 0.55
            elif ch == "\u05e7":               # kuf: under the bowl, not the stem
                cx = lx0 + w * 0.66
            elif ch in FINAL_DESCENDERS:
                top = ly1 + h * 0.12
            elif style == "script" and ch != PLACEHOLDER:
                cx = lx0 + w * 0.45         # the script face leans right
            parts.append(pen.below(v, cx, top))
            half = pen.below_width(v)
            ink.union(cx - half - pen.r, top, cx + half + pen.r, top + pen.below_depth(v))
    ink.svg = "".join(parts)
    return ink


def shaped_word(clusters, body_px, fill="#1B2A4A", weight=0.0):
    """Draws clusters as one Pango-shaped text run in the block face; `weight`
    (pixels) outlines letters and points alike in their own colour, which
    makes both heavier for a picture shown small."""
    f = fonts.face("block")
    base, top = BODY["block"]
    k = body_px / (top - base)
    size = f.upm * k
    advance = sum(f.advance(c.letter) for c in clusters) * k
    ink = None
    x_right = 0.0
    for c in clusters:
        adv = f.advance(c.letter) * k
        origin = x_right - adv
        x_right = origin
        x0, y0, x1, y1 = f.bounds(c.letter)
        box = (origin + x0 * k, -y1 * k, origin + x1 * k, -y0 * k)
        if ink is None:
            ink = Ink("", *box)
        ink.union(*box)
        marks = [next(p for p, kind in hebrew.VOWELS.items() if kind == v) for v in c.vowels]
        if c.dot:
            marks.append(hebrew.SHIN_DOT)
        for cp in marks:
            mb = f.bounds(cp)
            if mb:      # marks hang from the letter; only their height is taken
                ink.union(box[0], -mb[3] * k, box[2], -mb[1] * k)
    ink.union(ink.x0, -body_px, ink.x1, 0)
    if weight:
        ink.union(ink.x0 - weight / 2, ink.y0 - weight / 2, ink.x1 + weight / 2, ink.y1 + weight / 2)
    text = escape(hebrew.plain_text(clusters))
    outline = (f' stroke="{fill}" stroke-width="{weight:.1f}" stroke-linejoin="round"' if weight else "")
    ink.svg = (f'<text x="{-advance / 2:.1f}" y="0" font-family="{f.family}" font-weight="bold" '
               f'font-size="{size:.1f}" text-anchor="middle" fill="{fill}"{outline}>{text}</text>')
    return ink
