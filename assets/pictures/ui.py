"""The pictures of the UI kit: toolbar buttons, lesson buttons, panels, the
menu picture and the ending's pictures.

Sizes come from ui_pictures.json. They are chosen for the scales and places at
which the lessons show each control on the 800 x 480 layout (toolbar buttons
come out 36 to 48 layout pixels). The lesson layer is stretched about evenly to
the window; the menu's layer is stretched about 1.48 times more across than
down (the menu picture is 1680 x 1480 pixels shown in a 5:3 area), so menu
pictures are drawn at their own proportions and squeezed across before use.
"""

import json
import os
import re

import fonts
import hebrew
import layout
import render
import script
import svgdoc as S
import tables

HERE = os.path.dirname(os.path.abspath(__file__))
MENU_SQUEEZE = 1 / 1.48
# The lesson buttons show in the menu (squeezed) and as title badges (even):
# drawn squeezed part of the way, they look right enough in both.
BUTTON_SQUEEZE = 0.8

LESSONS = [
    ("Letters", "Meet the 31 letters"),
    ("Alphabet order", "Put the letters in order"),
    ("Vowel marks", "Meet the 14 vowel marks"),
    ("Vowels in words", "Find the marks in words"),
    ("Build freely", "Letters plus vowels"),
    ("Short words", "Build 2-letter words"),
    ("Words", "Build 3-letter words"),
    ("Long words", "Build 4 and 5 letters"),
    ("Psalms", "Read two psalms"),
]
LESSON_COLOURS = [S.TEAL, S.SKY, S.VIOLET, S.CORAL, S.ORANGE, S.GREEN, S.TEAL, S.SKY, S.VIOLET]

# Where words stand on the board, four marks stand beside their letter as
# blocks of their own: the help of those lessons says so, and shows them.
BESIDE_LINES = ["Most marks go under their letter; these", "four stand beside it, on its left:"]
HELP = {
    1: ["Click a letter block to hear it", "and to read its name.",
        "Press Quiz: listen to the letter", "that is asked for and click it.",
        "The letter buttons at the top switch", "between block and script letters."],
    2: ["Drag every letter to its own place", "on the table, in the order of the",
        "alphabet: Alef at the top right,", "each row read from right to left.",
        "A letter locks when it reaches its place.", "Hold the Hint button to see the order."],
    3: ["Click a vowel mark to hear it and", "to read how it sounds.",
        "The dotted circle stands for the letter", "that the mark is written with.",
        "Press Quiz: listen to the mark", "that is asked for and click it."],
    4: ["Eight real words stand on the board.", "Listen to the mark that is asked for",
        "and click it in any of the words.", "Find all 14 marks to finish.", *BESIDE_LINES],
    5: ["Drag letters and vowel marks down onto", "the board; build from right to left.",
        "Click a block of your row to hear it.", "Eraser: one click removes the last block,",
        "a double click clears the board.", *BESIDE_LINES],
    6: ["Listen to the word and its meaning.", "Build it on the board from right to left.",
        "Click a block of your word to hear it", "and to check it. Hold the eye button",
        "to peek at the word.", *BESIDE_LINES],
    9: ["Every word of the psalm lies on a block.", "Listen to the word that is asked for",
        "(it is also written over the board) and", "click it: found words turn yellow.",
        "Again says the word once more;", "Start again forgets the words found.",
        "Switch between Psalm 126 and Psalm 23", "with their buttons."],
}
HELP[7] = HELP[6]
HELP[8] = HELP[6]
# The marks that stand beside their letter as blocks of their own: the help of
# the building lessons shows them as their palette blocks show them.
BESIDE_MARKS = ["Chirik_male", "Cholam_male", "shuruk", "Cholam_chaser"]

# Vowel info panels: mark name -> (the mark on the placeholder, sound lines, example, reading).
P = hebrew.PLACEHOLDER
INFO = {
    "Chataf_kamaz": (P + "\u05b3", ["a short o,", "as in \u201csoft\u201d"], "\u05d7\u05b3", "cho"),
    "Chataf_patach": (P + "\u05b2", ["a short a,", "as in \u201cspa\u201d"], "\u05d7\u05b2", "cha"),
    "Chataf_segol": (P + "\u05b1", ["a short e,", "as in \u201cbed\u201d"], "\u05d7\u05b1", "che"),
    "Chirik_Chaser": (P + "\u05b4", ["i, as in \u201cski\u201d"], "\u05d1\u05bc\u05b4", "bi"),
    "Chirik_male": (P + "\u05b4\u05d9", ["i, as in \u201cski\u201d,", "written with a yod"], "\u05d1\u05bc\u05b4\u05d9", "bi"),
    "Cholam_chaser": (P + "\u05b9", ["o, as in \u201cmore\u201d"], "\u05d1\u05bc\u05b9", "bo"),
    "Cholam_male": (P + "\u05d5\u05b9", ["o, as in \u201cmore\u201d,", "written with a vav"], "\u05d1\u05bc\u05d5\u05b9", "bo"),
    "shuruk": (P + "\u05d5\u05bc", ["u, as in \u201cflute\u201d,", "written with a vav"], "\u05d1\u05bc\u05d5\u05bc", "bu"),
    "Kubutz": (P + "\u05bb", ["u, as in \u201cflute\u201d"], "\u05d1\u05bc\u05bb", "bu"),
    "Shva": (P + "\u05b0", ["silent, or a quick e", "as in \u201cbelow\u201d"], "\u05d1\u05bc\u05b0", "b'"),
    "Segol": (P + "\u05b6", ["e, as in \u201cbed\u201d"], "\u05d1\u05bc\u05b6", "be"),
    "Zere": (P + "\u05b5", ["e, as in \u201cbed\u201d"], "\u05d1\u05bc\u05b5", "be"),
    "Kamaz": (P + "\u05b8", ["a, as in \u201cfather\u201d"], "\u05d1\u05bc\u05b8", "ba"),
    "Patach": (P + "\u05b7", ["a, as in \u201cfather\u201d"], "\u05d1\u05bc\u05b7", "ba"),
}

# The panels of the marks that the Ashkenazi reading says otherwise (qamats o,
# holam oy, tsere ey), drawn as <name>_info_A: mark name -> (sound lines, reading).
INFO_A = {
    "Cholam_chaser": (["oy, as in \u201cboy\u201d"], "boy"),
    "Cholam_male": (["oy, as in \u201cboy\u201d,", "written with a vav"], "boy"),
    "Zere": (["ey, as in \u201cthey\u201d"], "bey"),
    "Kamaz": (["o, as in \u201cmore\u201d"], "bo"),
}
READINGS = {"A": INFO_A}


def info_variants():
    """(picture name, mark name, dialect or "") of every vowel info panel."""
    out = [(name + "_info", name, "") for name in INFO]
    for dialect, table in READINGS.items():
        out += [(f"{name}_info_{dialect}", name, dialect) for name in table]
    return out


def load_table():
    with open(os.path.join(HERE, "ui_pictures.json")) as f:
        return json.load(f)


# ---- small drawing pieces -------------------------------------------------

