#!/usr/bin/env python3
"""Walks the reading room in the built app as a learner would.

Run under an X server of its own (the test command starts one). With the
trace "reading" on, the app logs where it draws its controls and the words
in view ("reading: " and a line of JSON), so every click aims at what is
drawn; the trace "sounds" names each recording as it starts. The walk:
- opens the reading room from the menu's tenth place and resizes the window
  three times, each time seeing the page whole at its new size;
- chooses Psalm 121 from the library and presses play: the first word's
  syllables sound in order, and screenshots show the syllable the trace says
  is lit lit; pausing keeps it lit;
- switches the marks on and sees the sounded sheva's colour, and its small
  e, under the letter the engine sounds it under;
- types a line in Unicode's canonical mark order into its own text and
  hears it read in the app's order;
- goes home to the menu.
Screenshots and the app's log are left in the folder given as the second
argument.
"""

import ctypes
import ctypes.util
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumeno_walk as walk  # noqa: E402

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."
S = "sounds/ABSounds2/S/"

LIT = (0xFF, 0xD2, 0x3F)        # the box behind the syllable that sounds
SHEVA = (0xC2, 0x18, 0x5B)      # a sounded sheva, and its small e

# Shalom olam, typed in Unicode's canonical order: the shin's qamats before
# its dot. Read in the app's order: sha-lom o-lam.
CANONICAL = "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u05e2\u05d5\u05b9\u05dc\u05b8\u05dd"
APP_ORDER = "\u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd \u05e2\u05d5\u05b9\u05dc\u05b8\u05dd"
CANONICAL_READ = [S + "22-shin-ah.mp3", S + "12-lamed-oh.mp3", S + "13-mem.mp3", S + "silence.mp3",
                  S + "16-ain-oh.mp3", S + "12-lamed-ah.mp3", S + "13-mem.mp3"]


def events(app, kind=None, after=0):
    """The reading room's trace lines from log line `after` on, as
    (log line index, event); only those of `kind` when given."""
    out = []
    lines = app.log_lines()
    for i in range(after, len(lines)):
        if "reading: {" in lines[i]:
            e = json.loads(lines[i].split("reading: ", 1)[1])
            if kind is None or e["event"] == kind:
                out.append((i, e))
    return out


def wait_event(app, kind, what, after=0, test=lambda e: True, seconds=10):
    found = walk.wait_for(what, lambda: [e for e in events(app, kind, after) if test(e[1])], seconds, 0.05)
    return found[0]


def layout(app):
    """The last layout the room traced."""
    return events(app, "layout")[-1][1]


def centre(box):
    x, y, w, h = box
    return (x + w / 2, y + h / 2)


def inner(box, pad=3):
    x, y, w, h = box
    return (x + pad, y + pad, x + w - pad, y + h - pad)


