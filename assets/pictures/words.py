"""The word pictures of maps/: the pointed word, dark on light.

A word picture is shown in two places. On lesson 9's word block (scales 1,
0.5, 0.7) the face window of the picture is stretched to about 1.58 : 1 of
the block's face, and in the word hint of lessons 6 to 8 the whole picture is
drawn at 0.8 x 0.3 of its size. Both stretch it across by 2.67 against its
height when the picture is 0.675 as wide as it is high, so the word is drawn
squeezed across by 1 / 2.67 and then reads with its own proportions in both.
The hint also turns every pixel lighter than 0x8B8B8B transparent: the word is
drawn in the dark ink and everything else in colours above that line.

Words of both styles are brought to one ink height (letters and marks from
top to bottom), about three quarters of the face, so that on lesson 9's
blocks (the face some 24 pixels high in an 800 x 480 window) every word is at
least 16 pixels high. A word too long for the face at that height is first
drawn narrower, down to CONDENSE of its own width (the block stretches the
face across more than the hint does, so a narrowed word still reads there at
about its own proportions), and only then smaller. The marks are drawn
heavier than in print, so that a dot is still two pixels across there.
"""

import json

import hebrew
import layout
import render
import script
import svgdoc as S
import textures

WIDTH, HEIGHT = 216, 320
SQUEEZE = 0.375          # = 1 / (0.8 / 0.3)
BODY_MAX = 80
MARGIN_X, MARGIN_Y = 8, 14
ZOOM = 2                 # the word is drawn at twice the final height, for detail
INK_HEIGHT = 160         # pixels of the final picture, of the face window's 223
CONDENSE = 0.62          # the narrowest a long word is drawn, against its own width
SCRIPT_MARKS = 1.35      # the script points, against those of print
BLOCK_WEIGHT = 0.05      # the block word's outline, in body heights: heavier letters and points


def split_entry(entry):
    """'gloss.word' -> (gloss, word), split at the first '.'."""
    gloss, _, word = entry.partition(".")
    return gloss, word


def _natural_size():
    """The face window at the word's own proportions, at ZOOM times the final size."""
    x0, y0, x1, y1 = textures.window_px(WIDTH, HEIGHT)
    return (x1 - x0) / SQUEEZE * ZOOM, (y1 - y0) * ZOOM


def _ink(clusters, style, paint=None):
    if style == "block":
        return layout.shaped_word(clusters, BODY_MAX, weight=BLOCK_WEIGHT * BODY_MAX)
    return script.script_word(clusters, BODY_MAX, paint=paint, mark_scale=SCRIPT_MARKS)


def _scale(ink):
    """(scale, narrowed): the word at INK_HEIGHT, narrowed (to `narrowed` of
    its own width, 1 for none) or made smaller as far as the face needs."""
    nat_w, nat_h = _natural_size()
    avail_w = nat_w - 2 * MARGIN_X / SQUEEZE * ZOOM
    avail_h = nat_h - 2 * MARGIN_Y * ZOOM
    down = min(avail_h, INK_HEIGHT * ZOOM) / ink.height
    across = min(down, avail_w / ink.width)
    if across < down * CONDENSE:
        down = across / CONDENSE
    return down, across / down


def _placed_document(ink, scale, svg, background=None):
    """The word at its own proportions and `scale`, centred in a document as
    high as the face window and as much wider than it as the word is to be
    narrowed: stretched into the window, the document narrows it. (The word
    is never drawn with a transform that scales across and down apart: the
    text shaper then misplaces anchored text.)"""
    nat_w, nat_h = _natural_size()
    s, narrowed = scale
    w = nat_w / narrowed
    placed = (f'<g transform="translate({w / 2:.1f},{nat_h / 2:.1f}) scale({s:.4f}) '
              f'translate({-(ink.x0 + ink.x1) / 2:.1f},{-(ink.y0 + ink.y1) / 2:.1f})">{svg}</g>')
    return S.document(round(w), round(nat_h), placed, background=background)


def word_picture(name, word, style):
    """The picture of one word as a render.Picture (the word is drawn at its own
    proportions first, then stretched into the squeezed face window)."""
    clusters = hebrew.parse(word)
    if not clusters:
        raise ValueError(f"no Hebrew letters in '{word}'")
    ink = _ink(clusters, style)
    x0, y0, x1, y1 = textures.window_px(WIDTH, HEIGHT)
    inner = _placed_document(ink, _scale(ink), ink.svg, background=S.PAPER)
    body = (f'<rect x="{x0 - 1:.1f}" y="{y0 - 1:.1f}" width="{x1 - x0 + 2:.1f}" height="{y1 - y0 + 2:.1f}" '
            f'rx="6" fill="{S.PAPER}"/>'
            f'<image x="{x0:.2f}" y="{y0:.2f}" width="{x1 - x0:.2f}" height="{y1 - y0:.2f}" '
            f'preserveAspectRatio="none" xlink:href="{render.embedded("word")}"/>')
    return render.Picture(name, S.document(WIDTH, HEIGHT, body, background=S.RIM), {"word": inner})


def _code(role, index):
    """The colour of one letter or mark in the check layers."""
    return f"#{(index + 1) * 20:02X}0000" if role == "letter" else f"#00{(index + 1) * 16:02X}00"


def script_layers(name, word):
    """The script word as the tests look at it: its letters and its marks drawn
    apart, at the word's own proportions and the scale of its picture, each
    letter and each mark in a colour of its own. Returns two render.Picture
    (<name>.letters, <name>.marks) and a description (JSON text) of the colours,
    the letters, the marks and the body height in pixels."""
    clusters = hebrew.parse(word)
    mark_count = [0]

    def paint(role, index, kind):
        if role == "letter":
            return _code("letter", index)
        mark_count[0] += 1
        return _code("mark", mark_count[0] - 1)

    ink = _ink(clusters, "script", paint)
    s = _scale(ink)
    pictures = [render.Picture(f"{name}.{layer}", _placed_document(ink, s, svg))
                for layer, svg in (("letters", ink.letters_svg), ("marks", ink.marks_svg))]
    about = {
        "word": word,
        "body": BODY_MAX * s[0],
        "narrowed": s[1],
        "letters": [{"colour": _code("letter", i), "letter": c.letter, "dagesh": c.dagesh}
                    for i, c in enumerate(clusters)],
        "marks": [{"colour": _code("mark", j), "kind": kind, "letter": i} for j, (kind, i) in enumerate(ink.marks)],
    }
    return pictures, json.dumps(about, ensure_ascii=False, indent=1)


def word_list(content):
    """The merged word list: the three lists one after another."""
    return content["sound2Letter"] + content["sound3Letter"] + content["sound45Letter"]


def all_words(entries):
    """render.Picture for every entry: <gloss>.png in block, <gloss>2.png in script."""
    out = {}
    for entry in entries:
        gloss, word = split_entry(entry)
        out[gloss] = word_picture(gloss, word, "block")
        out[gloss + "2"] = word_picture(gloss + "2", word, "script")
    return list(out.values())


def all_script_layers(entries):
    """script_layers of every distinct entry: ([render.Picture], {name: JSON text})."""
    pictures, about = [], {}
    for entry in entries:
        gloss, word = split_entry(entry)
        if gloss + "2" in about:
            continue
        pics, text = script_layers(gloss + "2", word)
        pictures += pics
        about[gloss + "2"] = text
    return pictures, about
