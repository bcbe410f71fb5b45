#!/usr/bin/env python3
"""The word lessons (6, 7 and 8) as a learner would do them, in the built app.

From the menu into the lesson given (the board trace names its scene, and
every word asked must be one of its list); the word asked is read from the
trace of the recordings (the prompt speaks "create the word" and then the
word). The walk builds the word from the palette with real drags, presses it
and hears the row read in reading order, right to left (the recordings the
reader gives for the row's blocks), then the praise and the next task; then
builds a wrong word and hears the request to try again.

A word with a hiriq and a Yud (Chirik_male) is built as its picture shows
it: the hiriq under the letter, a Yud block beside it.

In lesson 6 it goes on through every word: it looks at the task and at the
hint (held) in both views and both letter styles at 800x480 and 1280x800:
the task stands on its banner with at least 4.5:1 contrast, the hint shows
the word at least 60 px high; after the last word it sees the end-of-lesson panel with
its two buttons and the full progress bar, and after the review button the
new first task and the empty bar. Lessons 7 and 8 stop after the wrong word.
Screenshots and the app's log are left in the folder given as the second
argument.

    walk_word_lessons.py APP SHOTS LUMENO_READ [LESSON]
"""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumeno_walk as w  # noqa: E402

APP = sys.argv[1]
SHOTS = sys.argv[2]
READER = sys.argv[3]
LESSON = int(sys.argv[4]) if len(sys.argv) > 4 else 6
WORD_LIST = {6: "sound2Letter", 7: "sound3Letter", 8: "sound45Letter"}[LESSON]

# Two places to build rows, far enough apart that they never snap or join:
# a new row's reading takes the older one off the board.
# (Lower than 10.5: built blocks rest under the task.)
ROWS = [(5.0, 10.2), (0.5, 10.2)]
# Left of the hint button and clear of it: a block let go with an edge under
# a button is taken off.
WRONG_PLACE = (-5.3, 10.2)
BESIDE = 1.38 * w.BUILDING_BLOCK_SIZE
UNDER = 1.65 * w.BUILDING_BLOCK_SIZE
# The marks that take a block of their own beside their letter.
BESIDE_MARKS = w.BESIDE_MARKS

PROGRESS_RED = (255, 0, 0)
INK = 100  # the hint's ink is darker than this in every channel


def tokens(word):
    return w.word_tokens(READER, word)


def row_reading(row):
    """The recordings the board's reading of the built row plays: its blocks
    handed over as the board hands them (a mark under its letter joined to
    it, a mark beside one joined to the letter before), read by the reader."""
    names = []
    for head, under in row:
        if head.lower() in BESIDE_MARKS and names:
            names[-1] += "-" + head
        elif under:
            names.append(head + "-" + under)
        else:
            names.append(head)
    out = subprocess.run([READER, "--tokens", "--json", *names], check=True, capture_output=True,
                         text=True).stdout
    return [path for word in json.loads(out)["queue"] for path in word]


def block_named(name):
    return w.block_named(name)


def columns(word):
    """The row a word calls for, right to left: (block, mark under it or None).
    A hiriq with its Yud is spelt as written: the hiriq under the letter and
    a Yud beside it."""
    row = []
    for token in tokens(word):
        letter, _, vowel = token.partition("-")
        row.append([block_named(letter), None])
        if not vowel:
            continue
        if vowel.lower() == "chirik_male":
            row[-1][1] = "Chirik_Chaser"
            row.append(["Yud", None])
        elif vowel.lower() in BESIDE_MARKS:
            row.append([block_named(vowel), None])
        else:
            row[-1][1] = block_named(vowel)
    return row


def build(app, row, place):
    x, y = place
    for head, under in row:
        w.drag_block(app, w.palette_position(head), (x, y))
        if under:
            w.drag_block(app, w.palette_position(under), (x, y - UNDER))
        x -= BESIDE


def press_block(app, at):
    app.click(w.block_face_centre(app.width, app.height, (at[0], at[1], w.BOARD_Z), w.BUILDING_BLOCK_SIZE))


PAUSE = w.PAUSE

class Lesson:
    def __init__(self, app):
        self.app = app
        self.words = {e.split(".", 1)[0].lower(): e for e in w.lesson_content()[WORD_LIST]}

    def asked_after(self, mark):
        """The word of the next task spoken after trace entry `mark`: (gloss, word, trace index)."""
        return w.word_task_after(self.app, self.words, mark, f"lesson {LESSON}")


