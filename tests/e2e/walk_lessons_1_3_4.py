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
  As soon as the board is drawn, a click on a block is heard; in the quiz,
  the letter-style button leaves the question written (read with OCR).
- Lesson 3: a click on shuruk speaks it, writes "Vowel mark:" over "Shuruk"
  and opens its explanation panel; the help button then shows the help
  whole, the panel closed. In the quiz (the 800 x 480 walk) the letter-style
  button leaves the question written, and a double click on the right answer
  answers it once: the next question is asked, not answered wrong.
- Lesson 4: its entry asks at once; three right answers and one wrong one
  (in the 800 x 480 walk the window grows to 1024 x 768 before the third,
  and then the full-screen view shows the words whole).
- The learner's progress (the 800 x 480 walk): three words of Psalm 126 are
  found in lesson 9; the app quits and starts again on the same data
  folder; the menu marks lesson 1 done and rings lesson 2, the one to go on
  with; lesson 9 shows the three words found; the progress page (its trace,
  LUMENO_TRACE=progress, and its picture, read by OCR) shows lesson 1 done
  with its quiz and the quiz's time; a second learner is added by name on
  the page, the menu asks who is learning, and the new learner's page
  shows every lesson not yet begun.

Screenshots of each step and the app's log are left in the folder given as
the second argument.
"""

import difflib
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumeno_walk as w  # noqa: E402
import walk_lesson9 as psalms  # noqa: E402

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


def shown(name):
    """A name as the learner reads it: "Cholam chaser", "Shuruk"."""
    text = name.replace("_", " ").lower()
    return text[:1].upper() + text[1:]


def letters_only(text):
    return "".join(c for c in text.lower() if c.isalnum())


def teal(p):
    """A block's usual colour on its face (the card shaded teal)."""
    return p[1] > p[0] + 50 and p[2] > p[0] + 40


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

    def near_edge(self, position, n, size=1.0):
        """The n-th of the points near the edges of the block's face."""
        fx, fy = w.FACE_EDGE_POINTS[n % len(w.FACE_EDGE_POINTS)]
        return w.block_face_point(self.app.width, self.app.height, position, fx, fy, size)

    def control(self, position, picture, scale):
        return w.control_centre(self.app.width, self.app.height, position, picture, scale)

    def box(self, position, picture, scale=None, size=None):
        return w.control_box(self.app.width, self.app.height, position, picture, scale, size)

    def text_box(self, position, scale):
        # The lesson text field: 400 layout pixels wide, two lines of text.
        return self.box(position, None, size=(400 * scale, 70 * scale))

    def expect_text(self, shot, position, scale, lines, apart=()):
        """Each of `lines` is read in the text field (letters and digits
        compared; about one misread letter in eight is forgiven), and each
        word of `apart` as a word on its own."""
        read = shot.text_in(self.text_box(position, scale))
        got = [letters_only(line) for line in read]

        def found(want):
            want = letters_only(want)
            return any(want in line or difflib.SequenceMatcher(None, want, line).ratio() >= 0.85 for line in got)
        for want in lines:
            if not found(want):
                w.fail(f"{shot.path}: the text field does not read {want!r} (read {read})")
        for want in apart:
            if not any(letters_only(word) == letters_only(want) for line in read for word in line.split()):
                w.fail(f"{shot.path}: the text field does not show {want!r} as a word of its own (read {read})")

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

    def open_and_click_at_once(self, lesson, name, place):
        """Opens a lesson from the menu and clicks the block `name` at its
        grid place as soon as the board is drawn there: the click is heard."""
        app = self.app
        app.click(w.menu_button_centre(app.width, app.height, lesson), settle=0)
        at = self.face(place)
        # The face's card, beside the letter.
        cx, cy = w.block_face_point(app.width, app.height, place, 0.1, 0.5)
        w.wait_for(f"lesson {lesson}'s board was not drawn",
                   lambda: self.shot(f"lesson{lesson}-drawn").share(teal, (cx - 3, cy - 3, cx + 3, cy + 3), 1) > 0.5,
                   10, 0.05)
        mark = len(app.sounds())
        app.click(at, settle=0, hover=0)
        self.expect_sounds_in_order(mark, own_sounds(name))

    def lesson1(self, resizes=False):
        app = self.app
        self.open_and_click_at_once(1, "Alef", grid_place(0, 8))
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
        # The name's words stand apart, as the learner reads them: "Chaf
        # sofit", not "Chaf_sofit".
        self.expect_text(self.shot("lesson1-chaf-sofit"), (150, 60), 1, ["Letter Name:", "Chaf sofit"],
                         apart=["sofit"])

        mark = len(app.sounds())
        built = len(app.boards("Scene3D1"))
        app.click(self.control((200, 13), "s_quiz", 0.39))
        drums = app.wait_for_sound(DRUMS, mark)
        _, asked = app.wait_for_question(drums + 1)
        quiz_board = app.wait_for_board("Scene3D1", built + 1)
        # The script letters, mid-quiz: the question stays written.
        app.click(self.control((110, 8), "Type01", 0.18), settle=0.4)
        self.expect_text(self.shot("lesson1-quiz"), (150, 60), 1, ['Find "' + shown(asked) + '"'])
        self.answer_the_letters_quiz(quiz_board, asked)

        end = self.shot("lesson1-end")
        if not end.shows_picture("gonext", self.box((150, 152), "gonext", size=(500, 200))):
            w.fail("the end-of-lesson panel did not show after the last answer")
        for picture, at in w.END_PANEL_BUTTONS:
            if not any(end.shows_picture(picture, self.box(at, picture, s)) for s in w.END_PANEL_BUTTON_SCALES):
                w.fail(f"the end-of-lesson panel does not show its button {picture} on top")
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
        if names == [n.lower() for n in LETTERS]:
            w.fail("the quiz board stands in alphabet order, not in a new random order")
        for question in range(len(LETTERS)):
            mark = len(self.app.sounds())
            # Near an edge or a corner of the face, a different one each time.
            self.app.click(self.near_edge(grid_place(names.index(asked), 8), question), settle=0.05)
            at, what = self.app.wait_for_first([PRAISE, DRUMS, CONGRATULATIONS], mark)
            last = question == len(LETTERS) - 1
            if what != (CONGRATULATIONS if last else PRAISE):
                w.fail(f"answer {question + 1} of {len(LETTERS)} ({asked}) gave {what}")
            if not last:
                drums = self.app.wait_for_sound(DRUMS, at + 1)
                _, asked = self.app.wait_for_question(drums + 1)
        time.sleep(0.5)

    # ---- lesson 3 ----

    def lesson3(self, quiz=True):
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
        self.expect_text(shot, (410, 60), 0.95, ["Vowel mark:", "Shuruk"])
        # The help over the open panel: the panel closes, the help shows whole.
        app.click(self.control((735, 415), "Question", 0.24), settle=0.4)
        help_shot = self.shot("lesson3-help")
        # The help stands below the title badge, in the middle of the layout.
        help_box = self.box((168, 96), "HelpImg3", size=(464, 464 * 0.76))
        if help_shot.shows_picture("shuruk_info", panel_box):
            w.fail(f"the shuruk panel still shows over the help ({help_shot.path})")
        if not help_shot.shows_picture("HelpImg3", help_box):
            w.fail(f"the help is not shown whole ({help_shot.picture_difference('HelpImg3', help_box):.0f}, "
                   f"{help_shot.path})")
        badge_box = self.box((645, 15), "Lesson3", 0.38)
        if not help_shot.shows_picture("Lesson3", badge_box, others=[b for b in BADGES if b != "Lesson3"]):
            w.fail(f"the help covers the title badge ({help_shot.picture_difference('Lesson3', badge_box):.0f}, "
                   f"{help_shot.path})")
        app.click(self.control((735, 415), "Question", 0.24), settle=0.3)
        if quiz:
            self.lesson3_quiz()
        self.click_home()

    def lesson3_quiz(self):
        app = self.app
        # The quiz: the letter-style button leaves the question written.
        mark = len(app.sounds())
        built = len(app.boards("Scene3D3"))
        app.click(self.control((200, 13), "s_quiz", 0.39))
        drums = app.wait_for_sound(DRUMS, mark)
        at, asked = app.wait_for_question(drums + 1)
        names = [n.lower() for n in app.wait_for_board("Scene3D3", built + 1)[1:]]
        app.click(self.control((110, 8), "Type01", 0.18), settle=0.4)
        self.expect_text(self.shot("lesson3-quiz"), (410, 60), 0.95, ['Find "' + shown(asked) + '"'])
        # A double click on the right answer answers it once.
        mark = len(app.sounds())
        app.double_click(self.face(grid_place(names.index(asked), 4)))
        praise = app.wait_for_sound(PRAISE, mark)
        drums = app.wait_for_sound(DRUMS, praise + 1)
        _, following = app.wait_for_question(drums + 1)
        said = [p for p in self.sounds_since(mark) if p not in ("sounds/click.mp3", "sounds/clickerx.mp3")]
        if any(p.endswith("_please.mp3") for p in said) or said.count(PRAISE) != 1:
            w.fail(f"the double click on {asked} answered twice: {said}")
        self.expect_text(self.shot("lesson3-double-click"), (410, 60), 0.95, ['Find "' + shown(following) + '"'])

    # ---- lesson 4 ----

    def lesson4(self, resize_to=None, full_screen=True):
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
            app.click(self.near_edge((block[0], block[1], -28), answer, 0.7), settle=0.05)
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
        if full_screen:
            self.lesson4_full_screen()
        self.click_home()

    def lesson4_full_screen(self):
        app = self.app
        # The full-screen view: the first and the last block of each line whole.
        app.click(self.control((18, 442), "FullScreenImg", 0.4), settle=0.5)
        view = w.Camera().moved(forward=1.5, left=-0.3, down=0.2)
        full = self.shot("lesson4-full-screen")
        for name, x, y in (WORDS[0], WORDS[25], WORDS[26], WORDS[-1]):
            for fx in (0.05, 0.95):
                px, py = w.block_face_point(self.app.width, self.app.height, (x, y, -28), fx, 0.5, 0.7, camera=view)
                if not (0 <= px < self.app.width and 0 <= py < self.app.height) or \
                        full.share(teal, (px - 3, py - 3, px + 3, py + 3), 1) < 0.3:
                    w.fail(f"{name} at ({x}, {y}) is not whole in the full-screen view ({full.path})")
        app.click(self.control((744, 17), "SmallScreenImg", 0.4), settle=0.3)


