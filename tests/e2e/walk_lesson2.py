#!/usr/bin/env python3
"""Lesson 2 walked as a learner would: every letter dragged to its own place
on the table, with real presses, moves and releases.

Run under an X server of its own (the test command starts one), with the
built app and a folder for the screenshots and the app's log:
  1. the lesson opens on a table of 31 blocks on their places (the 32nd
     empty), a board on which at least one letter starts on its own place:
     that one is placed from the start (counted, locked, in the placed
     colour, without praise);
  2. Bet is put on Alef's place first: Alef brought there does not lock (it
     lies on Bet), and let go there it goes back where its drag began with
     the "not there" sound; nothing is praised;
  3. with Bet gone, Alef dragged to its place locks: the trace shows the
     praise and the progress bar shows the count;
  4. the rest of the table is solved, moving only the letters not yet on
     their places, each locking with praise, through to the end panel, the
     full bar and "congratulations";
  5. "Once more" lays a new board: no panel, the music again, and a block
     that locks there is praised once.

Where each letter lies comes from the board trace (LUMENO_TRACE=board: the
objects in list order as built; the block at list index 2 + i lies at place
i). Every press and release point is computed from the drawn geometry. The
walk keeps its own picture of the table (Table, below) with the lesson's
rules, so that it knows before each drag whether the block must lock, and
checks that against the app's trace.
"""

import json
import os
import sys
import time

import lumeno_walk as w

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."
SCENE = "Scene3D2"
PRAISE = "sounds/thats_wright2.mp3"
DRUMS = "sounds/drums.mp3"
CONGRATULATIONS = "sounds/congratulations.mp3"
MUSIC = "sounds/s.mp3"
NOT_THERE = "sounds/not_there.mp3"

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "..", "assets", "content", "lessons.json")) as f:
    LETTERS = json.load(f)["letters"]

# Lesson 2's blocks: mesh size 1, on the board plane.
BOARD_Z = -22
CREAM = (255, 247, 230)


def place(i):
    """The place of letter i of the alphabet: rows of 8 from the top right."""
    c, r = i % 8, 1 + i // 8
    return (4.2 - 1.4 * c, 17 - 1.7 * r, BOARD_Z)


# Where blocks are put out of the way: below the last row and to the right
# of the first column, more than 1.35 from every place and 1.4 apart.
PARKING = [(4.2 - 1.4 * n, 8.6) for n in range(9)] + [(5.7, 15.3), (5.7, 13.6), (5.7, 11.9)]


class Table:
    """The walk's picture of the table: each block's position and which are
    locked, moved by the lesson's rules (the drag rule of the board, the
    stacking, the place test at the press and the lock during the drag)."""

    def __init__(self, names, width, height):
        self.names = names  # list order
        self.width, self.height = width, height
        self.pos = {n: place(i) for i, n in enumerate(names)}
        # A letter the shuffle put on its own place is placed from the start.
        self.locked = {n for i, n in enumerate(names) if LETTERS.index(n) == i}
        self.placed_at_start = len(self.locked)

    @staticmethod
    def goal(name):
        return place(LETTERS.index(name))

    def taken(self, name):
        g = self.goal(name)
        return any(o != name and abs(p[0] - g[0]) <= 1.35 and abs(p[1] - g[1]) <= 1.35 and abs(p[2] - g[2]) <= 0.75
                   for o, p in self.pos.items())

    def riding(self, name, x, y):
        z = BOARD_Z
        for o in self.names:
            p = self.pos[o]
            if o != name and p[2] >= BOARD_Z and abs(p[0] - x) < 1.3 and abs(p[1] - y) < 1.5 and z <= p[2]:
                z = p[2] + 1.2
        return z

    def on(self, spot):
        """The blocks lying within 1.35 of a place or spot, on the plane."""
        return [o for o, p in self.pos.items()
                if abs(p[0] - spot[0]) <= 1.35 and abs(p[1] - spot[1]) <= 1.35 and p[2] < BOARD_Z + 0.75]

    def free_spot(self):
        for spot in PARKING:
            if all(abs(p[0] - spot[0]) >= 1.3 or abs(p[1] - spot[1]) >= 1.5 for p in self.pos.values()):
                return spot
        w.fail("no parking spot is free")

    def face(self, name):
        return w.block_face_centre(self.width, self.height, self.pos[name])

    def plan(self, name, target, steps=6):
        """The pointer's path of a drag that puts `name` at `target` (x, y)."""
        start = tuple(round(v) for v in self.face(name))
        end = w.drop_pointer(self.width, self.height, self.pos[name], target, start)
        return [start] + [tuple(round(start[k] + (end[k] - start[k]) * i / steps) for k in range(2))
                          for i in range(1, steps + 1)]

    def follow(self, name, path):
        """Moves the block along the path as the lesson would: (whether it
        locks, whether it goes back because it was let go on another)."""
        if name in self.locked:
            return False, False
        grabbed = self.pos[name]
        may_lock = not self.taken(name)
        g = self.goal(name)
        for q in path[1:]:
            x, y = w.drag_landing(self.width, self.height, grabbed, q, path[0])
            self.pos[name] = (x, y, self.riding(name, x, y))
            if may_lock and all(abs(self.pos[name][k] - g[k]) <= 1.4 for k in range(3)):
                self.pos[name] = g
                self.locked.add(name)
                return True, False
        if self.pos[name][2] > BOARD_Z:
            self.pos[name] = grabbed
            return False, True
        return False, False


