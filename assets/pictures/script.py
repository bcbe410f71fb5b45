"""Script (cursive) words: the script face's letter outlines with every mark
placed here, since the face places its points badly.

The letters are spaced by their shapes, not by the face's advances: each letter
(with the marks it carries) stands a fixed clear gap from its neighbour at the
nearest point of the two, so a word never falls apart into two. A letter is
taken for its outline's convex hull there, so that no letter nests in the bay
of another (a gimel over the long foot of the script nun). A mark is put
where it belongs and then moved, down under the letter or within its open
space, until it is clear of every stroke; a dagesh in bet, kaf and pe sits
in the letter's mouth: within its outline, with a stroke to its right.

Shapes are compared in thin horizontal bands, each holding the ink's spans
across (x0, x1) at that height, in pixels with y down and the baseline at 0.
"""

import math

import fonts
import hebrew
from layout import BODY, Ink

GAP = 0.13          # clear space between neighbouring letters, in body heights
CLEAR = 0.07        # clear space between a mark and a stroke, in body heights
NEIGHBOUR_CLEAR = 0.045  # ... and between a mark and its neighbour letter's ink
# The dagesh is a little smaller than a vowel's dots and may come closer to the
# strokes: it has to fit inside the letter.
DAGESH_SCALE = 0.85
DAGESH_CLEAR = 0.045
# In a narrow mouth (the script bet and pe) the dot may shrink to this radius
# and come this close to the strokes, in body heights.
MIN_DAGESH = 0.032
MIN_CLEAR = 0.02
BAND = 1 / 48       # band height, in body heights
# Letters whose dagesh sits in their mouth (within the letter's outline, its
# convex hull), which opens to the left.
MOUTHS = set("\u05d1\u05db\u05e4")
FINAL_KAF = "\u05da"
KUF = "\u05e7"
LAMED = "\u05dc"


class Shape:
    """Ink spans per band: band index -> list of (x0, x1)."""

    def __init__(self, band):
        self.band = band
        self.spans = {}

    def add_rect(self, x0, y0, x1, y1):
        for b in range(math.floor(y0 / self.band), math.floor(y1 / self.band) + 1):
            self.spans.setdefault(b, []).append((x0, x1))

    def add_shape(self, other, dx=0.0):
        for b, spans in other.spans.items():
            self.spans.setdefault(b, []).extend((x0 + dx, x1 + dx) for x0, x1 in spans)

    def hits(self, x0, y0, x1, y1):
        for b in range(math.floor(y0 / self.band), math.floor(y1 / self.band) + 1):
            for s0, s1 in self.spans.get(b, ()):
                if s0 < x1 and s1 > x0:
                    return True
        return False

    def ink_right(self, x, y):
        return any(s0 > x for s0, _ in self.spans.get(math.floor(y / self.band), ()))

    def left_edges(self):
        return {b: min(s0 for s0, _ in spans) for b, spans in self.spans.items()}

    def right_edges(self):
        return {b: max(s1 for _, s1 in spans) for b, spans in self.spans.items()}


def _crossings(polys, y):
    """Ink spans of the outline (even-odd) along the line at height y."""
    xs = []
    for poly in polys:
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            if (y0 > y) != (y1 > y):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    xs.sort()
    return list(zip(xs[0::2], xs[1::2]))


_polys = {}


def _letter_polys(face, ch, k, base):
    """The letter's outline as polygons in pixels (y down, baseline 0, origin 0)."""
    key = (ch, k)
    if key not in _polys:
        _polys[key] = [[(x * k, -(y - base) * k) for x, y in poly] for poly in fonts.flatten(face, ch)]
    return _polys[key]


def letter_shape(polys, band):
    shape = Shape(band)
    ys = [y for poly in polys for _, y in poly]
    for b in range(math.floor(min(ys) / band), math.floor(max(ys) / band) + 1):
        spans = []
        for f in (0.05, 0.5, 0.95):
            spans += _crossings(polys, (b + f) * band)
        if spans:
            shape.spans[b] = spans
    return shape


