#!/usr/bin/env python3
"""Walks lesson 9 in the built app as a learner would, to the end.

Run under an X server of its own (the test command starts one). The app's
trace names every recording it starts; each question is read from it (the
word asked is "sounds/<gloss>2.mp3"), and the asked block is clicked where
the app draws it, computed from the psalm tables of the lesson content and
the board's geometry. The walk:
- opens lesson 9: Psalm 126's board, its first request;
- resizes the window three times, each time seeing the board at once at its
  new size;
- answers the first three questions (the first, at the last size, by its
  full praise), then
  clicks one wrong block and hears the request again;
- switches to Psalm 23 (which asks at once) and back: Psalm 126 asks the
  question it stood at and shows its three words found;
- looks at the script letters, then finishes Psalm 126: its last word
  brings praise ending in "congratulations" and a full bar, then the lesson
  moves to Psalm 23; finishes Psalm 23, and sees the main menu's ending
  (scene 11).
The word asked is also written, read with OCR once. Found words show in the
right answer's warm yellow, the others in teal (a wrong pick turns teal
again). To keep it quick, after a right answer the repeat button says the
next word at once; now and then a click on another block of the board cuts
the explanation short instead: the next word is asked at once, and that
click answers nothing.
Screenshots of each step and the app's log are left in the folder given as
the second argument.
"""

import difflib
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumeno_walk as walk  # noqa: E402

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."

# The board: word blocks of size 1 at scales (1, 0.5, 0.7), rows 1 apart from
# y = 14 down, columns 1.5 apart leftwards from the first column, at z = -20.
SCALES = (1, 0.5, 0.7)
FIRST_COLUMN_X = {126: 5.1, 23: 5.7}
TABLE = {126: "psalem126", 23: "psalem23"}

# Controls (layout position, picture, scale).
REPEAT = ((200, 13), "say_it_again", 0.39)
BUTTON = {126: ((100, 58), "song1button", 0.32), 23: ((230, 65), "song2button", 0.32)}
SCRIPT = ((110, 8), "Type01", 0.18)
BLOCK_LETTERS = ((70, 8), "Type00", 0.18)

DRUMS = "sounds/drums.mp3"
FIND = "sounds/find_the_word.mp3"
PAUSE = "sounds/pause.mp3"  # between English and Hebrew
PRAISE = "sounds/thats_wright2.mp3"
THE_WORD = "sounds/the_word.mp3"


def found_look(p):
    """The warm yellow of a found word (on the face's card)."""
    return p[0] > 170 and p[1] > 130 and p[2] < p[1] - 50


def teal(p):
    return p[1] > p[0] + 50 and p[2] > p[0] + 40


