#!/usr/bin/env python3
"""The soak finds the app's UI pictures wherever the app is: beside a built
app in its build tree, and, for an app outside any build tree (installed),
in the app itself, where they are built in. Checked without starting the app.

    soak_pictures.py <built app> <the build's UI picture folder>
"""

import argparse
import filecmp
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "soak"))
import lumeno_soak  # noqa: E402

APP, BUILT_PICTURES = sys.argv[1:3]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def folder_for(app, pictures=None):
    return lumeno_soak.pictures_folder(argparse.Namespace(app=app, pictures=pictures))


def main():
    scratch = tempfile.mkdtemp(prefix="lumeno-soak-pictures-test-")
    try:
        # In its build tree: the build's own folder.
        if os.path.realpath(folder_for(APP)) != os.path.realpath(BUILT_PICTURES):
            fail(f"a built app's pictures were not taken from {BUILT_PICTURES}")
        if folder_for(APP, "/somewhere") != "/somewhere":
            fail("--pictures was not taken as it is")

        # Installed: PREFIX/bin/lumeno, no build tree anywhere near.
        installed = os.path.join(scratch, "usr", "bin", "lumeno")
        os.makedirs(os.path.dirname(installed))
        shutil.copy(APP, installed)
        found = folder_for(installed)
        expected = sorted(n for n in os.listdir(BUILT_PICTURES) if n.endswith(".png"))
        got = sorted(os.listdir(found))
        if got != expected:
            fail(f"the pictures taken from the installed app are {got[:5]}..., not the build's {expected[:5]}...")
        for name in expected:
            if not filecmp.cmp(os.path.join(found, name), os.path.join(BUILT_PICTURES, name), shallow=False):
                fail(f"{name} taken from the installed app differs from the build's")
        shutil.rmtree(found)

        # An app without readable pictures: a clear stop, not a stack trace.
        empty = os.path.join(scratch, "bin", "lumeno")
        os.makedirs(os.path.dirname(empty))
        with open(empty, "wb") as f:
            f.write(b"\x7fELF" + b"LMNPACK1" + b"\xff\xff\xff\xff")
        try:
            folder_for(empty)
            fail("an app without pictures gave a folder")
        except SystemExit as stop:
            if "--pictures" not in str(stop.code):
                fail(f"an app without pictures stopped with {stop.code!r}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"the soak takes the {len(expected)} UI pictures from the build tree or from the installed app itself")
    return 0


if __name__ == "__main__":
    sys.exit(main())