# ---- the learner's progress, kept between runs ----

TRACES = {"LUMENO_TRACE": "sounds,board,progress"}
# The menu's progress button, in the menu picture's pixels, and the colours
# of its marks: the tick on a lesson done, the ring round the next one.
PROGRESS_BUTTON = (1370, 640)
TICK_GREEN = (43, 182, 115)
RING_GOLD = (255, 210, 63)


def find_psalm_words(app):
    """Lesson 9 from the menu: three words of Psalm 126 found, then home.
    Returns the cells found."""
    start = len(app.sounds())
    app.open_lesson(9)
    lesson = psalms.Walk(app)
    word = lesson.request_after(start)
    word = lesson.answer(word)
    word = lesson.answer(word)
    lesson.answer(word)
    lesson.check_found_look("progress-1-three-found")
    app.click(w.control_centre(app.width, app.height, (450, 18), "home", 0.26))
    app.wait_for_menu(15)
    return set(lesson.found[126])


def progress_line(app, after, what, seconds=10):
    """The first line of the progress trace since log line `after` that
    starts with `what`."""
    def found():
        for line in app.log_lines()[after:]:
            if "progress: " + what in line:
                return line.split("progress: ", 1)[1]
        return None
    return w.wait_for(f"the app did not trace progress: {what} (log: {app.log_lines()[after:]})", found, seconds, 0.1)