def defs():
    return ("<defs>" + S.shadow_filter("sh", dy=3, blur=3, opacity=0.35) +
            S.linear("gloss", [("0", "#FFFFFF\" stop-opacity=\"0.45"), ("0.5", "#FFFFFF\" stop-opacity=\"0.08"),
                               ("1", "#FFFFFF\" stop-opacity=\"0")]) + "</defs>")


def disc(size, colour, icon):
    """A round button: coloured disc, white ring, gloss, the icon on top.
    icon is SVG drawn in a 100 x 100 box."""
    c, r = size / 2, size / 2 - size * 0.06
    k = size / 100
    body = (defs() +
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="{colour}" stroke="#FFFFFF" stroke-width="{size * 0.05:.1f}" filter="url(#sh)"/>'
            f'<ellipse cx="{c}" cy="{c - r * 0.42:.1f}" rx="{r * 0.72:.1f}" ry="{r * 0.45:.1f}" fill="url(#gloss)"/>'
            f'<g transform="translate({size * 0.18:.1f},{size * 0.18:.1f}) scale({k * 0.64:.4f})">{icon}</g>')
    return S.document(size, size, body)


def pill(w, h, colour, icon, label, size=None):
    """A wide button with an icon on the left and a label."""
    rx = h / 2 - h * 0.06
    size = size or h * 0.36
    body = (defs() +
            f'<rect x="{h * 0.06:.1f}" y="{h * 0.06:.1f}" width="{w - h * 0.12:.1f}" height="{h - h * 0.16:.1f}" rx="{rx:.1f}" '
            f'fill="{colour}" stroke="#FFFFFF" stroke-width="{h * 0.05:.1f}" filter="url(#sh)"/>'
            f'<rect x="{h * 0.2:.1f}" y="{h * 0.12:.1f}" width="{w - h * 0.4:.1f}" height="{h * 0.32:.1f}" rx="{h * 0.16:.1f}" fill="url(#gloss)"/>'
            f'<g transform="translate({h * 0.16:.1f},{h * 0.14:.1f}) scale({h * 0.66 / 100:.4f})">{icon}</g>'
            + S.text(h * 0.86 + (w - h * 0.86 - h * 0.25) / 2, h * 0.58, label, size, fill="#FFFFFF"))
    return S.document(w, h, body)


def text_width(text, size, bold=True):
    """How wide a line of Liberation Sans comes out, from the face's advances."""
    face = fonts.face("sansBold" if bold else "sans")
    return sum(face.advance(ch) for ch in text) * size / face.upm


def fitted_size(rows, width, size, bold=True):
    """The largest size up to `size` at which every row fits `width`."""
    widest = max(text_width(r, 1.0, bold) for r in rows)
    return min(size, width / widest)


def panel(w, h, title, rows, colour=S.TEAL, size=None, title_size=None, report=None):
    """A cream panel with a coloured title band and lines of text. `report`, when
    given, receives where its text may lie (see check_layers)."""
    title_size = title_size or h * 0.085
    band = title_size * 1.7
    left = w * 0.07
    size = fitted_size(rows, w * 0.99 - h * 0.03 - left, size or h * 0.055, bold=False)
    title_size = fitted_size([title], w * 0.9, title_size)
    if report is not None:
        inset = h * 0.012
        report.update(frame=[w * 0.01 + inset, h * 0.01 + inset, w * 0.99 - inset, h * 0.985 - inset],
                      boxes=[[w * 0.01 + inset, h * 0.01 + inset, w * 0.99 - inset, h * 0.01 + band - inset],
                             [w * 0.01 + inset, h * 0.01 + band + inset, w * 0.99 - inset, h * 0.985 - inset]],
                      rows=[title] + list(rows))
    body = (defs() +
            f'<rect x="{w * 0.01:.1f}" y="{h * 0.01:.1f}" width="{w * 0.98:.1f}" height="{h * 0.975:.1f}" rx="{h * 0.05:.1f}" '
            f'fill="{S.CREAM}" stroke="{S.INK}" stroke-width="{h * 0.012:.1f}" filter="url(#sh)"/>'
            f'<path d="M{w * 0.01 + h * 0.05:.1f},{h * 0.01:.1f} H{w * 0.99 - h * 0.05:.1f} '
            f'A{h * 0.05:.1f},{h * 0.05:.1f} 0 0 1 {w * 0.99:.1f},{h * 0.01 + h * 0.05:.1f} V{h * 0.01 + band:.1f} '
            f'H{w * 0.01:.1f} V{h * 0.01 + h * 0.05:.1f} A{h * 0.05:.1f},{h * 0.05:.1f} 0 0 1 {w * 0.01 + h * 0.05:.1f},{h * 0.01:.1f} Z" '
            f'fill="{colour}" stroke="{S.INK}" stroke-width="{h * 0.012:.1f}"/>'
            + S.text(w / 2, h * 0.01 + band * 0.7, title, title_size, fill="#FFFFFF")
            + S.lines(w * 0.07, h * 0.01 + band + size * 1.9, rows, size, gap=1.45, anchor="start", fill=S.INK, bold=False))
    return S.document(w, h, body)


def squeezed(name, w, h, natural_svg):
    """A picture whose natural drawing (wider by 1 / squeeze) is stretched into w x h."""
    body = f'<image x="0" y="0" width="{w}" height="{h}" preserveAspectRatio="none" xlink:href="{render.embedded("n")}"/>'
    return render.Picture(name, S.document(w, h, body), {"n": natural_svg})