def map_keys(characters):
    """Gives every character its own key on the X server's keyboard (spare
    key codes, one keysym each), so that xdotool types them with keys that
    stay put: left to itself it maps each character in turn onto one spare
    key, and under load the app can read a key after its mapping changed."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        walk.fail("cannot open the X display to map the keys")
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    per = ctypes.c_int()
    count = high.value - low.value + 1
    keymap = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    spare = [low.value + k for k in range(count)
             if all(keymap[k * per.value + j] == 0 for j in range(per.value))]
    x11.XFree(keymap)
    wanted = sorted(set(characters) - {" "})
    if len(spare) < len(wanted):
        walk.fail(f"the X keyboard has {len(spare)} spare keys, {len(wanted)} are needed")
    for code, ch in zip(spare, wanted):
        syms = (ctypes.c_ulong * 1)(0x01000000 + ord(ch))  # the keysym of a Unicode character
        x11.XChangeKeyboardMapping(display, code, 1, syms, 1)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    time.sleep(0.3)  # the app takes the new mapping from the server's notice


def lit_shown(shot, box):
    return shot.has_colour(LIT, inner(box), 12)


def main():
    app = walk.App(APP, SHOTS, extra_env={"LUMENO_TRACE": "sounds,reading"})
    try:
        app.wait_for_menu()
        app.click(walk.box_centre(walk.menu_read_box(app.width, app.height)))
        wait_event(app, "layout", "the reading room did not show", test=lambda e: e["window"] == [app.width, app.height])
        time.sleep(0.3)
        room = app.shot("room")
        first = layout(app)["words"][0]["box"]
        if room.share(lambda p: p[0] < 90 and p[1] < 90, inner(first)) < 0.05:
            walk.fail(f"no letters drawn in the first word's box {first} ({room.path})")

        # Larger, back, another shape: the page is whole at once each time.
        width, height = app.check_resizes("reading")
        wait_event(app, "layout", "the room did not lay out at the last size",
                   test=lambda e: e["window"] == [width, height])
        time.sleep(0.3)
        L = layout(app)
        if L["letterSize"] < 28:
            walk.fail(f"letters of {L['letterSize']} px at {width}x{height}")

        # Psalm 121 from the library.
        app.click(centre(L["controls"]["ReadTexts_Btn"]))
        wait_event(app, "layout", "the library did not open", test=lambda e: "library" in e)
        app.shot("library")
        rows = layout(app)["library"]
        app.click(centre(rows[2]))
        wait_event(app, "text", "Psalm 121 did not show", test=lambda e: e["title"] == "Psalm 121")
        time.sleep(0.3)
        L = layout(app)

        # Play: shir's two syllables in order, each lit as the trace says.
        mark = len(app.log_lines())
        sound_mark = len(app.sounds())
        app.click(centre(L["controls"]["ReadPlay_Btn"]), hover=0.05, settle=0)
        wait_event(app, "lit", "no syllable was lit", mark, lambda e: e.get("word") == 0)
        before = len(app.log_lines())
        playing = app.shot("playing")
        after = len(app.log_lines())
        # What was lit while the shot was taken: the state at its start or a
        # change during it.
        lits = [e for _, e in events(app, "lit", mark)]
        at_start = [e for i, e in events(app, "lit", mark) if i < before][-1:]
        during = [e for i, e in events(app, "lit", before) if i < after]
        candidates = at_start + during
        if not any((c.get("word") is None and not playing.has_colour(LIT, inner(L["area"]), 12)) or
                   (c.get("word") is not None and lit_shown(playing, c["box"])) for c in candidates):
            walk.fail(f"the shot shows none of the syllables lit then: {candidates} ({playing.path})")
        app.wait_for_sound(S + "21-reish.mp3", sound_mark)
        wait_event(app, "lit", "the second syllable was not lit", mark,
                   lambda e: e.get("word") == 0 and e["syllable"] == 1)
        app.click(centre(L["controls"]["ReadPlay_Btn"]), hover=0.05, settle=0)  # pause, in play's place
        _, paused = wait_event(app, "paused", "the reading did not pause", mark)
        time.sleep(0.3)
        heard = [p for p in app.sounds()[sound_mark:] if p.startswith("sounds/ABSounds2/")]
        if heard[:2] != [S + "22-shin-ih.mp3", S + "21-reish.mp3"]:
            walk.fail(f"shir was not read shi-r: {heard}")
        lits = [(e["word"], e["syllable"]) for _, e in events(app, "lit", mark) if e.get("word") is not None]
        if lits[:2] != [(0, 0), (0, 1)]:
            walk.fail(f"the syllables were not lit in order: {lits}")
        stopped = app.shot("paused")
        if paused["lit"] is not None:
            w, s = paused["lit"]
            box = [e for _, e in events(app, "lit", mark) if (e.get("word"), e.get("syllable")) == (w, s)][-1]["box"]
            if not lit_shown(stopped, box):
                walk.fail(f"the paused syllable {w}:{s} is not lit at {box} ({stopped.path})")

        # The marks: a sounded sheva in its colour, with its e, in view.
        app.click(centre(L["controls"]["ReadMarksOn_Btn"]))
        for _ in range(12):
            marked = [(w, m) for w in layout(app)["words"] for m in w.get("marks", []) if m["kind"] == "sheva"
                      and m["label"][1] < layout(app)["area"][1] + layout(app)["area"][3] - 10]
            if marked:
                break
            walk.run("xdotool", "windowfocus", "--sync", app.window)
            walk.run("xdotool", "key", "Down")
            time.sleep(0.3)
        if not marked:
            walk.fail("no sounded sheva came into view")
        time.sleep(0.3)
        shot = app.shot("marks")
        word, m = marked[0]
        lx, ly = m["label"]
        syllable = word["syllables"][m["syllable"]]
        letter = (syllable[0], syllable[1], syllable[0] + syllable[2], syllable[1] + syllable[3])
        if not shot.has_colour(SHEVA, (lx - 12, ly - 14, lx + 12, ly + 14), 4):
            walk.fail(f"no e in the sheva's colour at {m['label']} ({shot.path})")
        if not shot.has_colour(SHEVA, letter, 2):
            walk.fail(f"the sheva under word {word['index']} is not in its colour in {letter} ({shot.path})")

        # The learner's own text, typed in the canonical order.
        L = layout(app)
        app.click(centre(L["controls"]["ReadOwn_Btn"]))
        wait_event(app, "layout", "the own text panel did not open", test=lambda e: "input" in e)
        app.click(centre(layout(app)["input"]))
        # The keyboard's focus back on the window (the resizes' unmapping took it).
        walk.run("xdotool", "windowfocus", "--sync", app.window)
        map_keys(CANONICAL)
        walk.run("xdotool", "type", "--delay", "30", CANONICAL)
        time.sleep(0.3)
        app.shot("typed")
        mark = len(app.log_lines())
        app.click(centre(layout(app)["controls"]["ReadThis_Btn"]))
        _, shown = wait_event(app, "text", "the own text did not show", mark)
        if shown.get("text") != APP_ORDER:
            walk.fail(f"the own text is not the typed one in the app's order: {shown}")
        if shown["words"] != 2 or shown["readable"] != 2:
            walk.fail(f"the own text was not read as two words: {shown}")
        sound_mark = len(app.sounds())
        app.click(centre(layout(app)["controls"]["ReadPlay_Btn"]))
        syllables = lambda: [p for p in app.sounds()[sound_mark:] if p.startswith("sounds/ABSounds2/")]  # noqa: E731
        walk.wait_for(f"the own text was not read to its end: {syllables()}",
                      lambda: len(syllables()) >= len(CANONICAL_READ), 15, 0.1)
        heard = syllables()
        if heard[:len(CANONICAL_READ)] != CANONICAL_READ:
            walk.fail(f"the canonical-order text was not read as sha-lom o-lam: {heard}")
        app.shot("own")

        # Home.
        app.click(centre(layout(app)["controls"]["HomeMenu_Btn"]))
        app.wait_for_menu(20)
    finally:
        app.quit()
    print("walk_reading: ok")


if __name__ == "__main__":
    main()
