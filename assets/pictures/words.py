"""The word pictures of maps/: the pointed word, dark on light.

A word picture is shown in two places. On lesson 9's word block (scales 1,
0.5, 0.7) the face window of the picture is stretched to about 1.58 : 1 of
the block's face, and in the word hint of lessons 6 to 8 the whole picture is
drawn at 0.8 x 0.3 of its size. Both stretch it across by 2.67 against its
height when the picture is 0.675 as wide as it is high, so the word is drawn
squeezed across by 1 / 2.67 and then reads with its own proportions in both.
The hint also turns every pixel lighter than 0x8B8B8B transparent: the word is
drawn in the dark ink and everything else in colours above that line.
"""

import hebrew
import layout
import render
import svgdoc as S
import textures

WIDTH, HEIGHT = 216, 320
SQUEEZE = 0.375          # = 1 / (0.8 / 0.3)
BODY_MAX = 80
MARGIN_X, MARGIN_Y = 8, 14


def split_entry(entry):
    """'gloss.word' -> (gloss, word), split at the first '.'."""
    gloss, _, word = entry.partition(".")
    return gloss, word


def word_picture(name, word, style):
    """The picture of one word as a render.Picture (the word is drawn at its own
    proportions first, then stretched into the squeezed face window)."""
    clusters = hebrew.parse(word)
    if not clusters:
        raise ValueError(f"no Hebrew letters in '{word}'")
    if style == "block":
        ink = layout.shaped_word(clusters, BODY_MAX)
    else:
        ink = layout.outline_word(clusters, "script", BODY_MAX)
    x0, y0, x1, y1 = textures.window_px(WIDTH, HEIGHT)
    # The word at its own proportions, at twice the final height for detail.
    zoom = 2
    nat_w = (x1 - x0) / SQUEEZE * zoom
    nat_h = (y1 - y0) * zoom
    avail_w = nat_w - 2 * MARGIN_X / SQUEEZE * zoom
    avail_h = nat_h - 2 * MARGIN_Y * zoom
    s = min(zoom, avail_w / ink.width, avail_h / ink.height)
    inner = S.document(round(nat_w), round(nat_h),
                       f'<g transform="translate({nat_w / 2:.1f},{nat_h / 2:.1f}) scale({s:.4f}) '
                       f'translate({-(ink.x0 + ink.x1) / 2:.1f},{-(ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>',
                       background=S.PAPER)
    body = (f'<rect x="{x0 - 1:.1f}" y="{y0 - 1:.1f}" width="{x1 - x0 + 2:.1f}" height="{y1 - y0 + 2:.1f}" '
            f'rx="6" fill="{S.PAPER}"/>'
            f'<image x="{x0:.2f}" y="{y0:.2f}" width="{x1 - x0:.2f}" height="{y1 - y0:.2f}" '
            f'preserveAspectRatio="none" xlink:href="{render.embedded("word")}"/>')
    return render.Picture(name, S.document(WIDTH, HEIGHT, body, background=S.RIM), {"word": inner})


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