# The task's banner and the hint's card (layout pixels), and their colours.
TASK_BANNER = ((90, 286), (650, 310))
HINT_AREA = ((60, 110), (740, 282))
HINT_CARD = (255, 251, 240)
HINT_BUTTON = ((220, 368), "Hint6", 0.3)
HINT_IN_VIEW = ((70, 428), "Hint6", 0.3)
FULL_SCREEN = ((18, 442), "FullScreenImg", 0.4)
SMALL_SCREEN = ((753, 17), "SmallScreenImg", 0.4)
STYLES = {"block": ((70, 8), "Type00", 0.18), "script": ((110, 8), "Type01", 0.18)}


def window_box(app, box):
    (x0, y0), (x1, y1) = box
    return w.layout_point(app.width, app.height, x0, y0) + w.layout_point(app.width, app.height, x1, y1)


def luminance(p):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2])


def task_contrast(shot, app):
    """The contrast of the task's lightest pixels (its letters) against its
    darkest (the banner) as drawn, and the share of the banner's colour."""
    x0, y0, x1, y1 = [int(v) for v in window_box(app, TASK_BANNER)]
    lum = sorted(luminance(shot.pixel(x, y)) for y in range(y0 + 2, y1 - 2) for x in range(x0 + 2, x1 - 2, 2))
    dark_share = sum(1 for v in lum if v < 0.05) / len(lum)
    return (lum[-1] + 0.05) / (lum[len(lum) // 20] + 0.05), dark_share


def hint_ink_height(shot, app):
    """The height in window pixels of the dark ink on the hint's card, or 0
    when no card shows."""
    x0, y0, x1, y1 = [int(v) for v in window_box(app, HINT_AREA)]
    card = [(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2)
            if all(abs(shot.pixel(x, y)[k] - HINT_CARD[k]) < 12 for k in range(3))]
    if len(card) < 200:
        return 0
    # Inside the card, clear of its rounded rim.
    inset = int(8 * app.width / 800)
    cx0, cx1 = min(x for x, _ in card) + inset, max(x for x, _ in card) - inset
    cy0, cy1 = min(y for _, y in card), max(y for _, y in card)
    rows = [y for y in range(cy0, cy1 + 1) if any(max(shot.pixel(x, y)) < INK for x in range(cx0, cx1 + 1))]
    return rows[-1] - rows[0] + 1 if rows else 0


def look_at_task_and_hint(app):
    """The task and the held hint in both views and both letter styles at
    800x480 and 1280x800, from the screenshots."""
    seen = []
    for size in ((800, 480), (1280, 800)):
        if (app.width, app.height) != size:
            app.resize(*size)
        for style in ("block", "script"):
            app.click(w.control_centre(app.width, app.height, *STYLES[style]), settle=0.4)
            for full in (False, True):
                if full:
                    app.click(w.control_centre(app.width, app.height, *FULL_SCREEN), settle=0.5)
                name = f"6-4-look-{size[0]}x{size[1]}-{'full' if full else 'normal'}-{style}"
                button = HINT_IN_VIEW if full else HINT_BUTTON
                app.press(w.control_centre(app.width, app.height, *button))
                time.sleep(0.7)
                held = app.shot(name)
                app.release()
                time.sleep(0.3)
                ratio, banner = task_contrast(held, app)
                ink = hint_ink_height(held, app)
                if banner < 0.4 or ratio < 4.5:
                    w.fail(f"{name}: the task is not on its banner or reads poorly ({banner:.0%} banner, "
                           f"contrast {ratio:.1f}:1)")
                least = 60 * app.height / 480 if app.height * 5 / 3 <= app.width else 60 * app.width / 800
                if ink < least:
                    w.fail(f"{name}: the hint shows the word {ink} px high, less than {least:.0f}")
                seen.append(f"{size[0]}x{size[1]} {'full' if full else 'normal'} {style}: contrast "
                            f"{ratio:.1f}:1, hint {ink} px")
                if full:
                    app.click(w.control_centre(app.width, app.height, *SMALL_SCREEN), settle=0.5)
    app.click(w.control_centre(app.width, app.height, *STYLES["block"]), settle=0.4)
    app.resize(800, 480)
    return seen


def progress_box(app):
    x0, y0 = w.layout_point(app.width, app.height, 214, 459)
    x1, y1 = w.layout_point(app.width, app.height, 606, 471)
    return (x0, y0, x1, y1)


def main():
    app = w.App(APP, SHOTS)
    try:
        app.wait_for_menu()
        mark = len(app.sounds())
        app.open_lesson(LESSON)
        app.wait_for_board(f"Scene3D{LESSON}", 1)
        lesson = Lesson(app)
        first = app.shot(f"{LESSON}-1-entry")
        teal = first.share(lambda p: p[1] > 170 and p[2] > 150 and p[0] < 170, (0, 60, app.width, 300))
        if teal < 0.05:
            w.fail(f"lesson {LESSON} shows no palette ({teal:.1%} of the board is teal)")

        gloss, word, mark = lesson.asked_after(mark)
        first_gloss = gloss
        print("asked first:", gloss)
        done = 0
        wrong_tried = hint_seen = False
        place = 0
        while True:
            if done == 1 and not wrong_tried:
                # A wrong word: a lone tet, which no word of the lesson is.
                w.drag_block(app, w.palette_position("Tet"), WRONG_PLACE)
                before = len(app.sounds())
                press_block(app, WRONG_PLACE)
                i = app.wait_for_sound("sounds/please.mp3", before, 20)
                trace = app.sounds()
                expected = ["sounds/drums.mp3", "sounds/create_the_word.mp3", PAUSE, f"sounds/{gloss.lower()}2.mp3",
                            PAUSE, "sounds/please.mp3"]
                if trace[i - 5:i + 1] != expected:
                    w.fail(f"a wrong word did not get the request to try again: {trace[before:]}")
                wrong_tried = True
                app.shot(f"{LESSON}-3-wrong-word")
                if LESSON != 6:
                    break
            if done == 1 and not hint_seen:
                for line in look_at_task_and_hint(app):
                    print("looked:", line)
                if hint_ink_height(app.shot("6-6-hint-released"), app):
                    w.fail("the hint still shows after the hint button was let go")
                hint_seen = True

            row = columns(word)
            build(app, row, ROWS[place])
            if done == 0:
                app.shot(f"{LESSON}-2-first-word-built")
                # Pressed after the prompt has ended, the row is read aloud
                # before the verdict (during a prompt its guard holds the
                # reading back).
                app.wait_for_sound(f"sounds/{gloss.lower()}.mp3", mark, 20)
                time.sleep(2.0)
            before = len(app.sounds())
            press_block(app, ROWS[place])
            place = 1 - place
            done += 1
            if done == len(lesson.words):
                app.wait_for_sound("sounds/congratulations.mp3", before, 30)
                break
            praise = app.wait_for_sound("sounds/thats_wright2.mp3", before, 30)
            if done == 1:
                read = [p for p in app.sounds()[before:praise] if p.startswith("sounds/ABSounds2/")]
                if read != row_reading(row):
                    w.fail(f"the first row was not read aloud, right to left, before the praise: {read}, "
                           f"not {row_reading(row)}")
            gloss, word, mark = lesson.asked_after(praise)
            print("right; asked next:", gloss)

        if LESSON != 6:
            print(f"lesson {LESSON}: {first_gloss} built, read right to left and accepted; a wrong word refused")
            return 0
        time.sleep(0.5)
        end = app.shot("6-7-finished")
        full = end.share(lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60, progress_box(app), 2)
        if full < 0.8:
            w.fail(f"the progress bar is not full at the end ({full:.0%} red)")
        panel = end.differs_from(first, w.layout_point(app.width, app.height, 150, 152) +
                                 w.layout_point(app.width, app.height, 650, 352))
        if panel < 0.3:
            w.fail(f"the end-of-lesson panel does not show ({panel:.0%} of its place changed)")
        for picture, at in w.END_PANEL_BUTTONS:
            if not any(end.shows_picture(picture, w.control_box(app.width, app.height, at, picture, s))
                       for s in w.END_PANEL_BUTTON_SCALES):
                w.fail(f"the end-of-lesson panel does not show its button {picture} on top")

        before = len(app.sounds())
        app.click(w.control_centre(app.width, app.height, (435, 280), "ReviewLesson", 0.4))
        gloss, word, mark = lesson.asked_after(before)
        time.sleep(0.5)
        again = app.shot("6-8-review")
        empty = again.share(lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60, progress_box(app), 2)
        if empty > 0.05:
            w.fail(f"after the review the progress bar is not empty ({empty:.0%} red)")
        print(f"lesson 6: {done} words built and accepted, a wrong word refused, the hint shown; "
              f"the review asks {gloss} with the count at 0")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