# ---- icons, each in a 100 x 100 box ---------------------------------------
W = "#FFFFFF"
ICONS = {
    "question": S.text(50, 84, "?", 92, fill=W),
    "speaker": (f'<path d="M12,38 H30 L52,18 V82 L30,62 H12 Z" fill="{W}"/>'),
    "waves": (f'<path d="M62,34 Q72,50 62,66 M72,24 Q88,50 72,76" fill="none" stroke="{W}" stroke-width="8" stroke-linecap="round"/>'),
    "cross": (f'<path d="M64,36 L88,64 M88,36 L64,64" stroke="{W}" stroke-width="9" stroke-linecap="round"/>'),
    "star": (f'<path d="M50,6 L62,36 L94,38 L69,58 L78,90 L50,72 L22,90 L31,58 L6,38 L38,36 Z" fill="{S.GOLD}" '
             f'stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>'),
    "home": (f'<path d="M50,12 L90,48 H78 V88 H58 V64 H42 V88 H22 V48 H10 Z" fill="{W}" stroke-linejoin="round"/>'),
    "eye": (f'<path d="M6,50 Q50,6 94,50 Q50,94 6,50 Z" fill="{W}"/><circle cx="50" cy="50" r="17" fill="{S.INK}"/>'
            f'<circle cx="56" cy="44" r="5" fill="{W}"/>'),
    "quiz": (f'<circle cx="50" cy="50" r="40" fill="none" stroke="{W}" stroke-width="9"/>' + S.text(50, 72, "?", 60, fill=W)),
    "again": (f'<path d="M12,38 H28 L46,20 V80 L28,62 H12 Z" fill="{W}"/>'
              f'<path d="M60,30 A26,26 0 1 1 58,72" fill="none" stroke="{W}" stroke-width="8" stroke-linecap="round"/>'
              f'<path d="M50,62 L60,76 L70,62 Z" fill="{W}"/>'),
    "bulb": (f'<path d="M50,8 A28,28 0 0 1 68,58 V70 H32 V58 A28,28 0 0 1 50,8 Z" fill="{S.GOLD}"/>'
             f'<rect x="34" y="74" width="32" height="9" rx="4" fill="{W}"/><rect x="38" y="86" width="24" height="8" rx="4" fill="{W}"/>'),
    "eraser": (f'<path d="M18,62 L56,24 L84,52 L58,78 H34 Z" fill="{W}"/><path d="M18,62 L38,42 L66,70 L58,78 H34 Z" fill="{S.GOLD}"/>'
               f'<path d="M30,86 H86" stroke="{W}" stroke-width="7" stroke-linecap="round"/>'),
    "expand": (f'<path d="M10,36 V10 H36 M64,10 H90 V36 M90,64 V90 H64 M36,90 H10 V64" fill="none" stroke="{W}" stroke-width="11" '
               f'stroke-linecap="round" stroke-linejoin="round"/>'),
    "shrink": (f'<path d="M36,10 V36 H10 M90,36 H64 V10 M64,90 V64 H90 M10,64 H36 V90" fill="none" stroke="{W}" stroke-width="11" '
               f'stroke-linecap="round" stroke-linejoin="round"/>'),
    "harp": (f'<path d="M28,88 V14 Q76,20 80,70 L28,88" fill="none" stroke="{W}" stroke-width="8" stroke-linejoin="round"/>'
             f'<path d="M40,28 V82 M52,32 V78 M64,44 V74" stroke="{W}" stroke-width="4"/>'),
    "next": (f'<path d="M14,40 H56 V20 L90,50 L56,80 V60 H14 Z" fill="{W}" stroke-linejoin="round"/>'),
    "review": (f'<path d="M74,30 A30,30 0 1 0 80,56" fill="none" stroke="{W}" stroke-width="10" stroke-linecap="round"/>'
               f'<path d="M62,26 L84,14 L84,40 Z" fill="{W}"/>'),
    "flag": (f'<path d="M22,92 V10" stroke="{W}" stroke-width="8" stroke-linecap="round"/><path d="M26,12 H82 L68,30 L82,48 H26 Z" fill="{S.GOLD}"/>'),
    "swap": (f'<path d="M12,32 H80 M64,16 L80,32 L64,48 M88,68 H20 M36,52 L20,68 L36,84" fill="none" stroke="{W}" '
             f'stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'),
    "chart": (f'<path d="M12,88 H90" stroke="{W}" stroke-width="7" stroke-linecap="round"/>'
              f'<rect x="18" y="54" width="16" height="28" rx="3" fill="{W}"/>'
              f'<rect x="42" y="34" width="16" height="48" rx="3" fill="{W}"/>'
              f'<rect x="66" y="14" width="16" height="68" rx="3" fill="{S.GOLD}"/>'),
    "door": (f'<rect x="22" y="10" width="46" height="80" rx="4" fill="{W}"/><circle cx="58" cy="52" r="5" fill="{S.CORAL}"/>'
             f'<path d="M74,50 H94 M84,40 L94,50 L84,60" fill="none" stroke="{W}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'),
    "book": (f'<path d="M8,22 Q28,12 48,22 V88 Q28,78 8,88 Z M52,22 Q72,12 92,22 V88 Q72,78 52,88 Z" fill="{W}"/>'
             f'<path d="M16,36 Q28,31 40,36 M16,50 Q28,45 40,50 M60,36 Q72,31 84,36 M60,50 Q72,45 84,50" '
             f'fill="none" stroke="{S.INK_SOFT}" stroke-width="4" stroke-linecap="round"/>'),
    "pencil": (f'<path d="M20,80 L26,60 L68,18 L82,32 L40,74 Z" fill="{W}"/><path d="M20,80 L26,60 L40,74 Z" fill="{S.GOLD}"/>'
               f'<path d="M14,90 H86" stroke="{W}" stroke-width="7" stroke-linecap="round"/>'),
    "play": f'<path d="M30,16 L84,50 L30,84 Z" fill="{W}" stroke="{W}" stroke-width="6" stroke-linejoin="round"/>',
    "pause": f'<rect x="24" y="16" width="18" height="68" rx="5" fill="{W}"/><rect x="58" y="16" width="18" height="68" rx="5" fill="{W}"/>',
    # In a text read right to left, the word before stands to the right.
    "toRight": (f'<path d="M10,50 H70 M52,26 L80,50 L52,74" fill="none" stroke="{W}" stroke-width="12" '
                f'stroke-linecap="round" stroke-linejoin="round"/>'),
    "toLeft": (f'<path d="M90,50 H30 M48,26 L20,50 L48,74" fill="none" stroke="{W}" stroke-width="12" '
               f'stroke-linecap="round" stroke-linejoin="round"/>'),
    "snail": (f'<circle cx="58" cy="52" r="26" fill="none" stroke="{W}" stroke-width="9"/>'
              f'<circle cx="58" cy="52" r="9" fill="{W}"/><path d="M8,80 H84 Q92,80 90,70" fill="none" stroke="{W}" '
              f'stroke-width="9" stroke-linecap="round"/><path d="M22,78 L18,58 M30,78 L34,58" stroke="{W}" stroke-width="6" stroke-linecap="round"/>'),
    "run": (f'<path d="M16,40 H56 M8,58 H62 M24,76 H58" stroke="{W}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M66,22 L92,50 L66,78" fill="none" stroke="{W}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'),
    "marks": (S.text(30, 74, "e", 66, fill=W) + S.text(72, 74, "o", 66, fill=S.GOLD)),
    "timer": (f'<circle cx="50" cy="56" r="34" fill="none" stroke="{W}" stroke-width="9"/>'
              f'<path d="M50,56 V34 M40,12 H60 M50,12 V22" stroke="{W}" stroke-width="8" stroke-linecap="round"/>'),
    "stop": f'<rect x="20" y="20" width="60" height="60" rx="8" fill="{W}"/>',
    "paste": (f'<rect x="18" y="16" width="64" height="76" rx="8" fill="{W}"/><rect x="34" y="8" width="32" height="18" rx="5" '
              f'fill="{S.INK_SOFT}"/><path d="M30,46 H70 M30,60 H70 M30,74 H58" stroke="{S.INK_SOFT}" stroke-width="6" stroke-linecap="round"/>'),
    "close": (f'<path d="M24,24 L76,76 M76,24 L24,76" stroke="{W}" stroke-width="13" stroke-linecap="round"/>'),
}


def letter_icon(style):
    """An alef in the block or the script face, for the two letter-style buttons."""
    clusters = hebrew.parse("\u05d0")
    ink = (layout.shaped_word(clusters, 52, fill=W) if style == "block"
           else script.script_word(clusters, 52, fill=W))
    s = min(70 / ink.width, 70 / ink.height)
    return (f'<g transform="translate(50,50) scale({s:.3f}) translate({-(ink.x0 + ink.x1) / 2:.1f},'
            f'{-(ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>')


