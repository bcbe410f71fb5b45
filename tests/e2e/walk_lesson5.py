#!/usr/bin/env python3
"""Lesson 5 as a learner walks it, with real pointer moves and drags.

From the menu into lesson 5: Bet is dragged from the palette onto the board
(the palette keeps its Bet), Kamaz is dropped under the copy, and pressing
the copy reads "ba" (the trace names the syllable recording), also after the
window was resized three times, each time showing the board at once at its
new size, where the copy is drawn at the last size; a second row
built elsewhere goes when the first is read again; the erase button takes
off one block with a click and all of them with a double click; the script
letter style changes the faces; the full-screen view hides the toolbar and
gives it back; home leads to the menu. Screenshots and the app's log are
left in the folder given as the second argument.
"""

import sys
import time

import lumeno_walk as w

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."
SIZE = w.BOARD_BLOCK_SIZE
slot = w.palette_slot

BET, TET, MEM, KAMAZ = slot(1), slot(9), slot(15), slot(44)
ALEF, LAMED, CHOLAM_CHASER = slot(0), slot(14), slot(37)
BESIDE, UNDER = 1.38 * SIZE, 1.65 * SIZE
SELECTED = (255, 113, 113)  # a pressed block's colour
HOME = ((450, 18), "home", 0.26)
KTAV = ((110, 8), "Type01", 0.18)
ASHURI = ((70, 8), "Type00", 0.18)
ERASE = ((90, 380), "clear_all", 0.39)
FULL = ((18, 442), "FullScreenImg", 0.4)
SMALL = ((762, 17), "SmallScreenImg", 0.4)
ERASE_IN_VIEW = ((21, 431), "clear_all", 0.39)


def is_block(p):
    return p[1] > 215 and p[2] > 215


def held_block_centre(shot, pointer, reach=45):
    """The middle of the pressed block's face as drawn near the pointer: the
    middle of the box of its selection-coloured pixels."""
    x, y = pointer
    box = (x - reach, y - reach, x + reach, y + reach)
    xs, ys = [], []
    for py in range(int(box[1]), int(box[3])):
        for px in range(int(box[0]), int(box[2])):
            p = shot.pixel(px, py)
            if p[0] > 200 and abs(p[1] - p[2]) < 40 and 70 < p[1] < 170:
                xs.append(px)
                ys.append(py)
    if len(xs) < 50:
        w.fail(f"no pressed block drawn near the pointer at {pointer} ({len(xs)} pixels of its colour)")
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)