class Walk:
    def __init__(self, app):
        self.app = app
        self.table = None

    def praises(self):
        return self.app.sounds().count(PRAISE)

    def refusals(self):
        return self.app.sounds().count(NOT_THERE)

    def lay(self, board):
        # The backdrop, the table, then the 31 blocks in place order.
        if board[:2] != ["BackGround", "Table"] or sorted(board[2:]) != sorted(LETTERS[:31]):
            w.fail(f"the board is not the backdrop, the table and the 31 letters: {board}")
        self.table = Table(board[2:], self.app.width, self.app.height)
        # The praise count the placed letters stand for (none for those
        # placed from the start).
        self.locks_before = self.praises() - self.table.placed_at_start

    def drag(self, name, target, why):
        """Drags the block to `target` (x, y) and checks what the rules
        foretell: a lock is praised (in the trace), no lock is not, and a
        block let go on another goes back with the "not there" sound."""
        t = self.table
        path = t.plan(name, target)
        locks, back = t.follow(name, path)
        app = self.app
        refused = self.refusals()
        before = self.praises()
        app.press(path[0])
        time.sleep(0.05)
        for q in path[1:]:
            app.move(q)
            time.sleep(0.03)
        time.sleep(0.05)
        app.release()
        time.sleep(0.15)
        expected = self.locks_before + len(t.locked)
        if locks:
            w.wait_for(f"{name} did not lock ({why}): no praise (trace: {app.sounds()[-6:]})",
                       lambda: self.praises() > before, 5, 0.05)
        if self.praises() != expected:
            w.fail(f"after {name} ({why}) the trace has {self.praises()} praises, expected {expected}")
        if back:
            w.wait_for(f"{name} let go on another block ({why}): no \"not there\" (trace: {app.sounds()[-6:]})",
                       lambda: self.refusals() > refused, 5, 0.05)
        elif self.refusals() != refused:
            w.fail(f"{name} ({why}) was refused: {app.sounds()[-6:]}")
        return locks

    def check_no_new_praise(self, what, seconds=0.8):
        time.sleep(seconds)
        expected = self.locks_before + len(self.table.locked)
        if self.praises() != expected:
            w.fail(f"{what}: the trace has {self.praises()} praises, expected {expected}")

    def solve(self):
        """Puts every block not yet placed on its place: a block whose place is
        free goes there; when none can, a block on a wrong place goes to a
        parking spot, which frees that place. Placed blocks are never moved."""
        t = self.table
        while len(t.locked) < len(t.names):
            movable = [n for n in t.names if n not in t.locked and not t.taken(n)]
            if movable:
                n = movable[0]
                if not self.drag(n, t.goal(n)[:2], "to its free place"):
                    w.fail(f"{n} was expected to lock on its place")
            else:
                n = next(n for n in t.names if n not in t.locked and t.pos[n][1] > 9.5 and t.pos[n][0] < 5)
                self.drag(n, t.free_spot(), "out of the way")


def teal_share(shot, point, r=8):
    x, y = point
    return shot.share(lambda p: p[1] > 170 and p[2] > 160 and p[0] < 180, (x - r, y - r, x + r, y + r), 2)


def placed_share(shot, point, r=8):
    """The share of the face round `point` in the placed colour (a warm
    yellow, unlike the teal of a block not yet placed)."""
    x, y = point
    return shot.share(lambda p: p[0] > 170 and p[1] > 130 and p[2] < p[1] - 50, (x - r, y - r, x + r, y + r), 2)


