#!/usr/bin/env python3
"""Checks that the folders of src/ keep their layering.

Every folder may include only the folders below it:

    app
    lessons, reading, shell, signup
    board
    render, speech, ui
    display
    content
    platform

Folders on one line do not use each other. The backends platform/sdl and
platform/testing build on platform; only app may use platform/sdl.

Two checks, each naming the file and line at fault:
  - includes: a file includes a folder its own folder may not use;
  - links: a folder's CMake target links the target of a folder it may not
    use, or does not link a folder its files include (the build must declare
    each use).

Usage: check_layers.py SOURCE_DIR   (exit 0: kept; 1: broken, with the list)
"""

import re
import sys
from pathlib import Path

LAYERS = [
    ["platform"],
    ["content"],
    ["display"],
    ["render", "speech", "ui"],
    ["board"],
    ["lessons", "reading", "shell", "signup"],
    ["app"],
]
BACKENDS = ["platform/sdl", "platform/testing"]


def allowed_uses():
    uses = {}
    below = []
    for layer in LAYERS:
        for folder in layer:
            uses[folder] = set(below)
        below = below + layer
    for backend in BACKENDS:
        uses[backend] = {"platform"}
    uses["app"].add("platform/sdl")
    return uses


USES = allowed_uses()
SOURCE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(relative):
    """The layer folder of a path relative to src/ ("board/Scene3D.h"), or None
    for a path with no folder (a generated header such as "BuildSettings.h")."""
    parts = Path(relative).parts
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) > 2 and f"platform/{parts[1]}" in BACKENDS:
        return f"platform/{parts[1]}"
    return parts[0]


def describe(folder):
    below = sorted(USES[folder])
    return ", ".join(below) if below else "no other folder"


def check_includes(src, problems):
    """Returns {folder: {used folder: first "file:line" that includes it}}."""
    used = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        own = folder_of(relative)
        if own is None:
            continue
        if own not in USES:
            problems.append(f"src/{relative}: the folder src/{own} is not in the layer table of {Path(__file__).name}")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = folder_of(match.group(1))
            if target is None or target == own or not (src / match.group(1).split("/")[0]).is_dir():
                continue  # the own folder, or a generated header ("pictures/...")
            where = f"src/{relative}:{number}"
            if target not in USES[own]:
                problems.append(f'{where}: includes "{match.group(1)}": src/{own} may use {describe(own)}, '
                                f"not {target} (a folder above or beside its own)")
            used.setdefault(own, {}).setdefault(target, where)
    return used


def cmake_calls(text, command):
    """The argument lists of every `command(...)` call in a CMake file."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(rf"\b{command}\s*\(([^)]*)\)", text):
        yield match.group(1).split()


def check_links(src, used, problems):
    targets = {}  # target name -> folder
    links = {}  # folder -> [(target, linked name, CMake file)]
    for cmake in sorted(src.rglob("CMakeLists.txt")):
        directory = cmake.parent.relative_to(src).as_posix()
        text = cmake.read_text(encoding="utf-8")
        for command in ("add_library", "add_executable"):
            for args in cmake_calls(text, command):
                if not args or "ALIAS" in args:
                    continue
                sources = [a for a in args[1:] if not a.isupper() and not a.startswith("$")]
                folder = folder_of(f"{directory}/{sources[0]}") if sources else directory
                targets[args[0]] = folder if folder in USES else directory
        for args in cmake_calls(text, "target_link_libraries"):
            links.setdefault(directory, []).append((args[0], args[1:], f"src/{directory}/CMakeLists.txt"))
    declared = {}
    for entries in links.values():
        for target, names, where in entries:
            own = targets.get(target)
            if own is None:
                continue
            for name in names:
                other = targets.get(name)
                if other is None or other == own:
                    continue  # a keyword, a system library or a target outside src/
                declared.setdefault(own, set()).add(other)
                if other not in USES[own]:
                    problems.append(f"{where}: {target} links {name}: src/{own} may use {describe(own)}, "
                                    f"not {other}")
    for own, folders in sorted(used.items()):
        for other, where in sorted(folders.items()):
            if other not in declared.get(own, set()):
                problems.append(f"{where}: includes src/{other}, but no target of src/{own} links a target of "
                                f"src/{other} (declare it in src/{own}/CMakeLists.txt)")


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = Path(argv[1]) / "src"
    if not src.is_dir():
        print(f"check_layers: no folder {src}", file=sys.stderr)
        return 2
    problems = []
    used = check_includes(src, problems)
    check_links(src, used, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} break(s) of the layering (see the folder order in {Path(__file__).name})")
        return 1
    print("check_layers: every folder uses only the folders below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