def main():
    app = w.App(APP, SHOTS)
    W, H = app.width, app.height

    def at(control):
        return w.control_centre(W, H, *control)

    def face(world):
        return w.block_face_centre(W, H, world, SIZE)

    def block_shown(shot, world, camera=None):
        x, y = w.block_face_centre(W, H, world, SIZE, camera)
        return shot.share(is_block, (x - 12, y - 12, x + 12, y + 12), step=2) > 0.3

    def drop(world_from, world_to):
        w.board_drop(app, world_from, world_to)

    try:
        app.wait_for_menu()
        app.open_lesson(5)
        app.wait_for_sound("sounds/s.mp3", seconds=10)
        entry = w.wait_for("lesson 5 shows no palette",
                           lambda: (lambda s: s if block_shown(s, BET) else None)(app.shot("l5-1-entry")), 10)

        # Bet onto the board; the palette Bet is back in its slot.
        copy = (1.0, 11.0, -22)
        drop(BET, copy[:2])
        shot = app.shot("l5-2-bet-copy")
        if not block_shown(shot, copy):
            w.fail("dragging Bet left no copy on the board")
        bx, by = face(BET)
        if shot.differs_from(entry, (bx - 20, by - 20, bx + 20, by + 20)) > 0.05:
            w.fail("the palette's Bet is not back in its slot")

        # Kamaz under the copy; pressing the copy reads "ba".
        under = (1.0, 11.0 - 1.155, -22)
        drop(KAMAZ, (1.0, 11.0 - 1.2))
        if not block_shown(app.shot("l5-3-kamaz"), under):
            w.fail("Kamaz did not land under the Bet copy")
        heard = len(app.sounds())
        app.click(face(copy))
        app.wait_for_sound("sounds/ABSounds2/S/02-bet-ah.mp3", after=heard)

        # Resized three times, the board shows at once at each size; the row
        # is read again from where its first block is drawn at the last size.
        app.check_resizes("l5-3-resized")
        heard = len(app.sounds())
        app.click(w.block_face_centre(app.width, app.height, copy, SIZE))
        app.wait_for_sound("sounds/ABSounds2/S/02-bet-ah.mp3", after=heard)
        app.resize(W, H)

        # A second row elsewhere goes when the first is read.
        second = [(-3.0, 10.0, -22), (-3.0 - 0.966, 10.0, -22)]
        drop(TET, second[0][:2])
        drop(MEM, (second[1][0] - 0.05, second[1][1]))
        shot = app.shot("l5-4-second-row")
        if not all(block_shown(shot, b) for b in second):
            w.fail("the second row was not built")
        heard = len(app.sounds())
        app.click(face(copy))
        app.wait_for_sound("sounds/ABSounds2/S/02-bet-ah.mp3", after=heard)
        time.sleep(0.3)
        shot = app.shot("l5-5-read-again")
        if any(block_shown(shot, b) for b in second):
            w.fail("reading the first row left the second on the board")
        if not block_shown(shot, copy) or not block_shown(shot, under):
            w.fail("reading the row took its own blocks away")

        # Erase one (the newest: Kamaz), then all.
        app.click(at(ERASE))
        time.sleep(0.6)  # past the double-click time
        shot = app.shot("l5-6-erase-one")
        if block_shown(shot, under) or not block_shown(shot, copy):
            w.fail("a click on erase did not take off just the newest block")
        drop(TET, second[0][:2])
        app.double_click(at(ERASE))
        shot = app.shot("l5-7-erase-all")
        if block_shown(shot, copy) or block_shown(shot, second[0]):
            w.fail("a double click on erase left blocks on the board")
        if not block_shown(shot, BET):
            w.fail("erasing took the palette away")

        # Tet let go touching Bet (0.9 from it, where it once rode on Bet)
        # joins the row beside it, and both are read.
        row = (1.0, 10.5, -22)
        drop(BET, row[:2])
        drop(TET, (row[0] - 0.9, row[1]))
        joined = (row[0] - BESIDE, row[1], -22)
        if not block_shown(app.shot("l5-7a-touching"), joined):
            w.fail("Tet let go touching Bet did not join the row beside it")
        heard = len(app.sounds())
        app.click(face(joined))
        i = app.wait_for_sound("sounds/ABSounds2/S/02-bet.mp3", after=heard)
        app.wait_for_sound("sounds/ABSounds2/S/09-tav-tet.mp3", after=i)

        # Cholam_chaser let go under Lamed stands beside it; with Alef it
        # reads "lo".
        app.double_click(at(ERASE))
        drop(LAMED, row[:2])
        drop(CHOLAM_CHASER, (row[0], row[1] - UNDER))
        shot = app.shot("l5-7b-holam-beside")
        if not block_shown(shot, joined) or block_shown(shot, (row[0], row[1] - UNDER, -22)):
            w.fail("Cholam_chaser let go under Lamed does not stand beside it")
        drop(ALEF, (row[0] - 2 * BESIDE, row[1]))
        heard = len(app.sounds())
        app.click(face(row))
        app.wait_for_sound("sounds/ABSounds2/S/12-lamed-oh.mp3", after=heard)
        app.double_click(at(ERASE))

        # A block held across the board stays under the pointer (it was
        # pressed in the middle of its face).
        start = face(MEM)
        end = face((-3.5, 9.6, -22))
        app.press(start)
        for k in range(1, 11):
            app.move((start[0] + (end[0] - start[0]) * k / 10, start[1] + (end[1] - start[1]) * k / 10))
            time.sleep(0.03)
        time.sleep(0.4)
        cx, cy = held_block_centre(app.shot("l5-7c-held"), end)
        app.release()
        time.sleep(0.3)
        if abs(cx - end[0]) > 4 or abs(cy - end[1]) > 4:
            w.fail(f"the held block is drawn at {cx:.0f}, {cy:.0f}, away from the pointer at {end[0]:.0f}, {end[1]:.0f}")
        app.double_click(at(ERASE))

        # The script style changes every face; block letters come back.
        before = app.shot("l5-8-block-letters")
        app.click(at(KTAV))
        time.sleep(0.4)
        script = app.shot("l5-9-script-letters")
        x0, y0 = face(slot(7))
        x1, y1 = face(slot(24))
        if script.differs_from(before, (x0 - 30, y0 - 30, x1 + 30, y1 + 30)) < 0.02:
            w.fail("the script style did not change the faces")
        app.click(at(ASHURI))
        time.sleep(0.4)
        if app.shot("l5-10-block-again").differs_from(before, (x0 - 30, y0 - 30, x1 + 30, y1 + 30)) > 0.01:
            w.fail("block letters did not come back")

        # The full-screen view: no toolbar, a nearer board; then back.
        home_box = w.layout_point(W, H, 450, 18) + w.layout_point(W, H, 450 + 170 * 0.26, 18 + 170 * 0.26)
        home_colour = (61, 139, 217)
        app.click(at(FULL))
        time.sleep(0.4)
        view = app.shot("l5-11-full-screen")
        if view.has_colour(home_colour, home_box, 30):
            w.fail("the full-screen view still shows the toolbar")
        near = w.Camera().moved(forward=6, left=0.3, down=0.2)
        if not block_shown(view, BET, near):
            w.fail("the full-screen view does not show the nearer board")
        x, y = at(ERASE_IN_VIEW)
        if view.share(lambda p: p[0] > 200 and p[1] < 120, (x - 10, y - 10, x + 10, y + 10)) < 0.2:
            w.fail("the erase button is not at its corner in the full-screen view")
        app.click(at(SMALL))
        time.sleep(0.4)
        if not app.shot("l5-12-back").has_colour(home_colour, home_box, 30):
            w.fail("leaving the full-screen view did not bring the toolbar back")

        # Home leads to the menu.
        app.click(at(HOME))
        app.wait_for_menu(15)
        print("lesson 5: built ba from Bet and Kamaz and heard it, a second row went, erased, Tet let go "
              "touching Bet joined it, Cholam_chaser under Lamed stood beside it (lo), a held block stayed "
              "under the pointer, switched letters, full screen and back, home")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