class Mark:
    """One mark of a cluster: its kind, its SVG drawing call and its box."""

    def __init__(self, kind, draw, box):
        self.kind = kind
        self.draw = draw      # pen -> SVG text
        self.box = box        # (x0, y0, x1, y1), pixels


def _dot_mark(kind, pen, x, y, scale=1.0):
    r = pen.r * scale
    return Mark(kind, lambda p: p.dot(x, y, scale), (x - r, y - r, x + r, y + r))


def _below_mark(kind, pen, cx, top):
    half = pen.below_width(kind)
    return Mark(kind, lambda p: p.below(kind, cx, top), (cx - half, top, cx + half, top + pen.below_depth(kind)))


def convex_hull(points):
    """The convex hull of points, counter-clockwise (monotone chain)."""
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def _in_hull(hull, x, y):
    n = len(hull)
    sign = None
    for i in range(n):
        (ax, ay), (bx, by) = hull[i], hull[(i + 1) % n]
        c = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if c == 0:
            continue
        if sign is None:
            sign = c > 0
        elif (c > 0) != sign:
            return False
    return True


def _dagesh_spot(shape, box, h, r, hull=None):
    """Where a dagesh goes inside the letter's box, as (x, y, radius): as far from
    the strokes as a dot needs and more, near the middle. With `hull` (a letter
    with a mouth), only spots whose dot lies wholly within the letter's outline,
    its convex hull, and with a stroke to its right; there the dot may come out
    smaller, down to MIN_DAGESH, to fit the mouth. None when nothing fits."""
    x0, y0, x1, y1 = box
    clear = DAGESH_CLEAR * h
    want = r + clear
    step = 0.005 * h
    best, best_score = None, None
    n = 32
    for i in range(1, n):
        for j in range(1, n):
            x, y = x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * j / n
            if hull and not shape.ink_right(x, y):
                continue
            room = 0.0
            while room < want and not shape.hits(x - room, y - room, x + room, y + room) and (
                    not hull or all(_in_hull(hull, x + dx, y + dy) for dx in (-room, room) for dy in (-room, room))):
                room += step
            room -= step
            if room < MIN_DAGESH * h + MIN_CLEAR * h:
                continue
            off = math.hypot((x - (x0 + x1) / 2) / (x1 - x0), (y - (y0 + y1) / 2) / (y1 - y0))
            score = room - off * r
            if best_score is None or score > best_score:
                best, best_score = (x, y, min(r, room - MIN_CLEAR * h) if room < want else r), score
    return best


def _clear_below(shape, pen, kind, cx, top, h, around=None):
    """Moves a point under a letter down until it is clear of the strokes, its own
    letter's and, with `around`, those of the letters beside it (a nun's foot
    reaches under the letter after it)."""
    clear = CLEAR * h
    near = NEIGHBOUR_CLEAR * h
    half = pen.below_width(kind)
    depth = pen.below_depth(kind)
    while top < 1.2 * h and (
            shape.hits(cx - half - clear, top - clear, cx + half + clear, top + depth + clear) or
            (around is not None and around.hits(cx - half - near, top - near, cx + half + near, top + depth + near))):
        top += 0.02 * h
    return top


def _top_ends(shape, h, x0, x1):
    """The left and right ends of the letter's ink at the top of its body."""
    spans = [span for b, row in shape.spans.items() if -1.05 * h <= (b + 0.5) * shape.band <= -0.8 * h for span in row]
    if not spans:
        return x0, x1
    return min(a for a, _ in spans), max(b for _, b in spans)


def _over(shape, pen, x, h):
    """The height of a dot over the body at x, moved up until it is clear of
    the letter's ink."""
    y = -1.2 * h
    clear = CLEAR * h
    while y > -1.8 * h and shape.hits(x - pen.r - clear, y - pen.r - clear, x + pen.r + clear, y + pen.r + clear):
        y -= 0.02 * h
    return y


def _foot_centre(shape, h, fallback):
    """The middle of the letter's ink just above the line it stands on."""
    spans = [span for b, row in shape.spans.items() if -0.3 * h <= (b + 0.5) * shape.band <= 0.05 * h for span in row]
    if not spans:
        return fallback
    return (min(x0 for x0, _ in spans) + max(x1 for _, x1 in spans)) / 2