def layout(app, x, y):
    return w.layout_point(app.width, app.height, x, y)


def type_text(text):
    w.run("xdotool", "type", "--delay", "30", text)


def check_progress_after_restart(data, found):
    app = w.App(APP, SHOTS, data_home=data, extra_env=TRACES)
    try:
        app.wait_for_menu()
        W, H = app.width, app.height
        menu = app.shot("progress-2-menu-again")
        def tick_spot(lesson):
            # The button's top right corner, where its tick sits, with room
            # for the small offset the menu's fitting has.
            x0, y0, x1, y1 = w.menu_button_box(W, H, lesson)
            return (x1 - 25, y0 - 30, x1 + 45, y0 + 35)

        def around(lesson):
            x0, y0, x1, y1 = w.menu_button_box(W, H, lesson)
            return (x0 - 40, y0 - 30, x1 + 60, y1 + 40)
        if not menu.has_colour(TICK_GREEN, tick_spot(1), 10):
            w.fail("after the new start the menu shows no tick on lesson 1")
        if not menu.has_colour(RING_GOLD, around(2), 30):
            w.fail("the menu does not ring lesson 2, the one to go on with")
        if menu.has_colour(TICK_GREEN, tick_spot(2), 10):
            w.fail("the menu ticks lesson 2, which the learner has not done")

        # Lesson 9 shows the words found in the earlier run.
        start = len(app.sounds())
        app.open_lesson(9)
        lesson = psalms.Walk(app)
        lesson.found[126] = set(found)
        lesson.request_after(start)
        lesson.check_found_look("progress-3-psalm126-found-again")
        app.click(w.control_centre(W, H, (450, 18), "home", 0.26))
        app.wait_for_menu(15)

        # The progress page shows lesson 1 done, with its quiz and its time.
        mark = len(app.log_lines())
        app.click(w._menu_point(W, H, PROGRESS_BUTTON[0] + 140, PROGRESS_BUTTON[1] + 75))
        page = progress_line(app, mark, "page:")
        for part in ("1  Letters: done", "1 quiz, best ", "words found: Psalm 126 3 of"):
            if part not in page:
                w.fail(f"the progress page does not say \"{part}\": {page}")
        time.sleep(0.5)
        shot = app.shot("progress-4-page")
        read = " ".join(shot.text_in(layout(app, 20, 54) + layout(app, 310, 100)))
        if "Letters" not in read or "done" not in read:
            w.fail(f"the page's lesson 1 does not read as done: {read!r}")
        print("progress page:", page)

        # A second learner, added by name on the page (the first one named too).
        app.click(layout(app, 414 + 75, 12 + 16))
        time.sleep(0.4)
        type_text("Dana")
        app.click(layout(app, 170 + 230, 105 + 144 + 15))
        type_text("Noam")
        app.shot("progress-5-add-learner")
        mark = len(app.log_lines())
        app.click(layout(app, 170 + 240 + 75, 105 + 270 - 56 + 19))
        asked = progress_line(app, mark, "who is learning?")
        if asked != "who is learning? Dana, Noam":
            w.fail(f"after adding a learner the menu asked: {asked}")
        time.sleep(0.3)
        app.shot("progress-6-who-is-learning")
        mark = len(app.log_lines())
        app.click(layout(app, 400, 146 + 76 + 48 + 20))
        progress_line(app, mark, "learning now: Noam")
        time.sleep(0.5)
        app.shot("progress-7-menu-noam")
        mark = len(app.log_lines())
        app.click(w._menu_point(W, H, PROGRESS_BUTTON[0] + 140, PROGRESS_BUTTON[1] + 75))
        page = progress_line(app, mark, "page:")
        lessons = page.split(" | ")[1::2]
        if not page.startswith("page: Progress of Noam") or len(lessons) != 9 or \
                not all(line.endswith(": not yet") for line in lessons):
            w.fail(f"the new learner's page is not an empty record: {page}")
        time.sleep(0.5)
        app.shot("progress-8-page-noam")
        print("a second learner added: their page shows nothing begun")
    finally:
        app.quit()


def main():
    # The 800 x 480 walk keeps its data folder for a second start of the app.
    data = None if WINDOW else tempfile.mkdtemp(prefix="lumeno-data-")
    app = w.App(APP, SHOTS, data_home=data, extra_env=None if WINDOW else TRACES)
    try:
        walk = Walk(app)
        if WINDOW:
            app.resize(*WINDOW)
        app.wait_for_menu()
        walk.lesson1(resizes=not WINDOW)
        # The first window's walk also runs lesson 3's quiz and lesson 4's
        # full-screen view (there at 1024 x 768, the window resized in the
        # middle of lesson 4's answers).
        walk.lesson3(quiz=not WINDOW)
        walk.lesson4(resize_to=None if WINDOW else (1024, 768), full_screen=not WINDOW)
        size = "x".join(map(str, WINDOW or (800, 480)))
        print(f"lessons 1, 3 and 4 walked in a {size} window")
        found = None if WINDOW else find_psalm_words(app)
    finally:
        app.quit()
    if not WINDOW:
        try:
            check_progress_after_restart(data, found)
        finally:
            shutil.rmtree(data, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
