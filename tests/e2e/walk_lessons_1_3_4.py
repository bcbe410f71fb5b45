#!/usr/bin/env python3
"""Walks the letters lesson (1), the vowel-marks lesson (3) and the
marks-in-words lesson (4) in the built app as a learner would, with real
clicks at points computed from the drawn geometry, in the app's own 800 x 480
window or in one of the size given as the third argument ("1024x768").

- Lesson 1: a click on Chaf sofit speaks sounds/chaf_sofit2.mp3 and then
  sounds/chaf_sofit.mp3 and writes "Letter Name:" over "Chaf sofit" (in the
  800 x 480 walk the window is first resized three times, each time showing
  the lesson at once at its new size, and the click lands at the last); the quiz
  button asks a question, and every question is answered by clicking the
  block of the name the trace asked for, through to the end-of-lesson panel;
  its next button leads to lesson 2, whose home button leads to the menu.
  The quiz board is in a random order: where each letter stands comes from
  the board trace (LUMENO_TRACE=board names a board's blocks in list order
  at every build), and every answer must be right.
- Lesson 3: a click on shuruk speaks it and opens its explanation panel.
- Lesson 4: its entry asks at once; three right answers and one wrong one
  (in the 800 x 480 walk the window grows to 1024 x 768 before the third).

Screenshots of each step and the app's log are left in the folder given as
the second argument.
"""

import difflib
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumeno_walk as w  # noqa: E402

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."
# The window's size, "WxH"; None for the app's own 800 x 480.
WINDOW = tuple(int(v) for v in sys.argv[3].split("x")) if len(sys.argv) > 3 else None
if WINDOW == (800, 480):
    WINDOW = None
os.makedirs(SHOTS, exist_ok=True)

# The letter-name table and the vowel-mark table, in table order.
LETTERS = ["Alef", "Bet", "Vet", "Gimel", "Daled", "Hei", "Vav", "Zain", "Chet", "Tet", "Yud", "Kaf", "Chaf",
           "Chaf_sofit", "Lamed", "Mem", "Mem_sofit", "Nun", "Nun_sofit", "Samech", "Ain", "Pei", "Fei",
           "Fei_sofit", "Tzadi", "Tzadi_sofit", "Kuf", "Reish", "Shin", "Sin", "Taf"]
MARKS = ["Chataf_kamaz", "Chataf_patach", "Chataf_segol", "Chirik_Chaser", "Chirik_male", "Cholam_chaser",
         "Cholam_male", "shuruk", "Kubutz", "Shva", "Segol", "Zere", "Kamaz", "Patach"]
# Lesson 4's eight words, block by block: name and (x, y) at z = -28.
WORDS = [("Shin", 9.5, 17), ("Kamaz", 9.5, 15.78), ("Lamed", 8.5, 17), ("Cholam_male", 7.5, 17),
         ("Mem_sofit", 6.5, 17), ("Alef", 4.5, 15.8), ("Chataf_patach", 4.5, 14.58), ("Chet", 3.5, 15.8),
         ("Kubutz", 3.5, 14.58), ("Zain", 2.5, 15.8), ("Kamaz", 2.5, 14.58), ("Hei", 1.5, 15.8),
         ("Taf", -0.5, 17), ("Patach", -0.5, 15.78), ("Reish", -1.5, 17), ("Shva", -1.5, 15.78),
         ("Daled", -2.5, 17), ("Zere", -2.5, 15.78), ("Mem", -3.5, 17), ("Kamaz", -3.5, 15.78),
         ("Hei", -4.5, 17), ("Alef", -7, 17.2), ("Chataf_segol", -7, 15.98), ("Mem", -8, 17.2),
         ("Segol", -8, 15.98), ("Saf", -9, 17.2), ("Chet", 9, 12.2), ("Cholam_chaser", 8, 12.2),
         ("Shin", 7, 12.2), ("Segol", 7, 10.98), ("Chaf_sofit", 6, 12.2), ("Shva", 6, 10.98), ("Alef", 4, 12.4),
         ("Chataf_kamaz", 4, 11.18), ("Nun", 3, 12.4), ("Chirik_Chaser", 3, 11.18), ("Yud", 2, 12.4),
         ("Kamaz", 2, 11.18), ("Hei", 1, 12.4), ("Taf", -1, 12.2), ("Patach", -1, 10.98), ("Nun", -2, 12.2),
         ("shuruk", -3, 12.2), ("Reish", -4, 12.2), ("Nun", -6, 12.7), ("Kamaz", -6, 11.48),
         ("Vet", -7, 12.7), ("Chirik_male", -8, 12.7), ("Alef", -9, 12.7)]

