#!/usr/bin/env python3
"""The app by keyboard alone, in the built app: every step is an xdotool key.

A key ends the splash once its pictures are loaded; in the menu Tab puts the
focus ring on lesson 1's button and Enter opens it. In lesson 1 Tab goes to
the quiz button and Enter starts the quiz; three questions are answered with
the arrows (the board's reading order: from the top right, each row right to
left, as the board trace lists the blocks) and Enter; the script letters by
Tab and Enter; Escape goes home. The digit 5 opens lesson 5, where the arrows
and Enter put Bet and Kamaz on the board and Enter on the row reads it ("ba");
Escape, then 6 opens lesson 6, where the asked word (from the trace) is built
by keys and checked, and the praise is heard. Ctrl+Q ends the app.

Screenshots show the ring round the focused control and round the block the
arrows reached, in both letter styles; each is checked for the ring's
colour where it must be.

    walk_keys.py APP SHOTS LUMENO_READ
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumeno_walk as w  # noqa: E402

APP = sys.argv[1]
SHOTS = sys.argv[2]
READER = sys.argv[3]

# The ring's colour (Stage::FocusRingColour) and how far outside a control
# it is drawn (gap, band and edges: 7 px).
RING = (255, 208, 0)
RING_REACH = 9
# Round a block the ring goes round its whole drawn box, which reaches past
# the front face (most below it, where the camera sees the block's underside).
BLOCK_REACH = 48
# Where the keys start a row in the building lessons (BuildingLesson::RowStart).
ROW_START = (3.0, 10.5)
ROW = "the row"


def reading_order(stops):
    """Stops (name, x, y) in the board's reading order: rows from the top,
    stops less than 0.4 apart in y in one row, each row from the right."""
    rows = []
    for stop in sorted(stops, key=lambda s: -s[2]):
        if not rows or rows[-1][0][2] - stop[2] > 0.4:
            rows.append([])
        rows[-1].append(stop)
    return [s[0] for row in rows for s in sorted(row, key=lambda s: -s[1])]


def palette_order():
    content = w.lesson_content()
    stops = [(n, *w.palette_position(n)[:2]) for n in content["letters"] + content["vowels"]]
    return reading_order(stops + [(ROW, *ROW_START)])


class Keys:
    def __init__(self, app):
        self.app = app
        w.run("xdotool", "windowfocus", "--sync", app.window)
        self.at = None  # the index the arrows reached in the current order

    def press(self, *names, settle=0.25):
        w.run("xdotool", "key", "--delay", "50", *names)
        time.sleep(settle)

    def arrow_to(self, index):
        """The arrows from where they are to stop `index` of the board's
        reading order; the first arrow of a lesson reaches the first stop."""
        keys = []
        if self.at is None:
            keys.append("Left")
            self.at = 0
        step = "Left" if index > self.at else "Right"
        keys += [step] * abs(index - self.at)
        self.at = index
        if keys:
            self.press(*keys)


def ring_on_sides(shot, box, reach=RING_REACH):
    """The sides of `box` (top, bottom, left, right) along which the ring's
    colour shows within `reach` pixels outside it or a little inside it."""
    x0, y0, x1, y1 = box
    strips = {"top": (x0, y0 - reach, x1, y0 + 4), "bottom": (x0, y1 - 4, x1, y1 + reach),
              "left": (x0 - reach, y0, x0 + 4, y1), "right": (x1 - 4, y0, x1 + reach, y1)}
    return {side for side, strip in strips.items() if shot.has_colour(RING, strip, 3)}


def ring_round(shot, box, what, reach=RING_REACH):
    """The ring goes round `box` on all four sides."""
    sides = ring_on_sides(shot, box, reach)
    if len(sides) < 4:
        w.fail(f"no focus ring round {what}: only on {sorted(sides) or 'no side'} ({shot.path})")


# Where the menu puts its gold ring round the lesson to go on with (lesson 1
# for a new learner): SceneMainMenu::GoOnRingOffset from the button.
GO_ON_RING_OFFSET = (-20, -20)


def menu_focus_box(W, H, lesson):
    """The box the focus ring goes round on the button of `lesson`, the one
    to go on with: the button and its gold ring with the "Go on here" tag."""
    button = w.menu_button_box(W, H, lesson)
    at = w.MENU_BUTTONS[lesson - 1]
    ring = w.menu_control_box(W, H, (at[0] + GO_ON_RING_OFFSET[0], at[1] + GO_ON_RING_OFFSET[1]), "goOnRing")
    return (min(button[0], ring[0]), min(button[1], ring[1]), max(button[2], ring[2]), max(button[3], ring[3]))


def face_box(W, H, position, size=1.0):
    """The window box of a block's front face."""
    x0, y1 = w.block_face_point(W, H, position, 0, 0, size)
    x1, y0 = w.block_face_point(W, H, position, 1, 1, size)
    return (x0, y0, x1, y1)


def grid_block(index):
    """Where lesson 1 puts block `index` of its board (8 to a row, from the top right)."""
    c, r = index % 8, index // 8 + 1
    return (6.8 - 2 * c, 20.5 - 2.2 * r, -28)


def menu_shown(app):
    return app.shot("menu").has_colour(w.LESSON3_VIOLET, w.menu_button_box(app.width, app.height, 3), 150)