def _inside_spot(shape, pen, kind, box, h):
    """A point held inside the letter (final kaf): the open space left of its stem,
    under its head."""
    x0, y0, x1, y1 = box
    clear = CLEAR * h
    half = pen.below_width(kind)
    depth = pen.below_depth(kind)
    best, best_score = None, None
    for i in range(0, 21):
        cx = x0 + half + clear + (x1 - x0) * i / 20
        for j in range(0, 41):
            top = y0 + (y1 - y0) * j / 40
            if shape.hits(cx - half - clear, top - clear, cx + half + clear, top + depth + clear):
                continue
            # Near the stem and near the body's middle height.
            score = -abs(top + depth / 2 + 0.45 * h) - 0.3 * abs(cx - (x0 + 0.45 * (x1 - x0)))
            if shape.ink_right(cx, top + depth / 2) and (best_score is None or score > best_score):
                best, best_score = (cx, top), score
    return best


def _cluster_marks(c, polys, shape, box, pen, h, around=None, before=""):
    """The marks of one cluster, placed against its letter at origin 0; the
    points under it also keep clear of `around` (the letters before it);
    `before` is the letter that follows it in the word."""
    x0, y0, x1, y1 = box
    w = x1 - x0
    marks = []
    below = [v for v in c.vowels if v in hebrew.BELOW]
    holam = "holam" in c.vowels
    is_vav = c.letter == hebrew.VAV
    if c.dagesh:
        if is_vav and not below and not holam:      # shuruk: the dot beside the vav, just clear of it
            y = -h * 0.45
            row = [a for b, spans in shape.spans.items() if abs((b + 0.5) * shape.band - y) <= shape.band
                   for a, _ in spans]
            edge = min(row) if row else x0 + w * 0.15
            marks.append(_dot_mark("dagesh", pen, edge - CLEAR * h - pen.r * DAGESH_SCALE, y, DAGESH_SCALE))
        else:
            hull = convex_hull([p for poly in polys for p in poly]) if c.letter in MOUTHS else None
            spot = _dagesh_spot(shape, box, h, pen.r * DAGESH_SCALE, hull)
            x, y, radius = spot if spot else (x0 - pen.r * 1.6 - CLEAR * h, (y0 + y1) / 2, pen.r * DAGESH_SCALE)
            marks.append(_dot_mark("dagesh", pen, x, y, radius / pen.r))
    # The dots over a letter stand over the ends of its top (a slanted
    # letter's box reaches far beyond its ink there), just clear of the ink.
    left, right = _top_ends(shape, h, x0, x1)
    if c.dot:
        # Over the arm, kept in from the letter's edge so that a tall neighbour
        # (a lamed) does not meet it.
        x = right - pen.r * 1.2 if c.dot == "shin" else left + pen.r * 1.2 + w * 0.08
        marks.append(_dot_mark(c.dot + "_dot", pen, x, _over(shape, pen, x, h)))
    if holam:
        # Before a lamed, whose ascender rises beside it, further in still.
        x = left + (right - left) * 0.7 if is_vav else left + pen.r + w * (0.24 if before == LAMED else 0.0)
        marks.append(_dot_mark("holam", pen, x, _over(shape, pen, x, h)))
    for kind in below:
        if c.letter == FINAL_KAF:
            spot = _inside_spot(shape, pen, kind, box, h)
            if spot:
                marks.append(_below_mark(kind, pen, *spot))
                continue
        # Under the foot of the letter, where the slanted stroke meets the
        # line (the qof's right part, clear of its tail). The letters beside
        # keep clear of the point by their spacing, so it is not pushed down
        # under theirs: the points of a word stand on one line.
        cx = x0 + w * 0.66 if c.letter == KUF else _foot_centre(shape, h, (x0 + x1) / 2)
        top = _clear_below(shape, pen, kind, cx, h * 0.12, h)
        marks.append(_below_mark(kind, pen, cx, top))
    return marks