# The lesson title badges and the explanation panels look alike.
BADGES = ["Lesson%d" % n for n in range(1, 10)]
PANELS = [m + "_info" for m in MARKS]

DRUMS = "sounds/drums.mp3"
PRAISE = "sounds/thats_wright2.mp3"
CONGRATULATIONS = "sounds/congratulations.mp3"


def own_sounds(name):
    return ["sounds/" + name.lower() + "2.mp3", "sounds/" + name.lower() + ".mp3"]


def please(name):
    return "sounds/find_" + name.lower() + "_please.mp3"


def grid_place(i, per_row):
    """Where block i of the letters (8 to a row) or marks (4) board stands."""
    return (6.8 - 2 * (i % per_row), 20.5 - 2.2 * (i // per_row + 1), -28)


def letters_only(text):
    return "".join(c for c in text.lower() if c.isalnum())


class Walk:
    def __init__(self, app):
        self.app = app

    @property
    def size(self):
        return self.app.width, self.app.height

    def shot(self, name):
        return self.app.shot(f"{self.app.width}x{self.app.height}-{name}")

    def face(self, position, size=1.0):
        return w.block_face_centre(self.app.width, self.app.height, position, size)

    def control(self, position, picture, scale):
        return w.control_centre(self.app.width, self.app.height, position, picture, scale)

    def box(self, position, picture, scale=None, size=None):
        return w.control_box(self.app.width, self.app.height, position, picture, scale, size)

    def text_box(self, position, scale):
        # The lesson text field: 400 layout pixels wide, two lines of text.
        return self.box(position, None, size=(400 * scale, 70 * scale))

    def expect_text(self, shot, position, scale, lines):
        """Each of `lines` is read in the text field (letters and digits
        compared; about one misread letter in eight is forgiven)."""
        read = shot.text_in(self.text_box(position, scale))
        got = [letters_only(line) for line in read]

        def found(want):
            want = letters_only(want)
            return any(want in line or difflib.SequenceMatcher(None, want, line).ratio() >= 0.85 for line in got)
        for want in lines:
            if not found(want):
                w.fail(f"{shot.path}: the text field does not read {want!r} (read {read})")

    def click_home(self):
        self.app.click(self.control((450, 18), "home", 0.26))
        self.app.wait_for_menu(15)

    def sounds_since(self, mark):
        return self.app.sounds()[mark:]

    def expect_sounds_in_order(self, mark, paths):
        at = mark
        for path in paths:
            at = self.app.wait_for_sound(path, at) + 1

    # ---- lesson 1 ----

    def lesson1(self, resizes=False):
        app = self.app
        app.open_lesson(1)
        board = self.shot("lesson1-explore")
        if not board.shows_picture("Lesson1", self.box((645, 15), "Lesson1", 0.38), others=BADGES[1:]):
            w.fail("lesson 1 did not open (its title badge is not shown)")
        size = self.size
        if resizes:
            # Resized three times, Chaf sofit is clicked where it is drawn at
            # the last size; the walk goes on in the first.
            app.check_resizes("lesson1")
        mark = len(app.sounds())
        app.click(self.face(grid_place(LETTERS.index("Chaf_sofit"), 8)))
        self.expect_sounds_in_order(mark, own_sounds("Chaf_sofit"))
        if resizes:
            app.resize(*size)
        self.expect_text(self.shot("lesson1-chaf-sofit"), (150, 60), 1, ["Letter Name:", "Chaf sofit"])

        mark = len(app.sounds())
        built = len(app.boards("Scene3D1"))
        app.click(self.control((200, 13), "s_quiz", 0.39))
        drums = app.wait_for_sound(DRUMS, mark)
        _, asked = app.wait_for_question(drums + 1)
        quiz_board = app.wait_for_board("Scene3D1", built + 1)
        time.sleep(0.3)
        self.expect_text(self.shot("lesson1-quiz"), (150, 60), 1, ['Find "' + asked])
        self.answer_the_letters_quiz(quiz_board, asked)

        end = self.shot("lesson1-end")
        if not end.shows_picture("gonext", self.box((150, 152), "gonext", size=(500, 200))):
            w.fail("the end-of-lesson panel did not show after the last answer")
        app.click(self.control((205, 280), "nextLesson", 0.4))
        time.sleep(1.2)
        lesson2 = self.shot("lesson2")
        if not lesson2.shows_picture("Lesson2", self.box((645, 15), "Lesson2", 0.38),
                                     others=[b for b in BADGES if b != "Lesson2"]):
            w.fail("the next-lesson button did not lead to lesson 2")
        self.click_home()

    def answer_the_letters_quiz(self, quiz_board, asked):
        """Answers every question by clicking the block the trace asked for,
        at its place on the quiz's board (from the board trace: the objects'
        names in list order, block i at grid place i)."""
        names = [n.lower() for n in quiz_board[1:]]
        if sorted(names) != sorted(n.lower() for n in LETTERS):
            w.fail(f"the quiz board does not hold the 31 letters: {quiz_board}")
        for question in range(len(LETTERS)):
            mark = len(self.app.sounds())
            self.app.click(self.face(grid_place(names.index(asked), 8)), settle=0.05)
            at, what = self.app.wait_for_first([PRAISE, DRUMS, CONGRATULATIONS], mark)
            last = question == len(LETTERS) - 1
            if what != (CONGRATULATIONS if last else PRAISE):
                w.fail(f"answer {question + 1} of {len(LETTERS)} ({asked}) gave {what}")
            if not last:
                drums = self.app.wait_for_sound(DRUMS, at + 1)
                _, asked = self.app.wait_for_question(drums + 1)
        time.sleep(0.5)

    # ---- lesson 3 ----

    def lesson3(self):
        app = self.app
        app.open_lesson(3)
        panel_box = self.box((85, 65), "shuruk_info", 0.45)
        if self.shot("lesson3-explore").shows_picture("shuruk_info", panel_box):
            w.fail("the shuruk panel shows before shuruk was clicked")
        mark = len(app.sounds())
        app.click(self.face(grid_place(MARKS.index("shuruk"), 4)))
        self.expect_sounds_in_order(mark, own_sounds("shuruk"))
        shot = self.shot("lesson3-shuruk")
        if not shot.shows_picture("shuruk_info", panel_box, others=[p for p in PANELS if p != "shuruk_info"]):
            w.fail(f"clicking shuruk did not open its panel ({shot.picture_difference('shuruk_info', panel_box):.0f})")
        self.expect_text(shot, (410, 60), 0.95, ["Letter Name:", "shuruk"])
        self.click_home()

    # ---- lesson 4 ----

    def lesson4(self, resize_to=None):
        app = self.app
        mark = len(app.sounds())
        app.open_lesson(4)
        drums = app.wait_for_sound(DRUMS, mark)
        _, asked = app.wait_for_question(drums + 1)
        for answer in range(3):
            if answer == 2 and resize_to:
                app.resize(*resize_to)
            name = next(n for n in MARKS if n.lower() == asked)
            block = next((x, y) for n, x, y in WORDS if n == name)
            mark = len(app.sounds())
            app.click(self.face((block[0], block[1], -28), 0.7), settle=0.05)
            at, what = app.wait_for_first([PRAISE, DRUMS], mark)
            if what != PRAISE:
                w.fail(f"the {name} block at {block} was not taken as {name}")
            _, asked = app.wait_for_question(at + 1)
        # A letter block is a wrong answer: the question comes again.
        mark = len(app.sounds())
        app.click(self.face((9.5, 17, -28), 0.7))
        at = app.wait_for_sound(DRUMS, mark)
        app.wait_for_sound(please(asked), at)
        if PRAISE in self.sounds_since(mark):
            w.fail("a letter block was taken as a vowel mark")
        self.expect_text(self.shot("lesson4-wrong"), (110, 80), 0.95, ['Find "', "please"])
        self.click_home()


def main():
    app = w.App(APP, SHOTS)
    try:
        walk = Walk(app)
        if WINDOW:
            app.resize(*WINDOW)
        app.wait_for_menu()
        walk.lesson1(resizes=not WINDOW)
        walk.lesson3()
        # The first window is resized in the middle of lesson 4's answers.
        walk.lesson4(resize_to=None if WINDOW else (1024, 768))
        size = "x".join(map(str, WINDOW or (800, 480)))
        print(f"lessons 1, 3 and 4 walked in a {size} window")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