def main():
    app = w.App(APP, SHOTS)
    W, H = app.width, app.height
    keys = Keys(app)
    try:
        # The splash goes on at a key once its pictures are loaded.
        w.wait_for("a key did not end the splash",
                   lambda: menu_shown(app) or keys.press("space", settle=0.4) or False, 120, 0.3)
        time.sleep(0.5)

        # The menu: Tab, the ring on lesson 1's button, Enter.
        keys.press("Tab")
        ring_round(app.shot("keys-1-menu"), menu_focus_box(W, H, 1), "lesson 1's button and its go-on ring")
        keys.press("Return")
        app.wait_for_board("Scene3D1", 1)
        time.sleep(0.6)

        # Lesson 1: Tab to the quiz button (help, the two letter styles, the
        # music, then the quiz), Enter.
        keys.press("Tab", "Tab", "Tab", "Tab", "Tab")
        ring_round(app.shot("keys-2-quiz-button"), w.control_box(W, H, (200, 13), "s_quiz", 0.39), "the quiz button")
        mark = len(app.sounds())
        keys.press("Return")
        board = [n.lower() for n in app.wait_for_board("Scene3D1", 2)[1:]]
        _, asked = app.wait_for_question(mark)
        for k in range(3):
            target = board.index(asked)
            keys.arrow_to(target)
            if k == 0:
                ring_round(app.shot("keys-3-block"), face_box(W, H, grid_block(target)), "the block the arrows reached",
                           reach=BLOCK_REACH)
            before = len(app.sounds())
            keys.press("Return")
            praise = app.wait_for_sound("sounds/thats_wright2.mp3", before)
            _, asked = app.wait_for_question(praise)

        # The script letters by Tab and Enter; an arrow takes the ring from
        # the button back to the board, on from the block answered last.
        keys.press("Tab", "Tab", "Tab")
        script_button = w.control_box(W, H, (110, 8), "Type01", 0.18)
        ring_round(app.shot("keys-4-script-button"), script_button, "the script letters button")
        keys.press("Return", settle=0.5)
        keys.arrow_to(keys.at + 1 if keys.at < 30 else keys.at - 1)
        shot = app.shot("keys-5-script-letters")
        ring_round(shot, face_box(W, H, grid_block(keys.at)), "the next block, in script letters", reach=BLOCK_REACH)
        if ring_on_sides(shot, script_button):
            w.fail(f"the ring stayed on the button as well as on the block ({shot.path})")

        keys.press("Escape", settle=0.5)
        w.wait_for("Escape did not leave lesson 1 for the menu", lambda: menu_shown(app), 10)

        # Lesson 5 by its digit: Bet and Kamaz put on the board, the row read.
        keys.press("5")
        app.wait_for_board("Scene3D5", 1)
        time.sleep(0.6)
        order = palette_order()
        keys.at = None
        for name in ("Bet", "Kamaz"):
            keys.arrow_to(order.index(name))
            keys.press("Return")
        keys.arrow_to(order.index(ROW))
        heard = len(app.sounds())
        keys.press("Return")
        app.wait_for_sound("sounds/ABSounds2/S/02-bet-ah.mp3", heard)
        bet = face_box(W, H, (*ROW_START, w.BOARD_Z), w.BUILDING_BLOCK_SIZE)
        kamaz = face_box(W, H, (ROW_START[0], ROW_START[1] - 1.155, w.BOARD_Z), w.BUILDING_BLOCK_SIZE)
        ring_round(app.shot("keys-6-row"), (bet[0], bet[1], bet[2], kamaz[3]), "the row built", reach=BLOCK_REACH)

        keys.press("Escape", settle=0.5)
        w.wait_for("Escape did not leave lesson 5 for the menu", lambda: menu_shown(app), 10)

        # Lesson 6: the asked word, built by keys and checked.
        mark = len(app.sounds())
        keys.press("6")
        app.wait_for_board("Scene3D6", 1)
        words = {e.split(".", 1)[0].lower(): e for e in w.lesson_content()["sound2Letter"]}
        gloss, word, at = w.word_task_after(app, words, mark, "lesson 6")
        keys.at = None
        for head, under in w.word_columns(READER, word):
            for name in (head, under):
                if name:
                    keys.arrow_to(order.index(name))
                    keys.press("Return")
        app.shot("keys-7-word-built")
        # The task's guard holds the reading back until the task has been said.
        app.wait_for_sound(f"sounds/{gloss.lower()}.mp3", at, 20)
        time.sleep(1.5)
        keys.arrow_to(order.index(ROW))
        before = len(app.sounds())
        keys.press("Return")
        app.wait_for_sound("sounds/thats_wright2.mp3", before, 20)

        keys.press("ctrl+q", settle=0)
        try:
            status = app.process.wait(timeout=15)
        except Exception:
            w.fail("Ctrl+Q did not end the app")
        if status != 0:
            w.fail(f"the app ended with status {status} after Ctrl+Q")
        print(f"by keys: lesson 1's quiz answered three times, Bet with Kamaz built and read in lesson 5, "
              f"{gloss} built and praised in lesson 6; the ring shown round the controls and the blocks")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