def _beside(right, left, gap, fallback=False):
    """Where `left` (at origin 0) goes so that it stands `gap` left of `right`
    at their nearest, over the heights both reach. With nothing at a shared
    height there is no constraint, unless `fallback`, which then keeps the
    two boxes `gap` apart."""
    lefts = right.left_edges()
    rights = left.right_edges()
    shared = [b for b in rights if b in lefts]
    if shared:
        return min(lefts[b] - rights[b] for b in shared) - gap
    if fallback and lefts and rights:
        return min(lefts.values()) - max(rights.values()) - gap
    return math.inf


def script_word(clusters, body_px, fill="#1B2A4A", paint=None, mark_scale=1.0):
    """The word right to left, with its right edge at x = 0 and the baseline at
    y = 0. `paint(role, index, kind)`, when given, colours each letter ("letter",
    its index, its character) and each mark ("mark", its letter's index, its
    kind) on its own, for the tests that look at them apart. The Ink also holds
    `letters_svg`, `marks_svg` and `marks` [(kind, letter index)].
    `mark_scale` draws the points heavier (for a picture shown small)."""
    face = fonts.face("script")
    base, top = BODY["script"]
    k = body_px / (top - base)
    h = body_px
    band = BAND * h
    pen = hebrew.MarkPen(h, "script", fill, weight=mark_scale)
    placed = []                 # (cluster, origin, box, marks)
    word_letters = word_marks = word_all = None
    for n, c in enumerate(clusters):
        polys = _letter_polys(face, c.letter, k, base)
        shape = letter_shape(polys, band)
        outline = letter_shape([convex_hull([p for poly in polys for p in poly])], band)
        xs = [x for poly in polys for x, _ in poly]
        ys = [y for poly in polys for _, y in poly]
        box = (min(xs), min(ys), max(xs), max(ys))
        origin = None
        around = None
        if word_letters is not None:
            origin = _beside(word_hulls, shape, GAP * h, fallback=True)
            around = Shape(band)
            around.add_shape(word_all, -origin)
        following = clusters[n + 1].letter if n + 1 < len(clusters) else ""
        marks = _cluster_marks(c, polys, shape, box, pen, h, around, following)
        own_marks = Shape(band)
        for m in marks:
            own_marks.add_rect(*m.box)
        whole = Shape(band)
        whole.add_shape(shape)
        whole.add_shape(own_marks)
        if word_letters is None:
            origin = -max(whole.right_edges().values())
            word_letters, word_marks, word_all = Shape(band), Shape(band), Shape(band)
            word_hulls = Shape(band)
        else:
            # Letters stand GAP apart at their nearest; marks only keep clear of
            # whatever is beside them (a point goes lower first, see above), so
            # that a wide point does not part the word.
            for right, left in ((word_all, own_marks), (word_marks, whole)):
                origin = min(origin, _beside(right, left, NEIGHBOUR_CLEAR * h))
        word_letters.add_shape(shape, origin)
        word_hulls.add_shape(outline, origin)
        word_marks.add_shape(own_marks, origin)
        word_all.add_shape(whole, origin)
        placed.append((c, origin, box, marks))

    letters, mark_parts, mark_list = [], [], []
    ink = None
    for i, (c, origin, box, marks) in enumerate(placed):
        colour = paint("letter", i, c.letter) if paint else fill
        letters.append(f'<path transform="translate({origin:.2f},{base * k:.2f}) scale({k:.5f},{-k:.5f})" '
                       f'd="{face.outline(c.letter)}" fill="{colour}"/>')
        x0, y0, x1, y1 = box
        if ink is None:
            ink = Ink("", origin + x0, y0, origin + x1, y1)
        ink.union(origin + x0, y0, origin + x1, y1)
        for m in marks:
            pen.fill = paint("mark", i, m.kind) if paint else fill
            mark_parts.append(f'<g transform="translate({origin:.2f},0)">{m.draw(pen)}</g>')
            mark_list.append((m.kind, i))
            mx0, my0, mx1, my1 = m.box
            ink.union(origin + mx0, my0, origin + mx1, my1)
    ink.letters_svg = "".join(letters)
    ink.marks_svg = "".join(mark_parts)
    ink.marks = mark_list
    ink.svg = ink.letters_svg + ink.marks_svg
    return ink
