"""Small helpers for writing SVG documents, and the one palette every picture uses."""

from xml.sax.saxutils import escape

import fonts

# One palette for the whole app: a dark ink, light papers and a few friendly,
# saturated accents that stay apart from each other.
INK = "#1B2A4A"
INK_SOFT = "#3A4D73"
FAINT = "#A8BCCB"
PAPER = "#FFFFFF"
CREAM = "#FFF7E6"
RIM = "#D3E2EA"
TEAL = "#13A49E"
TEAL_DARK = "#0C6F6B"
ORANGE = "#F7A325"
CORAL = "#EF5B5B"
SKY = "#3D8BD9"
VIOLET = "#6A5ACD"
GOLD = "#FFD23F"
GREEN = "#2BB673"
NIGHT = "#16254A"


def document(width, height, body, background=None, pixels=None):
    """An SVG drawn in width x height units; `pixels` (w, h) renders it at
    another pixel size (the drawing is scaled), by default one unit a pixel."""
    bg = f'<rect width="{width}" height="{height}" fill="{background}"/>' if background else ""
    out_w, out_h = pixels or (width, height)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{out_w}" height="{out_h}" viewBox="0 0 {width} {height}">{bg}{body}</svg>')


def text(x, y, s, size, fill=INK, bold=True, anchor="middle", face="sans", extra=""):
    """A line of English in Liberation Sans (or another face of fonts.FACES)."""
    family = fonts.face("sansBold" if bold and face == "sans" else face).family
    weight = "bold" if bold else "normal"
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{family}" font-weight="{weight}" '
            f'font-size="{size:.1f}" text-anchor="{anchor}" fill="{fill}" {extra}>{escape(s)}</text>')


def lines(x, y, rows, size, gap=1.3, **kw):
    """Several lines of text, the first baseline at y."""
    return "".join(text(x, y + i * size * gap, row, size, **kw) for i, row in enumerate(rows))


def shadow_filter(fid="sh", dy=4, blur=4, opacity=0.35):
    """A soft drop shadow under the element it is applied to."""
    return (f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="150%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dx="0" dy="{dy}" result="b"/>'
            f'<feComponentTransfer in="b" result="s"><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def linear(gid, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(gid, stops, cx="0.5", cy="0.5", r="0.5"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'