def logo(size):
    """The maker's logo: a lamp-like spark over an open book."""
    c = size / 2
    k = size / 100
    icon = (f'<path d="M14,66 Q32,56 50,66 Q68,56 86,66 V80 Q68,70 50,80 Q32,70 14,80 Z" fill="#FFFFFF"/>'
            f'<path d="M50,14 L56,38 L78,42 L56,48 L50,62 L44,48 L22,42 L44,38 Z" fill="{S.GOLD}"/>')
    body = (defs() + f'<circle cx="{c}" cy="{c}" r="{c * 0.9:.1f}" fill="{S.NIGHT}" stroke="{S.GOLD}" '
            f'stroke-width="{size * 0.05:.1f}" filter="url(#sh)"/>'
            f'<g transform="translate({size * 0.1:.1f},{size * 0.08:.1f}) scale({k * 0.8:.3f})">{icon}</g>'
            + S.text(c, size * 0.86, "www", size * 0.12, fill=S.GOLD))
    return S.document(size, size, body)


def read_pill(w, h, colour, icon, label):
    """A reading-room button: the pill with its label as large as its room allows."""
    room = w - h * 0.86 - h * 0.25
    return pill(w, h, colour, icon, label, size=fitted_size([label], room, h * 0.36))


def read_button(w, h):
    """The menu's tenth place, after lesson 9: the reading room, in the lesson
    buttons' style with a book where they show their number."""
    colour = S.CORAL
    nw = w / BUTTON_SQUEEZE
    body = (defs() +
            f'<rect x="8" y="8" width="{nw - 16:.1f}" height="{h - 18}" rx="34" fill="{colour}" stroke="#FFFFFF" '
            f'stroke-width="9" filter="url(#sh)"/>'
            f'<rect x="26" y="18" width="{nw - 52:.1f}" height="{h * 0.3:.1f}" rx="26" fill="url(#gloss)"/>'
            f'<circle cx="{nw - 72:.1f}" cy="{h / 2 - 4}" r="52" fill="#FFFFFF"/>'
            f'<g transform="translate({nw - 72 - 38:.1f},{h / 2 - 42}) scale(0.76)">{ICONS["book"].replace(W, colour)}</g>'
            + S.text((nw - 140) / 2 + 14, 52, "Reading room", 26, fill="#FFFFFF\" fill-opacity=\"0.9")
            + S.lines((nw - 140) / 2 + 14, h * 0.56 - 21.6 + 24, ["Read", "any text"], 36, gap=1.15, fill="#FFFFFF"))
    return squeezed("Read", w, h, S.document(round(nw), h, body))


