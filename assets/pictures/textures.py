"""The registry pictures: letter and vowel faces in both styles, the third
forms, the lesson and splash backdrops and lesson 2's table.

A block shows its texture projected straight through it: the flat front face
samples u 0.194..0.806 and v 0.252..0.949, centred on (0.5, 0.6), and the
rounded rim and the sides show the picture around that window. So each face is
drawn inside that window and the rest of the picture is a plain rim colour.
The planes (backdrops) and the table are turned half about the vertical axis,
which shows their pictures upside down and mirrored; those are drawn turned by
180 degrees so that they appear upright.
"""

import random

import fonts
import hebrew
import layout
import render
import script
import svgdoc as S
import tables

TEX = 512                  # drawing units of a block face
# Pixels of a block face: a block is never much more than 180 pixels tall on
# screen, and the letter-style switch re-uploads 46 faces at once, so 256 keeps
# faces sharp and the switch quick.
TEX_PIXELS = 256
WINDOW = (0.194349, 0.252488, 0.805651, 0.949373)
LETTER_BODY = 186          # pixels from baseline to the top of a plain letter
BASELINE = 402
MARGIN = 26


def window_px(w, h):
    return (WINDOW[0] * w, WINDOW[1] * h, WINDOW[2] * w, WINDOW[3] * h)


def tile(inner, caption=""):
    x0, y0, x1, y1 = window_px(TEX, TEX)
    cap = ""
    if caption:
        cap = S.text((x0 + x1) / 2, y1 - 22, caption, 34, fill=S.INK_SOFT)
    body = (f'<rect x="{x0 + 2:.1f}" y="{y0 + 2:.1f}" width="{x1 - x0 - 4:.1f}" height="{y1 - y0 - 4:.1f}" '
            f'rx="22" fill="{S.PAPER}"/>'
            f'<rect x="{x0 + 14:.1f}" y="{y0 + 14:.1f}" width="{x1 - x0 - 28:.1f}" height="{y1 - y0 - 28:.1f}" '
            f'rx="14" fill="none" stroke="#E2ECF2" stroke-width="5"/>' + inner + cap)
    return S.document(TEX, TEX, body, background=S.RIM, pixels=(TEX_PIXELS, TEX_PIXELS))


def place_fixed(ink, caption=False):
    """Puts ink on the common baseline, centred across, kept inside the window."""
    x0, y0, x1, y1 = window_px(TEX, TEX)
    bottom_limit = y1 - MARGIN - (40 if caption else 0)
    dx = (x0 + x1) / 2 - (ink.x0 + ink.x1) / 2
    dy = BASELINE
    if dy + ink.y1 > bottom_limit:
        dy = bottom_limit - ink.y1
    if dy + ink.y0 < y0 + MARGIN:
        dy = y0 + MARGIN - ink.y0
    return f'<g transform="translate({dx:.1f},{dy:.1f})">{ink.svg}</g>'


def place_fit(ink, max_scale=1.0, caption=False):
    """Centres ink in the window, shrinking it if it does not fit."""
    x0, y0, x1, y1 = window_px(TEX, TEX)
    y1 -= 40 if caption else 0
    avail_w, avail_h = x1 - x0 - 2 * MARGIN, y1 - y0 - 2 * MARGIN
    s = min(max_scale, avail_w / ink.width, avail_h / ink.height)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (f'<g transform="translate({cx:.1f},{cy:.1f}) scale({s:.4f}) '
            f'translate({-(ink.x0 + ink.x1) / 2:.1f},{-(ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>')


def letter_face(text, style):
    clusters = hebrew.parse(text)
    if style == "block":
        ink = layout.shaped_word(clusters, LETTER_BODY)
    else:
        ink = script.script_word(clusters, LETTER_BODY)
    return tile(place_fixed(ink))


def mark_face(text, caption, style):
    clusters = hebrew.parse(text)
    if caption == "gnuva":
        clusters[0].vowels = ["patah_right"]
    if caption == "x":
        clusters[0].holam_right = True
        caption = ""
    ink = layout.outline_word(clusters, style, 145, faint=S.FAINT, mark_scale=1.6)
    return tile(place_fit(ink, caption=bool(caption)), caption)


def hataf_layers():
    """The three hataf marks in both styles, drawn alone as on the vowel blocks,
    for the test that their sheva stands clear of their vowel."""
    import json
    pictures, about = [], {}
    for style in ("block", "script"):
        pen = hebrew.MarkPen(145 * 1.6, style, S.INK)
        for kind in ("hataf_segol", "hataf_patah", "hataf_qamats"):
            name = f"{kind}.{style}"
            body = pen.below(kind, TEX / 2, TEX * 0.4)
            pictures.append(render.Picture(name + ".marks", S.document(TEX, TEX, body)))
            about[name] = json.dumps({"hataf": kind, "style": style})
    return pictures, about


def turned(width, height, body):
    """Draws body turned by 180 degrees (see the module comment)."""
    return f'<g transform="rotate(180 {width / 2} {height / 2})">{body}</g>'