def main():
    os.makedirs(SHOTS, exist_ok=True)
    app = w.App(APP, SHOTS)
    try:
        W, H = app.width, app.height
        app.wait_for_menu()
        walk = Walk(app)
        boards = 0
        # The walk wants a board on which some letter starts on its own place,
        # but not Alef or Bet: leave and come back for a new arrangement.
        while True:
            app.open_lesson(2)
            boards += 1
            board = app.wait_for_board(SCENE, boards)
            walk.lay(board)
            if LETTERS[0] != board[2] and LETTERS[1] != board[3] and walk.table.placed_at_start:
                break
            app.click(w.control_centre(W, H, (450, 18), "home", 0.26))
            app.wait_for_menu(seconds=15)

        entry = app.shot("l2-1-entry")
        for i, name in enumerate(walk.table.names):
            at = w.block_face_centre(W, H, place(i))
            home = name in walk.table.locked
            if (placed_share if home else teal_share)(entry, at) < 0.2 or \
                    (teal_share if home else placed_share)(entry, at) > 0.05:
                w.fail(f"{name} at place {i} does not look {'placed' if home else 'not yet placed'} ({entry.path})")
        if teal_share(entry, w.block_face_centre(W, H, (-5.6, 10.2, BOARD_Z))) > 0.05:
            w.fail(f"the table's 32nd position is not empty ({entry.path})")
        shown = w.progress_shown(entry, W, H)
        if abs(shown - walk.table.placed_at_start / 31) > 0.012:
            w.fail(f"the bar shows {shown:.3f} at the start, not the {walk.table.placed_at_start} letters placed")

        t = walk.table
        walk_placed = t.placed_at_start
        alef, bet = LETTERS[0], LETTERS[1]
        alefs_place = place(0)[:2]
        # Bet onto Alef's place (what lies there goes out of the way first).
        for other in t.on(alefs_place):
            if other != bet:
                walk.drag(other, t.free_spot(), "off Alef's place")
        if bet not in t.on(alefs_place):
            if walk.drag(bet, alefs_place, "onto Alef's place"):
                w.fail("Bet locked on Alef's place")
        # Alef brought onto its place, which Bet holds: it does not lock, and
        # let go there it goes back, with the "not there" sound.
        start = t.pos[alef]
        if walk.drag(alef, alefs_place, "onto its place, held by Bet"):
            w.fail("the walk's rules let Alef lock on a taken place")
        if t.pos[alef] != start:
            w.fail("the walk's rules left Alef on Bet")
        walk.check_no_new_praise("Alef on its place held by Bet")
        back = app.shot("l2-2-alef-back")
        # (Shown in the pressed block's pink until the next press.)
        pink = back.share(lambda p: p[0] > 200 and p[1] < 170 and p[2] < 170,
                          tuple(v + d for v, d in zip(w.block_face_centre(W, H, start) * 2, (-8, -8, 8, 8))), 2)
        if pink < 0.2:
            w.fail(f"Alef is not back where its drag began ({back.path})")
        # Alef and Bet go out of the way (Bet to its own place if that is free).
        walk.drag(alef, t.free_spot(), "off Bet")
        bet_target = t.goal(bet)[:2] if not t.taken(bet) else t.free_spot()
        walk.drag(bet, bet_target, "off Alef's place")
        # Alef now locks on its place, with praise.
        if not walk.drag(alef, alefs_place, "onto its free place"):
            w.fail("the walk's rules did not let Alef lock on its free place")
        locked = app.shot("l2-3-alef-locked")
        shown = w.progress_shown(locked, W, H)
        expected = len(t.locked) / 31
        if abs(shown - expected) > 0.012:
            w.fail(f"the progress bar shows {shown:.3f}, expected {expected:.3f} ({locked.path})")

        walk.solve()
        trace = app.sounds()
        last = len(trace) - 1 - trace[::-1].index(PRAISE)
        app.wait_for_sound(CONGRATULATIONS, after=last, seconds=15)
        tail = [s for s in app.sounds()[last:] if s not in (MUSIC, "sounds/click.mp3", "sounds/clickerx.mp3")]
        if tail[:3] != [PRAISE, DRUMS, CONGRATULATIONS]:
            w.fail(f"the last block was not followed by praise, drums and congratulations: {tail}")
        end = app.shot("l2-4-end")
        panel = w.layout_point(W, H, 150, 152) + w.layout_point(W, H, 650, 352)
        if end.share(lambda p: all(abs(p[k] - CREAM[k]) < 12 for k in range(3)), panel) < 0.3:
            w.fail(f"no end-of-lesson panel ({end.path})")
        if w.progress_shown(end, W, H) < 0.98:
            w.fail(f"the progress bar is not full at the end ({end.path})")

        # Once more: a new board, no panel, an empty bar, the music again.
        music = app.sounds().count(MUSIC)
        app.click(w.control_centre(W, H, (435, 280), "ReviewLesson", 0.4), settle=0.6)
        board = app.wait_for_board(SCENE, boards + 1)
        walk.lay(board)
        w.wait_for("the music did not start again after the review", lambda: app.sounds().count(MUSIC) > music, 5)
        review = app.shot("l2-5-review")
        if review.share(lambda p: all(abs(p[k] - CREAM[k]) < 12 for k in range(3)), panel) > 0.05:
            w.fail(f"the end panel is still shown after the review ({review.path})")
        if abs(w.progress_shown(review, W, H) - walk.table.placed_at_start / 31) > 0.012:
            w.fail(f"the progress bar does not start afresh after the review ({review.path})")
        # One block on the new board locks and is praised once.
        t = walk.table
        while len(t.locked) == t.placed_at_start:
            movable = [n for n in t.names if n not in t.locked and not t.taken(n)]
            if movable:
                walk.drag(movable[0], t.goal(movable[0])[:2], "on the new board")
            else:
                walk.drag(next(n for n in t.names if n not in t.locked), t.free_spot(), "out of the way on the new board")
        walk.check_no_new_praise("one lock on the new board", 0.3)
        app.shot("l2-6-new-board")
        print(f"lesson 2: {walk_placed} letters placed from the start; Alef held off by Bet and sent back, then "
              f"locked; the table solved to the end panel; "
              f"a new board after the review ({len(app.sounds())} recordings traced)")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
