"""Pointed Hebrew: splitting words into letters with their marks, and drawing
the vowel points, dagesh and shin/sin dots as SVG shapes.

The script face carries no usable points, so every mark of a script picture is
drawn here, placed from the letter's ink box. Block pictures take the points
of the block face itself (shaped by Pango) except on the vowel blocks, which
draw a mark on a dotted-circle placeholder with the same shapes as here.
"""

from dataclasses import dataclass, field

DAGESH = "\u05bc"
SHIN_DOT = "\u05c1"
SIN_DOT = "\u05c2"
VAV = "\u05d5"
YOD = "\u05d9"
PLACEHOLDER = "\u25cc"

# Vowel points by code point -> kind.
VOWELS = {
    "\u05b0": "shva", "\u05b1": "hataf_segol", "\u05b2": "hataf_patah",
    "\u05b3": "hataf_qamats", "\u05b4": "hiriq", "\u05b5": "tsere",
    "\u05b6": "segol", "\u05b7": "patah", "\u05b8": "qamats",
    "\u05b9": "holam", "\u05ba": "holam", "\u05bb": "qubuts", "\u05c7": "qamats",
}
BELOW = {"shva", "hataf_segol", "hataf_patah", "hataf_qamats", "hiriq", "tsere",
         "segol", "patah", "qamats", "qubuts", "patah_right"}


def is_letter(ch):
    return "\u05d0" <= ch <= "\u05ea" or ch == PLACEHOLDER


@dataclass
class Cluster:
    """One letter with the marks written on it."""
    letter: str
    dagesh: bool = False
    dot: str = ""          # "shin", "sin" or ""
    vowels: list = field(default_factory=list)
    holam_right: bool = False   # a holam drawn over the right corner instead of the left

    def text(self):
        """The cluster as pointed text, marks in the order the lessons store them."""
        out = self.letter + (DAGESH if self.dagesh else "")
        out += {"shin": SHIN_DOT, "sin": SIN_DOT}.get(self.dot, "")
        for v in self.vowels:
            out += next((cp for cp, kind in VOWELS.items() if kind == v), "")
        return out


def parse(word):
    """Splits pointed text into clusters; cantillation and other signs are dropped."""
    clusters = []
    for ch in word:
        if is_letter(ch):
            clusters.append(Cluster(ch))
        elif not clusters:
            continue
        elif ch == DAGESH:
            clusters[-1].dagesh = True
        elif ch == SHIN_DOT:
            clusters[-1].dot = "shin"
        elif ch == SIN_DOT:
            clusters[-1].dot = "sin"
        elif ch in VOWELS:
            clusters[-1].vowels.append(VOWELS[ch])
    return clusters


def plain_text(clusters):
    return "".join(c.text() for c in clusters)


class MarkPen:
    """Draws marks in one of two styles at a given body height h (pixels).

    Block style uses diamond dots and square-ended bars like the block face;
    script style uses round dots and rounded bars.
    """

    def __init__(self, h, style, fill, weight=1.0):
        """`weight` makes the dots and bars heavier (not longer nor further
        apart), for a picture that is shown small."""
        self.h = h
        self.style = style
        self.fill = fill
        if style == "script":       # rounder and a little heavier beside the thin strokes
            self.r = 0.08 * h
            self.t = 0.095 * h
            self.bar = 0.19 * h
            self.spread = 0.155 * h
        else:
            self.r = 0.078 * h      # dot radius
            self.t = 0.105 * h      # bar thickness
            self.bar = 0.27 * h     # half length of a patah bar
            self.spread = 0.2 * h   # half distance of two side-by-side dots
        self.r *= weight
        self.t *= weight
        # Half the width of a dot: a diamond reaches further than its radius.
        self.dot_half = self.r * (1.25 if style == "block" else 1.0)
        # A hataf's sheva stands as far from its vowel as the sheva's own two
        # dots stand apart, so it reads as a mark of its own.
        self.hataf_gap = 0.3 * h - 2 * self.dot_half

    def dot(self, x, y, scale=1.0):
        r = self.r * scale
        if self.style == "block":
            d = r * 1.25
            return (f'<path d="M{x:.1f},{y - d:.1f} L{x + d:.1f},{y:.1f} L{x:.1f},{y + d:.1f} '
                    f'L{x - d:.1f},{y:.1f} Z" fill="{self.fill}"/>')
        return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{self.fill}"/>'

    def rect(self, x0, y0, x1, y1):
        rx = 0 if self.style == "block" else min(x1 - x0, y1 - y0) / 2
        return (f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{x1 - x0:.1f}" height="{y1 - y0:.1f}" '
                f'rx="{rx:.1f}" fill="{self.fill}"/>')

    def below_width(self, kind):
        """Half the width that a point under a letter needs."""
        if kind.startswith("hataf"):
            return self.below_width(kind[len("hataf_"):]) + self._hataf_shift()
        if kind in ("patah", "qamats"):
            return self.bar
        if kind == "patah_right":
            return self.bar + 0.3 * self.h
        if kind in ("hiriq", "shva"):
            return self.dot_half
        return self.spread + self.dot_half

    def _hataf_shift(self):
        """How far a hataf's vowel sits right of the centre: half its sheva and gap."""
        return (self.hataf_gap + 2 * self.dot_half) / 2

    def below(self, kind, cx, top):
        """A vowel written under a letter: centred on cx, its top edge at top."""
        h, r, t = self.h, self.r, self.t
        if kind.startswith("hataf"):    # the vowel with a shva on its left
            inner = kind[len("hataf_"):]
            vowel_x = cx + self._hataf_shift()
            shva_x = vowel_x - self.below_width(inner) - self.hataf_gap - self.dot_half
            return self.below(inner, vowel_x, top) + self.below("shva", shva_x, top)
        if kind == "patah_right":       # the furtive patah, set off to the right
            return self.below("patah", cx + 0.3 * h, top)
        if kind == "hiriq":
            return self.dot(cx, top + r)
        if kind == "tsere":
            return self.dot(cx - self.spread, top + r) + self.dot(cx + self.spread, top + r)
        if kind == "segol":
            return (self.dot(cx - self.spread, top + r) + self.dot(cx + self.spread, top + r) +
                    self.dot(cx, top + r + 0.3 * h))
        if kind == "shva":
            return self.dot(cx, top + r) + self.dot(cx, top + r + 0.3 * h)
        if kind == "patah":
            return self.rect(cx - self.bar, top, cx + self.bar, top + t)
        if kind == "qamats":
            return (self.rect(cx - self.bar, top, cx + self.bar, top + t) +
                    self.rect(cx - t / 2, top + t * 0.5, cx + t / 2, top + t + 0.22 * h))
        if kind == "qubuts":            # three dots from the upper left down to the right
            step = 0.2 * h
            return (self.dot(cx - step * 1.1, top + r) + self.dot(cx, top + r + step * 0.85) +
                    self.dot(cx + step * 1.1, top + r + step * 1.7))
        raise ValueError(kind)

    def below_depth(self, kind):
        """How far a point under a letter reaches down from its top edge."""
        h, r, t = self.h, self.r, self.t
        if kind in ("segol", "shva", "hataf_segol", "hataf_patah", "hataf_qamats"):
            return 2 * r + 0.3 * h
        if kind == "qamats":
            return t + 0.22 * h
        if kind in ("patah", "patah_right"):
            return t
        if kind == "qubuts":
            return 2 * r + 0.34 * h
        return 2 * r