def lesson_button(n, w, h):
    title, _ = LESSONS[n - 1]
    colour = LESSON_COLOURS[n - 1]
    nw = w / BUTTON_SQUEEZE
    words = title.split(" ")
    rows = [title] if len(title) <= 8 else [" ".join(words[:len(words) // 2 or 1]), " ".join(words[len(words) // 2 or 1:])]
    rows = [r for r in rows if r]
    tsize = 40 if len(rows) == 1 else 36
    ty = h * 0.56 - (len(rows) - 1) * tsize * 0.6
    body = (defs() +
            f'<rect x="8" y="8" width="{nw - 16:.1f}" height="{h - 18}" rx="34" fill="{colour}" stroke="#FFFFFF" '
            f'stroke-width="9" filter="url(#sh)"/>'
            f'<rect x="26" y="18" width="{nw - 52:.1f}" height="{h * 0.3:.1f}" rx="26" fill="url(#gloss)"/>'
            f'<circle cx="{nw - 72:.1f}" cy="{h / 2 - 4}" r="52" fill="#FFFFFF"/>'
            + S.text(nw - 72, h / 2 + 26, str(n), 84, fill=colour)
            + S.text((nw - 140) / 2 + 14, 52, f"Lesson {n}", 26, fill="#FFFFFF\" fill-opacity=\"0.9")
            + S.lines((nw - 140) / 2 + 14, ty + 24, rows, tsize, gap=1.15, fill="#FFFFFF"))
    return squeezed(f"Lesson{n}", w, h, S.document(round(nw), h, body))


def menu_badge(name, w, h, label, colour):
    nw = w / MENU_SQUEEZE
    size = fitted_size([label], nw - h * 0.7, h * 0.36)
    body = (defs() + f'<rect x="6" y="6" width="{nw - 12:.1f}" height="{h - 14}" rx="{h / 2 - 8}" fill="{colour}" '
            f'stroke="#FFFFFF" stroke-width="7" filter="url(#sh)"/>'
            + S.text(nw / 2, h * 0.5 + size * 0.36, label, size, fill="#FFFFFF"))
    return squeezed(name, w, h, S.document(round(nw), h, body))


def reading_switch(name, w, h, target):
    """The menu's switch to the other reading: a swap sign and "Switch to" the
    reading it switches to, on one line, as large as the badge's text allows."""
    nw = w / MENU_SQUEEZE
    left = h * 0.95
    width = nw - left - h * 0.35
    label = f"Switch to {target}"
    size = fitted_size([label], width, h * 0.36)
    body = (defs() + f'<rect x="6" y="6" width="{nw - 12:.1f}" height="{h - 14}" rx="{h / 2 - 8}" fill="{S.TEAL}" '
            f'stroke="#FFFFFF" stroke-width="7" filter="url(#sh)"/>'
            f'<g transform="translate({h * 0.22:.1f},{h * 0.17:.1f}) scale({h * 0.6 / 100:.4f})">{ICONS["swap"]}</g>'
            + S.text(left + width / 2, h * 0.5 + size * 0.36, label, size, fill="#FFFFFF"))
    return squeezed(name, w, h, S.document(round(nw), h, body))


def exit_button(w, h):
    nw = w / MENU_SQUEEZE
    body = (defs() + f'<rect x="8" y="8" width="{nw - 16:.1f}" height="{h - 18}" rx="{h / 2 - 10}" fill="{S.CORAL}" '
            f'stroke="#FFFFFF" stroke-width="9" filter="url(#sh)"/>'
            f'<g transform="translate(34,{h * 0.16:.1f}) scale({h * 0.66 / 100:.3f})">{ICONS["door"]}</g>'
            + S.text(nw / 2 + h * 0.3, h * 0.64, "Exit", h * 0.4, fill="#FFFFFF"))
    return squeezed("Exit", w, h, S.document(round(nw), h, body))


def done_mark(name, w, h):
    """The menu's mark on the button of a lesson the learner has done: a
    green disc with a white tick, round once the menu's layer stretches it."""
    nw = w / MENU_SQUEEZE
    cx, cy, r = nw / 2, h / 2, h * 0.42
    body = (defs() + f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{S.GREEN}" stroke="#FFFFFF" '
            f'stroke-width="{h * 0.07:.1f}" filter="url(#sh)"/>'
            f'<path d="M{cx - r * 0.5:.1f},{cy + r * 0.02:.1f} L{cx - r * 0.12:.1f},{cy + r * 0.4:.1f} '
            f'L{cx + r * 0.55:.1f},{cy - r * 0.38:.1f}" fill="none" stroke="#FFFFFF" stroke-width="{h * 0.11:.1f}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
    return squeezed(name, w, h, S.document(round(nw), h, body))


def go_on_ring(name, w, h):
    """The menu's ring around the button of the lesson to go on with: a gold
    frame a little larger than a lesson button, with "Go on here" on a tag
    across its lower edge."""
    nw = w / MENU_SQUEEZE
    tag_h = h * 0.2
    ring_bottom = h - tag_h * 0.6
    stroke = h * 0.045
    label = "Go on here"
    size = fitted_size([label], nw * 0.5, tag_h * 0.62)
    tag_w = text_width(label, size) + tag_h * 1.2
    body = (defs() +
            f'<rect x="{stroke:.1f}" y="{stroke:.1f}" width="{nw - 2 * stroke:.1f}" height="{ring_bottom - 2 * stroke:.1f}" '
            f'rx="{h * 0.2:.1f}" fill="none" stroke="{S.GOLD}" stroke-width="{stroke * 1.6:.1f}" filter="url(#sh)"/>'
            f'<rect x="{(nw - tag_w) / 2:.1f}" y="{h - tag_h - 2:.1f}" width="{tag_w:.1f}" height="{tag_h:.1f}" '
            f'rx="{tag_h / 2:.1f}" fill="{S.GOLD}" stroke="{S.INK}" stroke-width="{h * 0.012:.1f}"/>'
            + S.text(nw / 2, h - tag_h * 0.3 - 2, label, size, fill=S.INK))
    return squeezed(name, w, h, S.document(round(nw), h, body))


def progress_button(w, h):
    """The menu's button to the progress page, in the style of its quit button."""
    nw = w / MENU_SQUEEZE
    label = "Progress"
    left = h * 0.95
    size = fitted_size([label], nw - left - h * 0.3, h * 0.36)
    body = (defs() + f'<rect x="8" y="8" width="{nw - 16:.1f}" height="{h - 18}" rx="{h / 2 - 10}" fill="{S.VIOLET}" '
            f'stroke="#FFFFFF" stroke-width="9" filter="url(#sh)"/>'
            f'<g transform="translate(34,{h * 0.16:.1f}) scale({h * 0.66 / 100:.3f})">{ICONS["chart"]}</g>'
            + S.text(left + (nw - left - h * 0.3) / 2, h * 0.62, label, size, fill="#FFFFFF"))
    return squeezed("progressPage", w, h, S.document(round(nw), h, body))


# Where the menu shows its controls, in the menu picture's pixels.
MENU_SPOTS = [(1370, 170), (1100, 5), (750, 10), (420, 60), (30, 230), (20, 590), (60, 890),
              (400, 1080), (820, 1250)]
QUIT_SPOT = (1370, 1300)
# The reading room's place, after lesson 9 along the bottom.
READ_SPOT = (1095, 1250)


def main_menu(w, h, button):
    nw = w / MENU_SQUEEZE
    sx = 1 / MENU_SQUEEZE
    bw, bh = button
    centres = [((x + bw / 2) * sx, y + bh / 2) for x, y in MENU_SPOTS + [READ_SPOT]]
    path = "M" + " L".join(f"{x:.0f},{y:.0f}" for x, y in centres)
    spots = "".join(f'<rect x="{x * sx - 16:.0f}" y="{y - 12:.0f}" width="{bw * sx + 32:.0f}" height="{bh + 26:.0f}" rx="48" '
                    f'fill="#0B1530" opacity="0.35"/>' for x, y in MENU_SPOTS + [READ_SPOT, QUIT_SPOT])
    rnd_stars = "".join(f'<circle cx="{(i * 397) % int(nw)}" cy="{(i * 233) % h}" r="{2 + i % 3}" fill="#FFFFFF" '
                        f'opacity="{0.2 + (i % 5) * 0.1:.1f}"/>' for i in range(1, 140))
    # The title and the line under it keep clear of the dialect badge's spot
    # (670, 890, 300 x 110) and of the lesson 8 button.
    big = S.text(nw / 2, h * 0.56, "\u05d0\u05b8\u05dc\u05b6\u05e3 \u05d1\u05bc\u05b5\u05d9\u05ea", 190,
                 fill=S.GOLD, face="block")
    body = (f'<defs>{S.radial("mbg", [("0", "#2F6FA0"), ("0.6", "#1C3A6B"), ("1", "#101C3E")], cy="0.5", r="0.75")}'
            f'{S.shadow_filter("sh", dy=6, blur=6, opacity=0.4)}</defs>'
            f'<rect width="{nw:.0f}" height="{h}" fill="url(#mbg)"/>{rnd_stars}'
            # The menu's layer fitting leaves the picture's right 27 pixels
            # outside a 5:3 window, so the frame keeps further in there.
            f'<rect x="24" y="24" width="{nw - 24 - 40 * sx:.0f}" height="{h - 48}" rx="60" fill="none" stroke="{S.GOLD}" '
            f'stroke-width="10" opacity="0.6"/>'
            f'<path d="{path}" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-dasharray="2 40" stroke-linecap="round" opacity="0.6"/>'
            + spots
            + S.text(nw / 2, h * 0.36, "Lumeno", 190, fill="#FFFFFF", extra='filter="url(#sh)"')
            + S.text(nw / 2, h * 0.44, "Learn to read Hebrew with its vowel points", 62, fill="#BFE6F2", bold=False)
            + big
            + S.text(nw / 2, h * 0.715, "Choose a lesson: start with 1 at the top right", 50, fill="#FFFFFF", bold=False))
    return squeezed("mainmenu", w, h, S.document(round(nw), h, body))


def kotel(w, h):
    squeeze = 1 / 1.5
    nw = w / squeeze
    import random
    rnd = random.Random(5)
    parts = [f'<defs>{S.linear("sky2", [("0", "#6FB7E8"), ("1", "#CFEAF7")])}</defs>',
             f'<rect width="{nw:.0f}" height="{h}" fill="url(#sky2)"/>']
    y, row = h * 0.16, 0
    while y < h:
        rh = rnd.uniform(78, 104)
        x = -rnd.uniform(0, 120)
        while x < nw:
            bw = rnd.uniform(170, 320)
            tone = rnd.choice(["#E7D3A8", "#DCC596", "#EBDDB8", "#D4BA86", "#E2CC9E"])
            parts.append(f'<rect x="{x + 4:.0f}" y="{y + 4:.0f}" width="{bw - 8:.0f}" height="{rh - 8:.0f}" rx="10" '
                         f'fill="{tone}" stroke="#B39A6A" stroke-width="3"/>')
            if rnd.random() < 0.08:
                parts.append(f'<path d="M{x + bw - 10:.0f},{y + rh - 4:.0f} q10,-30 22,-6 q6,-26 18,2" fill="#5D9C45"/>')
            x += bw
        y += rh
        row += 1
    parts.append(S.text(nw / 2, h * 0.1, "Well done! You can read Hebrew!", 64, fill=S.INK))
    return squeezed("kotel", w, h, S.document(round(nw), h, "".join(parts)))


def plane(w, h):
    # Flies from right to left, its banner trailing behind it to the right.
    body = (defs() +
            f'<path d="M292,70 H680 L660,100 L680,130 H292 Z" fill="{S.CREAM}" stroke="{S.INK}" stroke-width="5"/>'
            f'<path d="M250,100 L292,80 M250,100 L292,120" stroke="{S.INK}" stroke-width="4"/>'
            + S.text(486, 114, "Mazal tov!", 44, fill=S.CORAL)
            + f'<g filter="url(#sh)"><path d="M20,100 Q30,76 80,74 H200 L236,46 H256 L240,80 Q250,100 236,118 L256,150 H236 L200,126 H80 Q30,124 20,100 Z" '
            f'fill="{S.SKY}" stroke="#FFFFFF" stroke-width="5"/>'
            f'<path d="M96,96 L150,20 H176 L150,96 Z M96,104 L150,180 H176 L150,104 Z" fill="{S.ORANGE}" stroke="#FFFFFF" stroke-width="4"/>'
            f'<circle cx="60" cy="92" r="11" fill="#DDF3FF"/><circle cx="92" cy="92" r="9" fill="#DDF3FF"/></g>')
    return S.document(w, h, body)


def mark_glyph(mark, s, body=46):
    """A vowel mark on its placeholder, as its palette block shows it, centred
    in an s x s block."""
    ink = layout.outline_word(hebrew.parse(mark), "block", body, mark_scale=1.6)
    return f'<g transform="translate({s / 2 - (ink.x0 + ink.x1) / 2:.1f},{s / 2 - (ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>'


def help_panel(n, w, h, report=None):
    title, _ = LESSONS[n - 1]
    doc = panel(w, h, f"Lesson {n}: {title}", HELP[n], colour=LESSON_COLOURS[n - 1], size=46, title_size=56,
                report=report)
    if n < 4 or n > 8:
        return doc
    # Under the text, the four marks that stand beside their letter.
    s, gap, top = 104, 36, h * 0.805
    left = (w - 4 * s - 3 * gap) / 2
    blocks = "".join(mini_block(left + i * (s + gap), top, s, mark_glyph(INFO[m][0], s))
                     for i, m in enumerate(BESIDE_MARKS))
    if report is not None:
        report.setdefault("avoid", []).extend(
            [[left + i * (s + gap), top, left + i * (s + gap) + s, top + s] for i in range(4)])
    return doc.replace("</svg>", blocks + "</svg>")


# The credits: each named work stays whole on its line.
CREDITS = ["Block letters: Culmus fonts (David CLM)", "Script letters: Lilach, of the ldco fonts",
           "English text: Liberation Sans", "Bible text, in the public domain:",
           "the Westminster Leningrad Codex", "Voices: eSpeak NG speech synthesizer"]


def credit_panel(w, h, report=None):
    return panel(w, h, "Credits", CREDITS, colour=S.VIOLET, size=34, title_size=48, report=report)


def end_panel(w, h, report=None):
    """The end-of-lesson panel: its text in the upper half (the lesson puts its two
    buttons over the lower half), the stars beside the title, clear of all text."""
    title, line = "Well done!", "You reached the goal of this lesson."
    title_size, line_size = 92, 38
    title_y, line_y = 132, 200
    title_w = text_width(title, title_size)
    star = 72                       # the star icon drawn at 0.72 of its 100 box
    gap = 36
    stars = []
    for side in (-1, 1):
        for n, dy in ((0, 22), (1, 58)):
            x = w / 2 + side * (title_w / 2 + gap + n * (star + 18)) - (star if side < 0 else 0)
            stars.append((x, dy))
    if report is not None:
        report.update(frame=[16, 16, w - 16, h - 20], boxes=[[16, 16, w - 16, h - 20]],
                      avoid=[[x + 4, y + 4, x + star - 4, y + star - 4] for x, y in stars],
                      rows=[title, line])
    body = (defs() + f'<rect x="10" y="10" width="{w - 20}" height="{h - 24}" rx="40" fill="{S.CREAM}" '
            f'stroke="{S.INK}" stroke-width="6" filter="url(#sh)"/>'
            + "".join(f'<g transform="translate({x:.1f},{y}) scale({star / 100})">{ICONS["star"]}</g>' for x, y in stars)
            + S.text(w / 2, title_y, title, title_size, fill=S.CORAL)
            + S.text(w / 2, line_y, line, line_size, fill=S.INK, bold=False))
    return S.document(w, h, body)


def alphabet_hint(w, h, style, report=None):
    """Lesson 2's hint: the 31 letters in order, eight cards a row from the right,
    each with its number and name, all inside the frame."""
    import tables
    names = [n for n in tables.LETTERS if n != "Saf"]
    frame, margin, pad = 10, 22, 12
    cw, ch = (w - 2 * margin) / 8, (h - 2 * margin) / 4
    labels = [f"{i + 1}. {name.replace('_', ' ')}" for i, name in enumerate(names)]
    size = fitted_size(labels, cw - 12 - 2 * pad, 24)
    parts = [f'<rect x="{frame / 2}" y="{frame / 2}" width="{w - frame}" height="{h - frame}" rx="30" fill="{S.CREAM}" '
             f'stroke="{S.INK}" stroke-width="{frame - 4}"/>']
    cards = []
    for i, name in enumerate(names):
        col, row = i % 8, i // 8
        cx = w - margin - (col + 0.5) * cw
        top = margin + row * ch
        card = [cx - cw / 2 + 6, top + 6, cx + cw / 2 - 6, top + ch - 6]
        cards.append(card)
        parts.append(f'<rect x="{card[0]:.1f}" y="{card[1]:.1f}" width="{card[2] - card[0]:.1f}" '
                     f'height="{card[3] - card[1]:.1f}" rx="18" fill="#FFFFFF" stroke="{S.RIM}" stroke-width="4"/>')
        clusters = hebrew.parse(tables.LETTERS[name])
        ink = (layout.shaped_word(clusters, 62) if style == "block"
               else script.script_word(clusters, 62))
        parts.append(f'<g transform="translate({cx - (ink.x0 + ink.x1) / 2:.1f},{top + 104:.1f})">{ink.svg}</g>')
        parts.append(S.text(cx, top + ch - 26, labels[i], size, fill=S.INK_SOFT))
    if report is not None:
        # Text keeps inside its card's stroke.
        report.update(frame=[frame, frame, w - frame, h - frame], boxes=[[x0 + 2, y0 + 2, x1 - 2, y1 - 2] for x0, y0, x1, y1 in cards],
                      rows=labels)
    return S.document(w, h, "".join(parts))


def mini_block(x, y, s, inner_svg):
    return (f'<g transform="translate({x},{y})"><rect x="0" y="0" width="{s}" height="{s}" rx="{s * 0.18}" fill="#CFF7F0" '
            f'stroke="{S.TEAL_DARK}" stroke-width="5"/>{inner_svg}</g>')


def how_its_done(w, h):
    def glyph(text, style, body, s):
        clusters = hebrew.parse(text)
        ink = (layout.shaped_word(clusters, body) if style == "block"
               else layout.outline_word(clusters, "block", body, mark_scale=1.6))
        return f'<g transform="translate({s / 2 - (ink.x0 + ink.x1) / 2:.1f},{s / 2 - (ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>'
    # The two examples (letter, mark, what the voice says) come from the
    # table, which the tests hold to what every reading says.
    examples = load_table()["howItsDone"]
    under, beside = examples["under"], examples["beside"]
    s = 120
    bet = glyph(tables.LETTERS[under["letter"]], "block", 60, s)
    kamaz = glyph(tables.VOWELS[under["mark"]][0], "marks", 46, s)
    parts = [f'<rect x="6" y="6" width="{w - 12}" height="{h - 14}" rx="40" fill="{S.CREAM}" stroke="{S.INK}" stroke-width="6"/>',
             S.text(w / 2, 62, "How it's done", 46, fill=S.TEAL_DARK)]
    cols = [w * 7 / 8, w * 5 / 8, w * 3 / 8, w / 8]
    # 1: drag a letter down from the palette.
    parts.append(mini_block(cols[0] - s / 2, 96, s, bet))
    parts.append(f'<path d="M{cols[0]},{236} V{300} M{cols[0] - 18},{282} L{cols[0]},{304} L{cols[0] + 18},{282}" '
                 f'fill="none" stroke="{S.CORAL}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    parts.append(S.text(cols[0], 350, "1. Drag a letter", 34))
    parts.append(S.text(cols[0], 392, "down to the board", 34, bold=False))
    # 2: put a vowel mark under it.
    parts.append(mini_block(cols[1] - s / 2, 90, s, bet))
    parts.append(mini_block(cols[1] - s / 2, 90 + s + 8, s, kamaz))
    parts.append(S.text(cols[1], 370, "2. Put its vowel", 34))
    parts.append(S.text(cols[1], 412, "mark under it", 34, bold=False))
    # 3: the marks written with a letter stand beside it, on its left.
    lamed = glyph(tables.LETTERS[beside["letter"]], "block", 60, s)
    parts.append(mini_block(cols[2] + 4, 120, s, lamed))
    parts.append(mini_block(cols[2] - s - 4, 120, s, mark_glyph(tables.VOWELS[beside["mark"]][0], s)))
    parts.append(S.text(cols[2], 300, f"\u201c{beside['says']}\u201d", 46, fill=S.CORAL))
    parts.append(S.text(cols[2], 350, "3. Some stand", 34))
    parts.append(S.text(cols[2], 392, "beside it, on its left", 34, bold=False))
    # 4: press the row to hear it.
    parts.append(f'<g transform="translate({cols[3] - 60},{110}) scale(1.2)"><circle cx="50" cy="50" r="48" fill="{S.TEAL}"/>'
                 f'{ICONS["speaker"]}{ICONS["waves"]}</g>')
    parts.append(S.text(cols[3], 290, f"\u201c{under['says']}\u201d", 56, fill=S.CORAL))
    parts.append(S.text(cols[3], 350, "4. Click a block", 34))
    parts.append(S.text(cols[3], 392, "to hear the row", 34, bold=False))
    return S.document(w, h, "".join(parts))


def info_panel(name, w, h, report=None, dialect=""):
    mark, sound, example, reading = INFO[name]
    if dialect:
        sound, reading = READINGS[dialect][name]
    if report is not None:
        report.update(frame=[11, 11, w - 11, h - 11], boxes=[[11, 11, w - 11, 121], [11, 131, w - 11, h - 11]],
                      rows=[name.replace("_", " ")] + list(sound) + ["= " + reading])
    # Drawn unsmoothed at 0.45: broad strokes and large type survive that.
    ink = layout.outline_word(hebrew.parse(mark), "block", 120, faint="#8FA6B8", mark_scale=1.6)
    s = min(1.4, 380 / ink.width, 270 / ink.height)
    ex = layout.shaped_word(hebrew.parse(example), 92)
    parts = [f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="44" fill="{S.CREAM}" stroke="{S.INK}" stroke-width="10"/>',
             f'<rect x="6" y="6" width="{w - 12}" height="120" rx="44" fill="{S.VIOLET}" stroke="{S.INK}" stroke-width="10"/>',
             f'<rect x="16" y="80" width="{w - 32}" height="40" fill="{S.VIOLET}"/>',
             S.text(w / 2, 88, name.replace("_", " "), 60, fill="#FFFFFF"),
             f'<rect x="{w / 2 - 200}" y="150" width="400" height="300" rx="36" fill="#FFFFFF" stroke="{S.RIM}" stroke-width="8"/>',
             f'<g transform="translate({w / 2:.0f},300) scale({s:.3f}) translate({-(ink.x0 + ink.x1) / 2:.1f},'
             f'{-(ink.y0 + ink.y1) / 2:.1f})">{ink.svg}</g>',
             S.text(48, 515, "Sound:", 44, anchor="start", fill=S.TEAL_DARK)]
    parts.append(S.lines(216, 515, sound, 42, gap=1.2, anchor="start", bold=False))
    parts.append(S.text(48, 700, "Example:", 44, anchor="start", fill=S.TEAL_DARK))
    parts.append(f'<g transform="translate({380 - (ex.x0 + ex.x1) / 2:.0f},716)">{ex.svg}</g>')
    parts.append(S.text(470, 700, "= " + reading, 52, anchor="start"))
    return S.document(w, h, "".join(parts))


def check_layers():
    """What the tests look at in the panels: for each, its text alone (every
    <text> of the picture, nothing else) as <name>.text, and a description
    (JSON text) of where text may lie: "frame" (inside the panel's border),
    "boxes" (each line of text lies inside one of them), "avoid" (shapes no
    text may touch) and "rows" (the lines of text). Returns ([render.Picture],
    {name: JSON text})."""
    sizes = load_table()["controls"]
    makers = {"hint": lambda w, h, r: alphabet_hint(w, h, "block", r),
              "hint2": lambda w, h, r: alphabet_hint(w, h, "script", r),
              "gonext": end_panel, "creditImg": credit_panel}
    for n in range(1, 10):
        makers[f"HelpImg{n}"] = lambda w, h, r, n=n: help_panel(n, w, h, r)
    for picture, name, dialect in info_variants():
        makers[picture] = lambda w, h, r, name=name, dialect=dialect: info_panel(name, w, h, r, dialect)
    pictures, about = [], {}
    for name, make in makers.items():
        w, h = sizes[name] if name in sizes else sizes[name[:name.rindex("_")]]
        report = {"avoid": []}
        svg = make(w, h, report)
        texts = "".join(re.findall(r"<text .*?</text>", svg, flags=re.S))
        pictures.append(render.Picture(f"{name}.text", S.document(w, h, texts)))
        about[name] = json.dumps(dict(report, size=[w, h]), ensure_ascii=False, indent=1)
    return pictures, about


def all_ui():
    """render.Picture for every picture of ui_pictures.json."""
    table = load_table()
    sizes = dict(table["controls"])
    sizes.update(table["scenes"])
    pics = []

    def add(name, svg):
        pics.append(svg if isinstance(svg, render.Picture) else render.Picture(name, svg))

    for name, (w, h) in sizes.items():
        if name.startswith("Lesson"):
            add(name, lesson_button(int(name[6:]), w, h))
        elif name.startswith("HelpImg"):
            add(name, help_panel(int(name[7:]), w, h))
        elif name.endswith("_info"):
            for picture, mark, dialect in info_variants():
                if mark == name[:-5]:
                    add(picture, info_panel(mark, w, h, dialect=dialect))
        else:
            add(name, SIMPLE[name](name, w, h, sizes))
    return pics


SIMPLE = {
    "dialect0": lambda n, w, h, _: menu_badge(n, w, h, "Sephardi reading", S.VIOLET),
    "dialect1": lambda n, w, h, _: menu_badge(n, w, h, "Ashkenazi reading", S.VIOLET),
    "dialect2": lambda n, w, h, _: menu_badge(n, w, h, "Dialect C", S.VIOLET),
    "readA": lambda n, w, h, _: reading_switch(n, w, h, "Ashkenazi"),
    "readS": lambda n, w, h, _: reading_switch(n, w, h, "Sephardi"),
    "Exit": lambda n, w, h, _: exit_button(w, h),
    "Question": lambda n, w, h, _: disc(w, S.ORANGE, ICONS["question"]),
    "Type00": lambda n, w, h, _: disc(w, S.TEAL, letter_icon("block")),
    "Type01": lambda n, w, h, _: disc(w, S.VIOLET, letter_icon("script")),
    "sound1": lambda n, w, h, _: disc(w, S.GREEN, ICONS["speaker"] + ICONS["waves"]),
    "sound2": lambda n, w, h, _: disc(w, "#8A94A6", ICONS["speaker"] + ICONS["cross"]),
    "s_quiz": lambda n, w, h, _: pill(w, h, S.CORAL, ICONS["quiz"], "Quiz"),
    "glance": lambda n, w, h, _: pill(w, h, S.SKY, ICONS["eye"], "Hint"),
    "str1": lambda n, w, h, _: disc(w, S.VIOLET, ICONS["star"]),
    "home": lambda n, w, h, _: disc(w, S.SKY, ICONS["home"]),
    "OrvelLogo": lambda n, w, h, _: logo(w),
    "progress1": lambda n, w, h, _: S.document(w, h, f'<g transform="translate(4,10) scale(1)">'
                                                f'{ICONS["flag"].replace(W, S.INK)}</g>'
                                                + S.text(110, 82, "Progress", 64, anchor="start", fill="#FFFFFF",
                                                         extra=f'stroke="{S.INK}" stroke-width="3" paint-order="stroke"')),
    "creditImg": lambda n, w, h, _: credit_panel(w, h),
    "Hint6": lambda n, w, h, _: disc(w, S.SKY, ICONS["eye"]),
    "SmallScreenImg": lambda n, w, h, _: disc(w, S.INK_SOFT, ICONS["shrink"]),
    "FullScreenImg": lambda n, w, h, _: disc(w, S.INK_SOFT, ICONS["expand"]),
    "gonext": lambda n, w, h, _: end_panel(w, h),
    "ReviewLesson": lambda n, w, h, _: pill(w, h, S.SKY, ICONS["review"], "Once more", size=h * 0.3),
    "nextLesson": lambda n, w, h, _: pill(w, h, S.GREEN, ICONS["next"], "Next lesson", size=h * 0.3),
    "song1button": lambda n, w, h, _: pill(w, h, S.ORANGE, ICONS["harp"], "Psalm 126", size=h * 0.3),
    "song2button": lambda n, w, h, _: pill(w, h, S.ORANGE, ICONS["harp"], "Psalm 23", size=h * 0.3),
    "hint": lambda n, w, h, _: alphabet_hint(w, h, "block"),
    "hint2": lambda n, w, h, _: alphabet_hint(w, h, "script"),
    "hwoitsdone": lambda n, w, h, _: pill(w, h, S.ORANGE, ICONS["bulb"], "How?"),
    "clear_all": lambda n, w, h, _: disc(w, S.CORAL, ICONS["eraser"]),
    "showme": lambda n, w, h, _: how_its_done(w, h),
    "kotel": lambda n, w, h, _: kotel(w, h),
    "plain": lambda n, w, h, _: plane(w, h),
    "say_it_again": lambda n, w, h, _: pill(w, h, S.TEAL, ICONS["again"], "Again"),
    "progressPage": lambda n, w, h, _: progress_button(w, h),
    "doneMark": lambda n, w, h, _: done_mark(n, w, h),
    "goOnRing": lambda n, w, h, _: go_on_ring(n, w, h),
    "mainmenu": lambda n, w, h, sizes: main_menu(w, h, sizes["Lesson1"]),
    "Read": lambda n, w, h, _: read_button(w, h),
    "readTexts": lambda n, w, h, _: read_pill(w, h, S.VIOLET, ICONS["book"], "Texts"),
    "readOwn": lambda n, w, h, _: read_pill(w, h, S.VIOLET, ICONS["pencil"], "My text"),
    "readPlay": lambda n, w, h, _: read_pill(w, h, S.GREEN, ICONS["play"], "Play"),
    "readPause": lambda n, w, h, _: read_pill(w, h, S.ORANGE, ICONS["pause"], "Pause"),
    "readBefore": lambda n, w, h, _: read_pill(w, h, S.SKY, ICONS["toRight"], "Word before"),
    "readAfter": lambda n, w, h, _: read_pill(w, h, S.SKY, ICONS["toLeft"], "Word after"),
    "readSlow": lambda n, w, h, _: read_pill(w, h, S.TEAL, ICONS["snail"], "Slower"),
    "readNormal": lambda n, w, h, _: read_pill(w, h, S.TEAL, ICONS["run"], "Normal pace"),
    "readMarksOn": lambda n, w, h, _: read_pill(w, h, S.INK_SOFT, ICONS["marks"], "Show marks"),
    "readMarksOff": lambda n, w, h, _: read_pill(w, h, S.INK_SOFT, ICONS["marks"], "Hide marks"),
    "readTimed": lambda n, w, h, _: read_pill(w, h, S.CORAL, ICONS["timer"], "Timed"),
    "readStop": lambda n, w, h, _: read_pill(w, h, S.CORAL, ICONS["stop"], "Stop"),
    "readPaste": lambda n, w, h, _: read_pill(w, h, S.VIOLET, ICONS["paste"], "Paste"),
    "readThis": lambda n, w, h, _: read_pill(w, h, S.GREEN, ICONS["play"], "Read this"),
    "readClose": lambda n, w, h, _: read_pill(w, h, S.INK_SOFT, ICONS["close"], "Close"),
}
