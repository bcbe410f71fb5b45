"""Font lookup and glyph geometry for the picture generator.

Fonts are found at build time through fontconfig (fc-match); a font whose
family does not match what was asked for counts as missing, since fc-match
always answers with some fallback face.
"""

import subprocess
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

# The faces the pictures use: key -> (fontconfig pattern, family, Debian package).
FACES = {
    "block": ("David CLM:style=Bold", "David CLM", "culmus"),
    "script": ("Lilach", "Lilach", "fonts-ldco"),
    "sans": ("Liberation Sans:style=Regular", "Liberation Sans", "fonts-liberation"),
    "sansBold": ("Liberation Sans:style=Bold", "Liberation Sans", "fonts-liberation"),
}


class MissingFont(Exception):
    pass


def _match(pattern):
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}\n%{family}", pattern],
                             capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as err:
        raise MissingFont(f"fc-match failed for '{pattern}': {err}") from err
    lines = out.split("\n")
    return lines[0], (lines[1] if len(lines) > 1 else "")


class Face:
    """One font file: metrics in font units and glyph outlines as SVG paths."""

    def __init__(self, key):
        pattern, family, package = FACES[key]
        path, families = _match(pattern)
        if family not in [f.strip() for f in families.split(",")]:
            raise MissingFont(
                f"font '{family}' not found (fontconfig offers '{families}' at {path}); "
                f"install the Debian package {package}")
        self.key = key
        self.family = family
        self.path = path
        self.font = TTFont(path)
        self.upm = self.font["head"].unitsPerEm
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.hmtx = self.font["hmtx"]
        self._bounds = {}

    def has(self, ch):
        return ord(ch) in self.cmap

    def glyph_name(self, ch):
        return self.cmap[ord(ch)]

    def advance(self, ch):
        """Advance width of a character in font units (0 when absent)."""
        if not self.has(ch):
            return 0
        return self.hmtx[self.glyph_name(ch)][0]

    def bounds(self, ch):
        """Ink box (xMin, yMin, xMax, yMax) in font units, y up; None when blank."""
        if ch not in self._bounds:
            pen = BoundsPen(self.glyphs)
            self.glyphs[self.glyph_name(ch)].draw(pen)
            self._bounds[ch] = pen.bounds
        return self._bounds[ch]

    def outline(self, ch):
        """SVG path data of a character's outline in font units, y up."""
        pen = SVGPathPen(self.glyphs)
        self.glyphs[self.glyph_name(ch)].draw(pen)
        return pen.getCommands()


_faces = {}


def face(key):
    if key not in _faces:
        _faces[key] = Face(key)
    return _faces[key]


def check_all():
    """Looks every face up once; exits with a clear message when one is missing."""
    for key in FACES:
        try:
            face(key)
        except MissingFont as err:
            sys.exit(f"picture generator: {err}")


def flatten(face, ch, steps=8):
    """The outline of a character as closed polygons of points (font units)."""
    from fontTools.pens.recordingPen import RecordingPen
    pen = RecordingPen()
    face.glyphs[face.glyph_name(ch)].draw(pen)
    polys, cur, last = [], [], None
    for op, args in pen.value:
        if op == "moveTo":
            cur, last = [args[0]], args[0]
        elif op == "lineTo":
            cur.append(args[0])
            last = args[0]
        elif op in ("qCurveTo", "curveTo"):
            pts = [last] + list(args)
            if op == "qCurveTo" and len(pts) > 3:       # implied on-curve points
                expanded = [pts[0]]
                for i in range(1, len(pts) - 2):
                    expanded += [pts[i], ((pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2)]
                expanded += pts[-2:]
                segs = [expanded[i:i + 3] for i in range(0, len(expanded) - 2, 2)]
            else:
                segs = [pts]
            for seg in segs:
                for s in range(1, steps + 1):
                    t = s / steps
                    cur.append(_bezier(seg, t))
            last = args[-1]
        elif op in ("closePath", "endPath"):
            if cur:
                polys.append(cur)
            cur = []
    return polys


def _bezier(p, t):
    while len(p) > 1:
        p = [((1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]) for a, b in zip(p, p[1:])]
    return p[0]


def _inside(polys, x, y):
    hit = False
    for poly in polys:
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
    return hit


def open_spot(face_, ch, min_clear):
    """The point inside a letter's ink box that lies farthest from its strokes,
    preferring the middle: where a dagesh can sit without touching the letter.
    Returns fractions (from the left, from the top) or None when no spot is
    at least min_clear font units away from the strokes."""
    polys = flatten(face_, ch)
    pts = [p for poly in polys for p in poly]
    x0, y0, x1, y1 = face_.bounds(ch)
    w, h = x1 - x0, y1 - y0
    best, best_score = None, None
    n = 24
    for i in range(2, n - 1):
        for j in range(2, n - 1):
            x, y = x0 + w * i / n, y0 + h * j / n
            if _inside(polys, x, y):
                continue
            clear = min(((x - px) ** 2 + (y - py) ** 2) for px, py in pts) ** 0.5
            if clear < min_clear:
                continue
            off = ((i / n - 0.5) ** 2 + (j / n - 0.5) ** 2) ** 0.5
            score = min(clear, min_clear * 1.6) - off * min_clear * 1.2
            if best_score is None or score > best_score:
                best, best_score = ((x - x0) / w, (y1 - y) / h), score
    return best