def lesson_backdrop():
    # The lesson camera sees the middle half of this picture, brightened by
    # the light about 1.3 times, so the colours are kept deep.
    w, h = 1360, 800
    rnd = random.Random(7)
    defs = (S.linear("sky", [("0", "#1A2A5E"), ("0.55", "#214A7A"), ("1", "#1B6B78")]) +
            S.radial("glow", [("0", "#4C8FB8"), ("1", "#4C8FB8\" stop-opacity=\"0")], cy="0.45", r="0.55"))
    body = [f"<defs>{defs}</defs>", f'<rect width="{w}" height="{h}" fill="url(#sky)"/>',
            f'<ellipse cx="{w / 2}" cy="{h * 0.47}" rx="{w * 0.5}" ry="{h * 0.42}" fill="url(#glow)" opacity="0.55"/>']
    letters = [chr(c) for c in range(0x5d0, 0x5eb)]
    family = fonts.face("block").family
    for _ in range(46):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        size = rnd.uniform(40, 110)
        ch = rnd.choice(letters)
        body.append(f'<text x="{x:.0f}" y="{y:.0f}" font-family="{family}" font-weight="bold" '
                    f'font-size="{size:.0f}" fill="#8FC7E8" opacity="{rnd.uniform(0.06, 0.13):.2f}" '
                    f'text-anchor="middle" transform="rotate({rnd.uniform(-18, 18):.0f} {x:.0f} {y:.0f})">{ch}</text>')
    for _ in range(60):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(2, 9)
        body.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#B8E4F2" opacity="{rnd.uniform(0.08, 0.3):.2f}"/>')
    return S.document(w, h, turned(w, h, "".join(body)))


def splash_backdrop():
    # The splash camera looks straight ahead: it sees the band from about 55 %
    # to 84 % down this picture, across its middle half.
    w = h = 1024
    rnd = random.Random(11)
    defs = S.radial("deep", [("0", "#2C6F95"), ("0.45", "#1B3563"), ("1", "#0D1633")], cy="0.69", r="0.6")
    body = [f"<defs>{defs}</defs>", f'<rect width="{w}" height="{h}" fill="url(#deep)"/>']
    for _ in range(220):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        r = rnd.choice([1.2, 1.6, 2.2, 3.0])
        body.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="#FFFFFF" opacity="{rnd.uniform(0.25, 0.8):.2f}"/>')
    for i in range(5):
        r = 120 + i * 70
        body.append(f'<circle cx="{w / 2}" cy="{h * 0.69}" r="{r}" fill="none" stroke="#7FD1E0" '
                    f'stroke-width="3" opacity="{0.16 - i * 0.025:.3f}"/>')
    return S.document(w, h, turned(w, h, "".join(body)))


def table_top():
    # The table block's face shows the middle of this picture; its rim and
    # sides show the edges, so the edges are a darker frame.
    w, h = 1360, 800
    rnd = random.Random(3)
    defs = S.linear("wood", [("0", "#8A5A2E"), ("0.5", "#9C6936"), ("1", "#7F5129")])
    body = [f"<defs>{defs}</defs>", f'<rect width="{w}" height="{h}" fill="#5E3B1C"/>']
    x0, y0, x1, y1 = window_px(w, h)
    body.append(f'<rect x="{x0 - 30:.0f}" y="{y0 - 30:.0f}" width="{x1 - x0 + 60:.0f}" height="{y1 - y0 + 60:.0f}" '
                f'rx="26" fill="url(#wood)"/>')
    for _ in range(34):
        y = rnd.uniform(y0 - 20, y1 + 20)
        amp, ph = rnd.uniform(3, 12), rnd.uniform(0, 6)
        pts = " ".join(f"{x:.0f},{y + amp * __import__('math').sin(x / 90 + ph):.1f}"
                       for x in range(int(x0 - 20), int(x1 + 30), 40))
        body.append(f'<polyline points="{pts}" fill="none" stroke="#5C3A1B" stroke-width="{rnd.uniform(1.5, 4):.1f}" '
                    f'opacity="{rnd.uniform(0.15, 0.4):.2f}"/>')
    body.append(f'<rect x="{x0 + 10:.0f}" y="{y0 + 10:.0f}" width="{x1 - x0 - 20:.0f}" height="{y1 - y0 - 20:.0f}" '
                f'rx="18" fill="none" stroke="#C99A5B" stroke-width="6" opacity="0.7"/>')
    return S.document(w, h, turned(w, h, "".join(body)))


def all_textures(registry):
    """name -> SVG text for every name the registry holds. A name without a
    drawing stops the generator with a KeyError naming it."""
    out = {}
    suffix = registry["scriptSuffix"]
    for name in registry["letters"]:
        out[name] = letter_face(tables.LETTERS[name], "block")
        out[name + suffix] = letter_face(tables.LETTERS[name], "script")
    for name in registry["vowels"]:
        text, caption = tables.VOWELS[name]
        out[name] = mark_face(text, caption, "block")
        out[name + suffix] = mark_face(text, caption, "script")
    for name in registry["thirdForms"]:
        text, caption = tables.THIRD_FORMS[name]
        out[name] = mark_face(text, caption, "block")
    makers = {"bg": lesson_backdrop, "bg2": splash_backdrop, "table": table_top}
    for name in registry["backgrounds"]:
        out[name] = makers[name]()
    return out