class Walk:
    def __init__(self, app):
        self.app = app
        self.W, self.H = app.width, app.height
        content = walk.lesson_content()
        glosses = walk.merged_glosses(content)
        self.cells, self.columns = {}, {}
        for psalm in (126, 23):
            table = content[TABLE[psalm]]
            self.cells[psalm] = [(s, glosses[m]) for s, m in enumerate(table["slots"]) if m >= 0]
            self.columns[psalm] = table["columns"]
        # The trace names words in lower case.
        self.words = {"sounds/" + g.lower() + "2.mp3": g for cells in self.cells.values() for _, g in cells}
        self.found = {126: set(), 23: set()}
        self.psalm = 126
        # The trace entry before the click that finished a psalm.
        self.finished_at = 0
        # Blocks clicked so far.
        self.clicks = 0

    # ---- geometry ----

    def position(self, psalm, slot):
        columns = self.columns[psalm]
        return (FIRST_COLUMN_X[psalm] - 1.5 * (slot % columns), 15 - (1 + slot // columns), -20)

    def face(self, psalm, slot, fx=0.5, fy=0.5):
        return walk.block_face_point(self.W, self.H, self.position(psalm, slot), fx, fy, 1.0, SCALES)

    def control(self, row):
        return walk.control_centre(self.W, self.H, *row)

    def ink_heights(self, shot, psalm):
        """The height in pixels of the dark ink of every word block of the
        psalm shown: the rows of its face that hold ink (the picture's text
        colour, through the block's light), from the first to the last."""
        heights = {}
        for slot, gloss in self.cells[psalm]:
            (x0, y1), (x1, y0) = self.face(psalm, slot, 0.08, 0.05), self.face(psalm, slot, 0.92, 0.95)
            rows = [y for y in range(int(y0), int(y1) + 1)
                    if any(max(shot.pixel(x, y)) < 110 for x in range(int(x0), int(x1) + 1))]
            heights[gloss] = rows[-1] - rows[0] + 1 if rows else 0
        return heights

    def face_share(self, shot, psalm, slot, test):
        """The share of the sampled face points (a ring near the face's edge,
        where the word picture is plain card) for which test holds."""
        # The words fill the face down to its margins, some 6 % of its width
        # at either side.
        points = [self.face(psalm, slot, fx, fy) for fx in (0.035, 0.965) for fy in (0.15, 0.3, 0.5, 0.7, 0.85)]
        return sum(bool(test(shot.pixel(*p))) for p in points) / len(points)

    # ---- the trace ----

    def mark(self):
        return len(self.app.sounds())

    def word_after(self, after, seconds=10):
        """The gloss of the first word asked since trace entry `after`, and
        the index of its entry. A word that follows "the word" (and its pause) is the praise
        of the word just found (when the praise got that far before the
        repeat button cut it short), not a question."""
        def asked():
            trace = self.app.sounds()
            for i in range(max(after, 2), len(trace)):
                # The word explained follows "the word" and a pause.
                if trace[i] in self.words and not (trace[i - 1] == PAUSE and trace[i - 2] == THE_WORD):
                    return i + 1
            return None
        found = walk.wait_for_quietly(asked, seconds, 0.05)
        if not found:
            walk.fail(f"no word was asked (trace since {after}: {self.app.sounds()[after:]})")
        return self.words[self.app.sounds()[found - 1]], found - 1

    def request_after(self, after):
        """The word of the request (drums, find the word, the word) started
        since `after`."""
        i = self.app.wait_for_sound(FIND, after)
        word, j = self.word_after(i + 1)
        if self.app.sounds()[i - 1] != DRUMS or j != i + 2:
            walk.fail(f"the request is not drums, find the word, a pause, the word: {self.app.sounds()[i - 1:j + 1]}")
        return word

    # ---- the learner ----

    def unfound_cell(self, word):
        for slot, gloss in self.cells[self.psalm]:
            if gloss == word and slot not in self.found[self.psalm]:
                return slot
        walk.fail(f"Psalm {self.psalm} asks for {word}, which it has no unfound block of")

    def click_block(self, slot):
        """Clicks the block near an edge or a corner of its face, a
        different one each time."""
        self.clicks += 1
        fx, fy = walk.FACE_EDGE_POINTS[self.clicks % len(walk.FACE_EDGE_POINTS)]
        self.app.click(self.face(self.psalm, slot, fx, fy), settle=0, hover=0.02)

    def answer(self, word, cut=False):
        """Clicks a block of `word` and returns the next word asked (None at
        the last question of a psalm). Once the praise has begun, the repeat
        button says the next word at once; or, with `cut`, a click on another
        unfound block cuts the explanation short: the next word is asked at
        once, and that click answers nothing (no "please", nothing found)."""
        slot = self.unfound_cell(word)
        after = self.mark()
        self.click_block(slot)
        self.found[self.psalm].add(slot)
        if len(self.found[self.psalm]) == len(self.cells[self.psalm]):
            self.finished_at = after
            return None
        praised = self.app.wait_for_sound(PRAISE, after)
        after = self.mark()
        if not cut:
            self.app.click(self.control(REPEAT), settle=0, hover=0.02)
            word, _ = self.word_after(after)
            return word
        other = next(s for s, g in self.cells[self.psalm] if s not in self.found[self.psalm] and g != word)
        self.click_block(other)
        word = self.request_after(after)
        heard = self.app.sounds()[praised:]
        if "sounds/please.mp3" in heard or heard.count(PRAISE) != 1:
            walk.fail(f"the click during the explanation was taken as an answer: {heard}")
        return word

    def switch_to(self, psalm):
        after = self.mark()
        self.app.click(self.control(BUTTON[psalm]), settle=0.05)
        self.psalm = psalm
        return self.request_after(after)

    def check_found_look(self, name):
        time.sleep(0.3)
        shot = self.app.shot(name)
        for slot, gloss in self.cells[self.psalm]:
            red = self.face_share(shot, self.psalm, slot, found_look)
            if slot in self.found[self.psalm] and red < 0.8:
                walk.fail(f"{name}: the found word {gloss} (cell {slot}) does not look found ({red:.0%})")
            if slot not in self.found[self.psalm] and self.face_share(shot, self.psalm, slot, teal) < 0.8:
                walk.fail(f"{name}: the unfound word {gloss} (cell {slot}) is not teal")
        return shot


def main():
    os.makedirs(SHOTS, exist_ok=True)
    app = walk.App(APP, SHOTS)
    try:
        if (app.width, app.height) != (800, 480):
            walk.fail(f"the window is {app.width}x{app.height}, not 800x480")
        app.wait_for_menu()
        menu = app.shot("l9-0-menu")
        w = Walk(app)
        start = w.mark()
        app.open_lesson(9)
        app.wait_for_sound("sounds/s3.mp3", start)
        word = w.request_after(start)
        first = w.check_found_look("l9-1-psalm126")
        # The word asked is written too, as the learner reads its gloss.
        box = walk.layout_point(w.W, w.H, 346, 99) + walk.layout_point(w.W, w.H, 710, 132)
        read = "".join(c for c in " ".join(first.text_in(box)).lower() if c.isalnum())
        want = "find" + "".join(c for c in walk.shown_gloss(word).lower() if c.isalnum())
        # About one misread letter in eight is forgiven.
        if difflib.SequenceMatcher(None, want, read).ratio() < 0.85:
            walk.fail(f"the request for {word} is not written ({first.path}: read {read!r})")

        # Resized three times, the board shows at once at each size; the
        # first answer is clicked where its block is drawn at the last size.
        size = (app.width, app.height)
        w.W, w.H = app.check_resizes("l9-1-resized")

        # The first answer with its whole praise: the word, its meaning, the next request.
        slot = w.unfound_cell(word)
        after = w.mark()
        w.click_block(slot)
        w.found[126].add(slot)
        praise = [PRAISE, DRUMS, THE_WORD, PAUSE, "sounds/" + word.lower() + "2.mp3", PAUSE, "sounds/means.mp3",
                  "sounds/" + word.lower() + ".mp3", DRUMS, FIND, PAUSE]
        i = app.wait_for_sound(PRAISE, after)
        word, j = w.word_after(app.wait_for_sound(FIND, i) + 1, 15)
        heard = [p for p in app.sounds()[i:j] if p not in ("sounds/clickerx.mp3", "sounds/click.mp3")]
        if heard != praise:
            walk.fail(f"the praise was {heard}, not {praise}")
        app.resize(*size)
        w.W, w.H = size
        word = w.answer(word)
        word = w.answer(word)
        w.check_found_look("l9-2-three-found")

        # One wrong block: the same word is asked again, with "please".
        wrong = next(s for s, g in w.cells[126] if g != word and s not in w.found[126])
        after = w.mark()
        w.click_block(wrong)
        app.wait_for_sound("sounds/please.mp3", after)
        again, _ = w.word_after(after)
        if again != word:
            walk.fail(f"after a wrong block the lesson asked for {again}, not {word} again")
        w.check_found_look("l9-3-wrong-block")  # the wrong block looks as before

        # Psalm 23 and back: Psalm 126 asks its fourth question again, its three words found.
        first23 = w.switch_to(23)
        w.check_found_look("l9-4-psalm23")
        back = w.switch_to(126)
        if back != word:
            walk.fail(f"back on Psalm 126 the lesson asked for {back}, not {word}")
        w.check_found_look("l9-5-psalm126-again")

        # The script letters, for a look; then block letters again.
        before = app.shot("l9-6-block-letters")
        app.click(w.control(SCRIPT))
        time.sleep(0.3)
        script = app.shot("l9-6-script-letters")
        # Every word, long or short, in either style, is drawn large enough to
        # read on its block: 16 pixels high at least in the 800 x 480 window.
        for style, shot in (("block", before), ("script", script)):
            heights = w.ink_heights(shot, 126)
            low = {g: h for g, h in heights.items() if h < 16}
            print(f"{style} letters on the blocks: words {min(heights.values())} to {max(heights.values())} px high")
            if low:
                walk.fail(f"{style} words drawn under 16 px high on their blocks: {low}")
        board = walk.layout_point(w.W, w.H, 100, 120) + walk.layout_point(w.W, w.H, 700, 420)
        if script.differs_from(before, board) < 0.02:
            walk.fail("the script letters look like the block letters")
        app.click(w.control(BLOCK_LETTERS))

        # Psalm 126 to its end: praise and a full bar; then the lesson moves
        # to Psalm 23, which asks its first word.
        while word is not None:
            word = w.answer(word, cut=len(w.found[126]) in (5, 25))
        praised = app.wait_for_sound(PRAISE, w.finished_at)
        done = app.shot("l9-7-psalm126-praised")
        if walk.progress_shown(done, w.W, w.H) < 0.98:
            walk.fail(f"the bar is not full at the end of Psalm 126 ({done.path})")
        app.wait_for_sound("sounds/congratulations.mp3", praised, 20)
        w.psalm = 23
        word = w.request_after(praised)
        if word != first23:
            walk.fail(f"Psalm 23 asked for {word}, not its first word {first23}")
        w.check_found_look("l9-7-psalm23-asks")

        # Psalm 23 to its end: the main menu's ending.
        after = w.mark()
        while word is not None:
            word = w.answer(word, cut=len(w.found[23]) == 10)
        app.wait_for_sound("sounds/s4.mp3", after)
        time.sleep(1)
        ending = app.shot("l9-8-ending")
        changed = ending.differs_from(menu)
        if changed < 0.3:
            walk.fail(f"the ending looks like the plain menu ({changed:.0%} of it changed)")
        print(f"lesson 9 walked: {len(w.cells[126])} words of Psalm 126 and {len(w.cells[23])} of Psalm 23 found, "
              "with a wrong block and a switch on the way, to the menu's ending")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
