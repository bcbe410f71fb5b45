#!/usr/bin/env python3
"""Generates every picture of the app from the sources in this folder.

    generate.py --content lessons.json --out DIR [--maps DIR] [--sheet FILE] [--jobs N]
                [--layers DIR] [--icons DIR]

Writes, under DIR: textures/*.png (the texture registry), ui/*.png (the UI
kit, the menu and the ending), textures.pack and ui.pack (see pack.py), and
stamps under DIR/keys. Word pictures go to --maps (maps/<gloss>.png and
maps/<gloss>2.png for every entry of the merged word list). --sheet writes a
contact sheet of everything. --layers writes what the tests look at: every
script word (and the script letters with a dagesh in their mouth) with its
letters and its marks drawn apart, and the text of the panels apart from their
boxes (see words.script_layers and ui.check_layers). --icons writes the app's
icon for the desktop, DIR/hicolor/<size>x<size>/apps/lumeno.png at each size
of icon.SIZES, and is all that is made then. Only pictures whose
sources changed are drawn again. Fails with a message naming the missing tool,
font or drawing. The number of pictures drawn at once is --jobs, else the
JOBS environment variable, else the number of cores this process may use.
"""

import argparse
import json
import os
import shutil
import sys

# The build must not write into the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))

try:
    import fontTools  # noqa: F401
except ImportError:
    sys.exit("picture generator: the Python module fontTools is missing; "
             "install the Debian package python3-fonttools")

import fonts     # noqa: E402
import icon      # noqa: E402
import pack      # noqa: E402
import render    # noqa: E402
import sheet     # noqa: E402
import textures  # noqa: E402
import ui        # noqa: E402
import words     # noqa: E402
from buildjobs import default_jobs  # noqa: E402


def registry_names(reg):
    suffix = reg["scriptSuffix"]
    names = []
    for group in ("letters", "vowels"):
        names += reg[group] + [n + suffix for n in reg[group]]
    return names + reg["thirdForms"] + reg["backgrounds"]


def write_if_changed(path, entries):
    tmp = path + ".new"
    pack.write_pack(tmp, entries)
    with open(tmp, "rb") as f:
        new = f.read()
    try:
        with open(path, "rb") as f:
            same = f.read() == new
    except OSError:
        same = False
    if same:
        os.remove(tmp)
    else:
        os.replace(tmp, path)
    return len(new)


def read_pngs(folder, names):
    out = []
    for n in names:
        with open(os.path.join(folder, n + ".png"), "rb") as f:
            out.append((n, f.read()))
    return out


# The script letters whose dagesh sits in their mouth, drawn as one-letter words.
MOUTH_LETTERS = {"Bet2": "\u05d1\u05bc", "Kaf2": "\u05db\u05bc", "Pei2": "\u05e4\u05bc"}


def write_layers(content, folder, jobs):
    entries = words.word_list(content) + [f"{name[:-1]}.{text}" for name, text in MOUTH_LETTERS.items()]
    pictures, about = words.all_script_layers(entries)
    panel_pictures, panel_about = ui.check_layers()
    hataf_pictures, hataf_about = textures.hataf_layers()
    pictures += hataf_pictures
    about.update(hataf_about)
    made = render.render_all(pictures + panel_pictures, folder, os.path.join(folder, "keys"), jobs)
    for name, text in list(about.items()) + list(panel_about.items()):
        path = os.path.join(folder, name + ".json")
        with open(path + ".new", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".new", path)
    print(f"pictures: check layers, {made} drawn")


def write_icons(folder, jobs):
    """The icon at each size, as the desktop's icon theme lays it out:
    <folder>/hicolor/<size>x<size>/apps/lumeno.png."""
    drawn = os.path.join(folder, "drawn")
    made = render.render_all(icon.all_icons(), drawn, os.path.join(folder, "keys"), jobs)
    for size in icon.SIZES:
        name = f"{size}x{size}"
        apps = os.path.join(folder, "hicolor", name, "apps")
        os.makedirs(apps, exist_ok=True)
        shutil.copyfile(os.path.join(drawn, name + ".png"), os.path.join(apps, icon.NAME + ".png"))
    print(f"pictures: the app's icon at {len(icon.SIZES)} sizes, {made} drawn")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--maps")
    ap.add_argument("--sheet")
    ap.add_argument("--jobs", type=int, default=default_jobs())
    ap.add_argument("--words-only", action="store_true", help="only the word pictures (test fixtures)")
    ap.add_argument("--layers", help="folder for the check layers, which are all that is made then")
    ap.add_argument("--icons", help="folder for the app's icon at each size, which is all that is made then")
    args = ap.parse_args()

    render.rsvg_tool()
    fonts.check_all()
    with open(args.content, encoding="utf-8") as f:
        content = json.load(f)
    if args.layers:
        write_layers(content, args.layers, args.jobs)
        return
    if args.icons:
        write_icons(args.icons, args.jobs)
        return
    keys = os.path.join(args.out, "keys")
    made = 0
    sections = []

    if not args.words_only:
        reg = content["textures"]
        svgs = textures.all_textures(reg)
        names = registry_names(reg)
        missing = [n for n in names if n not in svgs]
        if missing:
            sys.exit(f"picture generator: no drawing for textures {missing}")
        tex_dir = os.path.join(args.out, "textures")
        made += render.render_all([render.Picture(n, svgs[n]) for n in names], tex_dir,
                                  os.path.join(keys, "textures"), args.jobs)
        tex = read_pngs(tex_dir, names)
        size_t = write_if_changed(os.path.join(args.out, "textures.pack"), tex)

        ui_pics = ui.all_ui()
        ui_dir = os.path.join(args.out, "ui")
        made += render.render_all(ui_pics, ui_dir, os.path.join(keys, "ui"), args.jobs)
        uis = read_pngs(ui_dir, [p.name for p in ui_pics])
        size_u = write_if_changed(os.path.join(args.out, "ui.pack"), uis)
        print(f"pictures: textures.pack {size_t} bytes ({len(tex)} pictures), "
              f"ui.pack {size_u} bytes ({len(uis)} pictures)")
        sections += [("Textures", tex), ("UI kit, menu and ending", uis)]

    if args.maps:
        entries = words.word_list(content)
        word_pics = words.all_words(entries)
        made += render.render_all(word_pics, args.maps, os.path.join(keys, "maps"), args.jobs)
        wanted = {p.name + ".png" for p in word_pics}
        for stale in os.listdir(args.maps):
            if stale.endswith(".png") and stale not in wanted:
                os.remove(os.path.join(args.maps, stale))
        maps = read_pngs(args.maps, [p.name for p in word_pics])
        total = sum(len(d) for _, d in maps)
        decoded = sum(w * h * 4 for w, h in (sheet.png_size(d) for _, d in maps))
        print(f"pictures: maps/ {len(maps)} files, {total} bytes, {decoded} bytes decoded")
        sections.append(("Word pictures (maps/)", maps))

    if args.sheet:
        svg = sheet.contact_sheet(sections)
        tmp = args.sheet + ".svg"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(svg)
        with open(args.sheet, "wb") as f:
            f.write(render.svg_to_png(svg))
        os.remove(tmp)
    print(f"pictures: {made} drawn")


if __name__ == "__main__":
    main()
