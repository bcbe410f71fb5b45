#!/usr/bin/env python3
"""The word lessons (6, 7 and 8) as a learner would do them, in the built app.

From the menu into the lesson given (the board trace names its scene, and
every word asked must be one of its list); the word asked is read from the
trace of the recordings (the prompt speaks "create the word" and then the
word). The walk builds the word from the palette with real drags, presses it
and hears the row read in reading order, right to left (the recordings the
reader gives for the row's blocks), then the praise and the next task; then
builds a wrong word and hears the request to try again.

In lesson 6 it goes on through every word: it holds the hint button and sees
the word's picture; after the last word it sees the end-of-lesson panel with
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
ROWS = [(5.0, 11.0), (0.5, 11.0)]
WRONG_PLACE = (-4.5, 11.0)
BESIDE = 1.38 * w.BUILDING_BLOCK_SIZE
UNDER = 1.65 * w.BUILDING_BLOCK_SIZE
# The marks that take a block of their own beside their letter.
BESIDE_MARKS = {"chirik_male", "cholam_male", "cholam_chaser", "shuruk"}

PROGRESS_RED = (255, 0, 0)
INK = 100  # the hint's ink is darker than this in every channel


def tokens(word):
    out = subprocess.run([READER, "--json", word], check=True, capture_output=True, text=True).stdout
    return json.loads(out)["tokens"]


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
    content = w.lesson_content()
    wanted = "taf" if name.lower() == "saf" else name.lower()
    for n in content["letters"] + content["vowels"]:
        if n.lower() == wanted:
            return n
    w.fail(f"the palette has no block for {name}")


def columns(word):
    """The row a word calls for, right to left: (block, mark under it or None)."""
    row = []
    for token in tokens(word):
        letter, _, vowel = token.partition("-")
        row.append([block_named(letter), None])
        if not vowel:
            continue
        if vowel.lower() in BESIDE_MARKS:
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


PAUSE = "sounds/pause.mp3"  # between English and Hebrew

class Lesson:
    def __init__(self, app):
        self.app = app
        self.words = {e.split(".", 1)[0].lower(): e for e in w.lesson_content()[WORD_LIST]}

    def asked_after(self, mark):
        """The word of the next task spoken after trace entry `mark`: (gloss, word, trace index).
        A pause stands between the English prompt and the Hebrew word."""
        i = self.app.wait_for_sound("sounds/create_the_word.mp3", mark, 20)

        def spoken():
            trace = self.app.sounds()
            return trace[i + 1:i + 3] if len(trace) > i + 2 else None
        pause, path = w.wait_for("the task did not speak its word", spoken, 10)
        if pause != PAUSE:
            w.fail(f"the task's word followed its English prompt without a pause ({pause})")
        gloss = path[len("sounds/"):-len("2.mp3")]
        if not path.endswith("2.mp3") or gloss not in self.words:
            w.fail(f"the task spoke {path}, which names no word of lesson {LESSON}")
        entry = self.words[gloss]
        return entry.split(".", 1)[0], entry.split(".", 1)[1], i + 2


def hint_box(app):
    """The window box of the hint picture (0.8 x 0.3 of a 216 x 320 word
    picture at (55, 310)), short of the hint and erase buttons beside and
    under it, which change when pressed."""
    x0, y0 = w.layout_point(app.width, app.height, 70, 310)
    x1, y1 = w.layout_point(app.width, app.height, 55 + 216 * 0.8 - 14, 376)
    return (x0, y0, x1, y1)


def progress_box(app):
    x0, y0 = w.layout_point(app.width, app.height, 214, 459)
    x1, y1 = w.layout_point(app.width, app.height, 606, 471)
    return (x0, y0, x1, y1)


def dark(p):
    return max(p) < INK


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
                box = hint_box(app)
                before_hint = app.shot("6-4-before-hint")
                hint = w.control_centre(app.width, app.height, (220, 368), "Hint6", 0.3)
                app.press(hint)
                time.sleep(0.8)
                held = app.shot("6-5-hint-held")
                app.release()
                time.sleep(0.4)
                after = app.shot("6-6-hint-released")
                shown = held.differs_from(before_hint, box)
                ink = held.share(dark, box, 2) - before_hint.share(dark, box, 2)
                gone = after.differs_from(before_hint, box)
                if shown < 0.02 or ink < 0.02 or gone > 0.005:
                    w.fail(f"the hint did not show the word's picture only while held ({shown:.1%} of its place "
                           f"changed, {ink:.1%} more ink; {gone:.1%} changed after the release)")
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
