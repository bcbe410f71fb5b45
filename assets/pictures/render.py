"""Turning SVG into PNG with rsvg-convert, in parallel and only when needed.

A picture is an SVG text plus, optionally, inner SVGs that are rendered first
and placed into it as images (rsvg-convert cannot stretch text unevenly, so a
squeezed word or menu is drawn at its own proportions first and then
stretched as a picture). Each output keeps a stamp of the hash of everything
it was made from; an output whose stamp matches is left alone.
"""

import base64
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
from dataclasses import dataclass, field

# Bump when the way pictures are made changes without their SVG changing.
RECIPE_VERSION = "1"


@dataclass
class Picture:
    name: str
    svg: str
    inner: dict = field(default_factory=dict)   # token -> SVG rendered and embedded as PNG

    def key(self):
        h = hashlib.sha256(RECIPE_VERSION.encode())
        h.update(self.svg.encode())
        for token in sorted(self.inner):
            h.update(token.encode())
            h.update(self.inner[token].encode())
        return h.hexdigest()


def rsvg_tool():
    tool = shutil.which("rsvg-convert")
    if not tool:
        sys.exit("picture generator: rsvg-convert not found; install the Debian package librsvg2-bin")
    return tool


def svg_to_png(svg, tool=None):
    proc = subprocess.run([tool or rsvg_tool(), "--format", "png"], input=svg.encode(),
                          capture_output=True)
    if proc.returncode != 0 or not proc.stdout.startswith(b"\x89PNG"):
        raise RuntimeError(f"rsvg-convert failed: {proc.stderr.decode(errors='replace')}")
    return proc.stdout


def embedded(token):
    """The placeholder that an inner picture's data URI replaces."""
    return f"@@{token}@@"


def _make(pic, path, key_path, tool):
    svg = pic.svg
    for token, inner in pic.inner.items():
        data = base64.b64encode(svg_to_png(inner, tool)).decode("ascii")
        svg = svg.replace(embedded(token), "data:image/png;base64," + data)
    png = svg_to_png(svg, tool)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)
    with open(key_path, "w") as f:
        f.write(pic.key())
    return pic.name


def up_to_date(pic, path, key_path):
    try:
        with open(key_path) as f:
            return f.read() == pic.key() and os.path.exists(path)
    except OSError:
        return False


def render_all(pictures, out_dir, key_dir, jobs):
    """Writes <out_dir>/<name>.png for each picture whose sources changed, with
    its stamp in key_dir. Returns the number of pictures made."""
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(key_dir, exist_ok=True)
    tool = rsvg_tool()
    todo = [(p, os.path.join(out_dir, p.name + ".png"), os.path.join(key_dir, p.name + ".key"))
            for p in pictures]
    todo = [t for t in todo if not up_to_date(*t)]
    if not todo:
        return 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = [pool.submit(_make, p, path, key, tool) for p, path, key in todo]
        for fut in concurrent.futures.as_completed(futures):
            fut.result()
    return len(todo)
