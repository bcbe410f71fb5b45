#!/usr/bin/env python3
"""Soak test of the built app: starts it under a display and drives it for a
given time with random input, as a restless learner would, and watches what
it holds.

    tools/soak/lumeno_soak.py APP [--minutes M | --seconds S] [--seed N] [--shots DIR]
                              [--look S] [--sample S] [--settle S] [--limit P]
                              [--size WxH] [--pictures DIR] [--report FILE]

APP is the app, built (build/app/lumeno) or installed (PREFIX/bin/lumeno).
Without a display the tool runs itself under an X server of its own
(cmake/run-with-xvfb.sh). The tool finds the menu's buttons from the sizes of
the app's pictures: those of the build tree beside a built app, else the ones
built into the app itself (an installed one), unless --pictures names a
folder of them. From the menu it
opens every lesson in turn (a new random order each round, now and then with
a double click), and in each lesson it presses, clicks, double-clicks and
drags at random places, on the lesson's controls and on its blocks, presses
keys and resizes the window (tiny sizes included), until it goes home again
after a random while; whatever the input does (a next lesson, the full-screen
view, a panel, home) it follows. The maker's link opens a stand-in browser
that only counts. At the end it goes to the menu and quits with its button.

Every few seconds (--sample) it reads the app's resident memory from /proc;
the app's trace (LUMENO_TRACE=gpu,memory) gives the GPU resources that every
GPU context holds, the 2D layer's textures and the heap's use, each time a
scene is built on its new context. Each time the menu shows, the window goes
back to the start size (--size, 800 x 480 by default) and the memory is read
again once the menu has drawn: the lessons' buffers follow the window's size,
so only these readings (same scene, same size) tell whether memory grows.
The goals, each reported with its figures:
  - the app never ends on its own, and ends with status 0 at the quit button;
  - the log has no error line (anything but the traces and the one-time
    notice that the build has no newsletter host);
  - every lesson button of the menu has opened its lesson;
  - the contexts' resources are back to their first value every time the
    menu is shown;
  - resident memory at the menu stays within --limit per cent (10 by
    default) of its value at the first menu show after --settle seconds of
    driving (60 by default); judged only when the run drives for at least
    twice that long.
The exit status is 0 when every goal holds. --report writes the figures and
samples as JSON. Screenshots of the moments where something went wrong, and
the app's log, go to --shots (a temporary folder by default); --look S adds
a screenshot every S seconds, to see what the soak does.
"""

import argparse
import json
import os
import random
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

MENU = "SceneMainMenu"
SPLASH = "splash"
GPU_LINE = re.compile(r"^lumeno: gpu: (\S+): contexts (\d+), 2D textures (\d+)$")
HEAP_LINE = re.compile(r"^lumeno: memory: (\S+): heap in use (\d+) kB, free in the heap (\d+) kB$")
# Lines that are no error: the traces, and the build's one notice about the form.
QUIET = (re.compile(r"^lumeno: (sound|board|gpu|memory): "),
         re.compile(r"^lumeno: newsletter: no newsletter host is set in this build"))

# Places of the lesson toolbar and panels in the 800 x 480 layout (top-left
# corners of the controls the lessons put there; a press a little inside hits
# the control where the lesson has one, or the board or nothing elsewhere).
CONTROL_SPOTS = [(15, 7), (70, 8), (110, 8), (153, 13), (200, 13), (735, 415), (18, 442), (90, 380),
                 (100, 58), (230, 65), (205, 280), (435, 280), (645, 15), (150, 60), (300, 200)]
HOME = ((450, 18), "home", 0.26)
MAKER_LINK = (745, 7)
# Where each lesson shows the button that ends the full-screen view; for a
# scene not listed here the top right corner is searched.
SMALL_SCREEN = {"Scene3D2": (744, 17), "Scene3D5": (762, 17), "Scene3D6": (753, 17), "Scene3D7": (753, 17),
                "Scene3D8": (753, 17), "Scene3D9": (724, 29)}
BUILDING = {"Scene3D5", "Scene3D6", "Scene3D7", "Scene3D8"}
KEYS = ["a", "z", "Hebrew_aleph", "1", "space", "Return", "Escape", "BackSpace", "Tab", "Left", "Right", "Up",
        "Down", "Home", "End", "Delete", "F1"]
SCREEN = (1280, 800)
PACK_MAGIC = b"LMNPACK1"


def parse_args():
    parser = argparse.ArgumentParser(description="Drives the built app with random input and watches its memory "
                                                 "and GPU resources.")
    parser.add_argument("app", help="the built app (build/app/lumeno)")
    length = parser.add_mutually_exclusive_group()
    length.add_argument("--minutes", type=float, help="how long to drive it (default 10)")
    length.add_argument("--seconds", type=float, help="how long to drive it")
    parser.add_argument("--seed", type=int, help="seed of the random input (default: from the clock; printed)")
    parser.add_argument("--shots", help="folder for the app's log and screenshots (default: a temporary one)")
    parser.add_argument("--look", type=float, help="take a screenshot every this many seconds")
    parser.add_argument("--verbose", action="store_true", help="print every action")
    parser.add_argument("--sample", type=float, default=3, help="seconds between memory samples (default 3)")
    parser.add_argument("--settle", type=float, default=60,
                        help="seconds of driving after which memory is taken as settled (default 60)")
    parser.add_argument("--limit", type=float, default=10,
                        help="how many per cent memory at the menu may move after it settled (default 10)")
    parser.add_argument("--size", default="800x480",
                        help="the window's size at start and at every menu show, where memory is read "
                             "(default 800x480)")
    parser.add_argument("--pictures", help="folder of the app's UI pictures (default: the build tree's, else "
                                           "those built into the app)")
    parser.add_argument("--report", help="write the figures and samples here as JSON")
    args = parser.parse_args()
    args.duration = args.seconds if args.seconds is not None else 60 * (args.minutes or 10)
    if args.seed is None:
        args.seed = int(time.time() * 1000) % 1000000
    try:
        args.start_size = tuple(int(v) for v in args.size.lower().split("x"))
        assert len(args.start_size) == 2 and min(args.start_size) >= 100
    except (ValueError, AssertionError):
        parser.error(f"--size {args.size}: give WIDTHxHEIGHT, each at least 100")
    return args


def under_own_display():
    """Runs this tool again under an X server of its own; returns its status."""
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
               LIBGL_ALWAYS_SOFTWARE=os.environ.get("LIBGL_ALWAYS_SOFTWARE", "1"))
    script = os.path.join(ROOT, "cmake", "run-with-xvfb.sh")
    return subprocess.call(["sh", script, sys.executable, os.path.abspath(__file__)] + sys.argv[1:], env=env)


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


class Log:
    """The app's log, read as it grows: the scenes built on new contexts and
    the error lines."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.builds = []  # (seconds since start, scene, contexts, 2D textures)
        self.heap = []  # (scene, kB in use, kB free in the heap), one for each build
        self.errors = []
        self.start = time.time()

    def read(self):
        with open(self.path, errors="replace") as log:
            log.seek(self.offset)
            text = log.read()
            self.offset = log.tell()
        lines = (self.partial + text).split("\n")
        self.partial = lines.pop()
        for line in lines:
            match = GPU_LINE.match(line)
            heap = HEAP_LINE.match(line)
            if match:
                self.builds.append((time.time() - self.start, match.group(1), int(match.group(2)),
                                    int(match.group(3))))
            elif heap:
                self.heap.append((heap.group(1), int(heap.group(2)), int(heap.group(3))))
            elif not any(q.match(line) for q in QUIET) and line.strip():
                self.errors.append(line)
        return self

    def scene(self):
        self.read()
        return self.builds[-1][1] if self.builds else None


class Soak:
    def __init__(self, args, walk):
        self.args = args
        self.w = walk
        self.rng = random.Random(args.seed)
        self.shots = args.shots or tempfile.mkdtemp(prefix="lumeno-soak-")
        os.makedirs(self.shots, exist_ok=True)
        self.browser = self.stand_in_browser()
        self.app = None
        self.samples = []  # (seconds of driving, resident kB, contexts, 2D textures)
        self.menu_shows = []  # (seconds of driving, contexts, 2D textures, resident kB, heap kB in use, free)
        self.noted = None  # the last menu build noted
        self.lessons_opened = {}  # menu button -> scene it opened
        self.actions = {}
        self.problems = []
        self.started = None
        self.stop = threading.Event()
        self.last_look = 0
        self.built = []  # where the soak dropped blocks on the board it shows

    # ---- set-up ----

    def stand_in_browser(self):
        """A folder with an xdg-open that only counts what it was asked to open."""
        folder = tempfile.mkdtemp(prefix="lumeno-soak-browser-")
        opener = os.path.join(folder, "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\necho "$@" >> "$(dirname "$0")/opened"\n')
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IEXEC)
        return folder

    def links_opened(self):
        try:
            with open(os.path.join(self.browser, "opened")) as f:
                return len(f.read().splitlines())
        except OSError:
            return 0

    def start_app(self):
        env = {"LUMENO_TRACE": "sounds,board,gpu,memory", "PATH": self.browser + os.pathsep + os.environ.get("PATH", "")}
        self.app = self.w.App(self.args.app, self.shots, extra_env=env)
        self.log = Log(self.app.log_path)
        self.w.run("xdotool", "windowmove", "--sync", self.app.window, "0", "0")
        if (self.app.width, self.app.height) != self.args.start_size:
            self.app.resize(*self.args.start_size)

    # ---- watching ----

    def sampler(self):
        while not self.stop.wait(self.args.sample):
            rss = resident_kb(self.app.process.pid)
            if rss is None:
                return
            build = self.log.read().builds[-1] if self.log.builds else (0, "", -1, -1)
            self.samples.append((round(time.time() - self.started, 1), rss, build[2], build[3]))

    def alive(self):
        if self.app.process.poll() is None:
            return True
        self.problem(f"the app ended on its own with status {self.app.process.returncode}")
        return False

    def problem(self, text):
        self.problems.append(text)
        print("problem:", text, flush=True)

    def snapshot(self, name):
        """A screenshot of the window, when there still is one."""
        try:
            self.app.shot(name)
        except subprocess.CalledProcessError:
            pass

    def wait_for_build(self, after, seconds=6, want=None):
        """The first scene built after build number `after` (of the scene
        `want` when given), or None."""
        end = time.time() + seconds
        while time.time() < end:
            builds = self.log.read().builds
            for build in builds[after:]:
                if want is None or build[1] == want:
                    return build
            time.sleep(0.1)
        return None

    # ---- input ----

    def count(self, action, *where):
        self.actions[action] = self.actions.get(action, 0) + 1
        if self.args.verbose:
            print(f"{time.time() - self.started:7.1f} s  {action}", *where, flush=True)

    def safe(self, point, on_menu=False):
        """Keeps a point inside the window and, on the menu, off its quit
        button (a lesson's help button lies where the menu has it)."""
        W, H = self.app.width, self.app.height
        x = min(max(point[0], 1), W - 2)
        y = min(max(point[1], 1), H - 2)
        x0, y0, x1, y1 = self.w.menu_button_box(W, H, 10)
        if on_menu and x0 - 4 <= x <= x1 + 4 and y0 - 4 <= y <= y1 + 4:
            x = x0 - 10
        return (x, y)

    def random_point(self, on_menu=False):
        fit = self.w.Fit(self.app.width, self.app.height)
        return self.safe((fit.x + self.rng.random() * fit.width, fit.y + self.rng.random() * fit.height), on_menu)

    def layout(self, x, y):
        return self.safe(self.w.layout_point(self.app.width, self.app.height, x, y))

    def control_point(self):
        x, y = self.rng.choice(CONTROL_SPOTS)
        return self.layout(x + 10 + self.rng.random() * 8, y + 10 + self.rng.random() * 8)

    def block_point(self, scene):
        """A block the lesson shows where the tool knows its place (on the
        building lessons' boards: the palette, and where it dropped copies)
        and a point on its face; else no block and a point anywhere in the
        view."""
        if scene in BUILDING and self.rng.random() < 0.85:
            if self.built and self.rng.random() < 0.5:
                position = self.rng.choice(self.built)
            else:
                content = self.w.lesson_content()
                position = self.w.palette_position(self.rng.choice(content["letters"] + content["vowels"]))
            return position, self.safe(self.w.block_face_centre(self.app.width, self.app.height, position,
                                                                self.w.BUILDING_BLOCK_SIZE))
        return None, self.random_point()

    def look(self):
        if self.args.look and time.time() - self.last_look >= self.args.look:
            self.last_look = time.time()
            self.snapshot(f"look-{time.time() - self.started:06.1f}")

    def lesson_action(self, scene):
        self.look()
        r = self.rng.random()
        app = self.app
        if r < 0.25:
            point = self.control_point()
            self.count("click on a control", point)
            app.click(point, settle=0.15, hover=0.05)
        elif r < 0.40:
            block, point = self.block_point(scene)
            self.count("click on a block", block, point)
            app.click(point, settle=0.15, hover=0.05)
        elif r < 0.62:
            grabbed, start = self.block_point(scene)
            if grabbed and self.rng.random() < 0.7:
                (x0, x1), (y0, y1) = self.w.BOARD_LIMITS
                if self.built and self.rng.random() < 0.6:
                    # Beside or under a block built before, where it snaps and reads.
                    bx, by, _ = self.rng.choice(self.built)
                    s = self.w.BUILDING_BLOCK_SIZE
                    drop = self.rng.choice([(bx - 1.38 * s, by), (bx + 1.38 * s, by), (bx, by - 1.65 * s)])
                else:
                    drop = (x0 + self.rng.random() * (x1 - x0), y0 + self.rng.random() * (y1 - y0) * 0.6)
                end = self.w.drop_pointer(app.width, app.height, grabbed, drop, start,
                                          size=self.w.BUILDING_BLOCK_SIZE)
                self.built.append((drop[0], drop[1], self.w.BOARD_Z))
            else:
                drop = None
                end = self.random_point()
            self.count("drag", grabbed, start, "to", drop, end)
            app.drag(start, self.safe(end), steps=self.rng.randint(2, 10), hold=0.05)
        elif r < 0.72:
            self.count("double click")
            point = self.layout(100, 390) if self.rng.random() < 0.3 else self.random_point()
            app.double_click(point)
        elif r < 0.80:
            self.count("press and hold")
            app.press(self.random_point())
            time.sleep(self.rng.random() * 0.6)
            app.release(self.random_point() if self.rng.random() < 0.5 else None)
        elif r < 0.90:
            self.count("key")
            self.w.run("xdotool", "windowfocus", "--sync", app.window)
            self.w.run("xdotool", "key", self.rng.choice(KEYS))
            time.sleep(0.05)
        elif r < 0.97:
            self.resize()
        else:
            self.count("maker link")
            app.click(self.layout(MAKER_LINK[0] + 12, MAKER_LINK[1] + 12), settle=0.2, hover=0.05)

    def resize(self):
        self.count("resize")
        r = self.rng.random()
        if r < 0.1:
            size = (self.rng.randint(8, 40), self.rng.randint(8, 40))
        elif r < 0.3:
            size = (800, 480)
        else:
            size = (self.rng.randint(320, SCREEN[0]), self.rng.randint(200, SCREEN[1]))
        self.app.resize(*size)
        if size[0] < 100 or size[1] < 100:
            time.sleep(0.3)
            self.app.resize(self.rng.randint(480, SCREEN[0]), self.rng.randint(300, SCREEN[1]))

    # ---- the scenes ----

    def lesson_order(self):
        order = list(range(1, 10))
        self.rng.shuffle(order)
        return order

    def at_menu(self, build):
        """Notes a menu show (once for each build of the menu): its GPU
        resources and, at the start size, the resident memory."""
        if build is self.noted:
            time.sleep(0.4)
            return
        self.noted = build
        t = round(time.time() - self.started, 1)
        if (self.app.width, self.app.height) != self.args.start_size:
            self.app.resize(*self.args.start_size)
        time.sleep(1)  # the menu draws at its size; presses right after a scene change are dropped
        heap = self.log.read().heap[-1] if self.log.heap and self.log.heap[-1][0] == MENU else (MENU, None, None)
        self.menu_shows.append((t, build[2], build[3], resident_kb(self.app.process.pid), heap[1], heap[2]))
        first = self.menu_shows[0][1]
        if build[2] != first:
            self.problem(f"at {t} s the menu shows with {build[2]} GPU resources in contexts, not {first}")
            self.snapshot(f"menu-{len(self.menu_shows)}-resources")

    def open_lesson(self, lesson):
        """From the menu: opens the lesson; returns the scene it shows, or None."""
        before = len(self.log.read().builds)
        point = self.w.menu_button_centre(self.app.width, self.app.height, lesson)
        if self.rng.random() < 0.2:
            self.count("double click on a lesson button")
            self.app.double_click(point)
        else:
            self.count("click on a lesson button")
            self.app.click(point, settle=0.1)
        build = self.wait_for_build(before)
        if not build or build[1] in (MENU, SPLASH):
            self.problem(f"the lesson {lesson} button did not open a lesson")
            self.snapshot(f"lesson{lesson}-not-opened")
            return None
        self.lessons_opened.setdefault(lesson, build[1])
        time.sleep(0.4)  # presses right after a scene change are dropped
        return build[1]

    def go_home(self, scene):
        """From a lesson, to the menu, whatever is open; returns the menu's build."""
        home = self.w.control_centre(self.app.width, self.app.height, *HOME)
        for attempt in range(6):
            before = len(self.log.read().builds)
            if attempt % 2 == 1:
                # The full-screen view hides home: its button is at the top right.
                self.count("small screen")
                spot = SMALL_SCREEN.get(scene)
                spots = [spot] if spot else [(x, y) for x in range(716, 772, 8) for y in (17, 29)]
                for x, y in spots:
                    self.app.click(self.layout(x + 12, y + 12), settle=0.1, hover=0.05)
                home = self.w.control_centre(self.app.width, self.app.height, *HOME)
            self.count("home")
            self.app.click(home, settle=0.1)
            build = self.wait_for_build(before, 3)
            if build:
                return build
        return None

    def drive(self):
        end = self.started + self.args.duration
        dwell = min(max(self.args.duration / 27, 2.5), 30)
        order = []
        menu = self.log.read().builds[-1]
        while time.time() < end and self.alive():
            if menu is None or menu[1] != MENU:
                self.problem("the app is not at the menu when it should be")
                return
            self.at_menu(menu)
            # A few moves and presses on the menu's free area first.
            for _ in range(self.rng.randint(0, 2)):
                self.count("move over the menu")
                self.app.move(self.random_point(on_menu=True))
                time.sleep(0.1)
            if not order:
                order = self.lesson_order()
            scene = self.open_lesson(order.pop(0))
            self.built = []
            if scene is None:
                menu = self.log.read().builds[-1]
                continue
            leave = min(time.time() + self.rng.uniform(0.5, 1.5) * dwell, end)
            while time.time() < leave and self.alive():
                before = len(self.log.read().builds)
                self.lesson_action(scene)
                build = self.wait_for_build(before, 0.3)
                if build:
                    self.built = []
                    if build[1] == MENU:
                        break
                    scene = build[1]  # the next lesson, or the same again
            else:
                if not self.alive():
                    return
                menu = self.go_home(scene)
                if menu is None:
                    self.problem(f"the way home from {scene} was not found")
                    self.snapshot("no-way-home")
                    return
                continue
            menu = self.log.builds[-1]

    def finish(self):
        """To the menu and out through its quit button; the app's status."""
        if self.app.process.poll() is not None:
            return self.app.process.returncode
        scene = self.log.scene()
        if scene != MENU:
            self.go_home(scene)
        self.app.resize(*self.args.start_size)
        self.app.click(self.w.menu_button_centre(self.app.width, self.app.height, 10))
        try:
            return self.app.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.problem("the quit button did not end the app")
            return None

    def run(self):
        self.start_app()
        try:
            self.app.wait_for_menu()
            if not self.wait_for_build(0, 10, MENU):
                self.problem("the menu wrote no gpu trace line")
                return
            self.started = time.time()
            threading.Thread(target=self.sampler, daemon=True).start()
            self.drive()
            self.stop.set()
            status = self.finish()
            if status not in (0, None):
                self.problem(f"the app ended with status {status} at the quit button")
        except SystemExit:
            # The walk module gave up on a wait (it printed why).
            self.alive()
            self.problem("the soak could not go on")
            self.snapshot("stopped")
        except subprocess.CalledProcessError as error:
            # xdotool or import failed: mostly because the window is gone.
            if self.alive():
                self.problem(f"{' '.join(error.cmd)} failed: {error.stderr}")
        finally:
            self.stop.set()
            self.log.read()
            self.app.quit()

    # ---- the figures ----

    def report(self):
        driven = round(time.time() - self.started, 1) if self.started else 0
        figures = {"seed": self.args.seed, "seconds driven": driven, "actions": self.actions,
                   "links opened": self.links_opened(), "lessons opened": self.lessons_opened,
                   "menu shows": self.menu_shows, "error lines": self.log.errors[:50],
                   "samples": self.samples}
        missing = [n for n in range(1, 10) if n not in self.lessons_opened]
        if missing and self.started:
            self.problem(f"lesson buttons never opened their lesson: {missing}")
        if self.log.errors:
            self.problem(f"{len(self.log.errors)} error lines in the log, the first: {self.log.errors[0]}")
        settled = [(s[0], s[3]) for s in self.menu_shows if s[0] >= self.args.settle and s[3]]
        if settled:
            reference = settled[0][1]
            low = min(s[1] for s in settled)
            high = max(s[1] for s in settled)
            figures["memory at the menu"] = {
                "reference kB": reference, "at seconds": settled[0][0], "lowest kB": low, "highest kB": high,
                "last kB": settled[-1][1], "shows": len(settled),
                "largest change %": round(100 * max(high - reference, reference - low) / reference, 1)}
            if driven >= 2 * self.args.settle and max(high - reference, reference - low) > self.args.limit / 100 * reference:
                self.problem(f"resident memory at the menu left {self.args.limit:g} % of {reference} kB: "
                             f"{low} to {high} kB")
            heaps = [s for s in self.menu_shows if s[0] >= self.args.settle and s[4] is not None]
            if heaps:
                figures["heap at the menu"] = {
                    "reference kB in use": heaps[0][4], "lowest kB in use": min(s[4] for s in heaps),
                    "highest kB in use": max(s[4] for s in heaps), "last kB in use": heaps[-1][4],
                    "last kB free in the heap": heaps[-1][5]}
        if self.samples:
            figures["memory samples"] = {"first kB": self.samples[0][1],
                                         "lowest kB": min(s[1] for s in self.samples),
                                         "highest kB": max(s[1] for s in self.samples),
                                         "count": len(self.samples)}
        figures["problems"] = self.problems
        return figures

    def summary(self, figures):
        print(f"soak: seed {figures['seed']}, {figures['seconds driven']} s driven, "
              f"{sum(self.actions.values())} actions: " +
              ", ".join(f"{v} {k}" for k, v in sorted(self.actions.items())))
        print(f"soak: lessons opened from the menu: "
              + ", ".join(f"{k}: {v}" for k, v in sorted(self.lessons_opened.items())))
        shows = self.menu_shows
        if shows:
            print(f"soak: menu shown {len(shows)} times; GPU resources in contexts at each: "
                  f"{sorted(set(s[1] for s in shows))}; 2D textures from {shows[0][2]} to {shows[-1][2]} "
                  f"(highest {max(s[2] for s in shows)})")
        if "memory samples" in figures:
            m = figures["memory samples"]
            print(f"soak: resident memory in {m['count']} samples every {self.args.sample:g} s: {m['first kB']} kB "
                  f"at the first, {m['lowest kB']} to {m['highest kB']} kB (with the window's size and the scene)")
        if "memory at the menu" in figures:
            m = figures["memory at the menu"]
            print(f"soak: resident memory at the menu ({self.args.start_size[0]} x {self.args.start_size[1]}): "
                  f"{m['reference kB']} kB at {m['at seconds']} s, "
                  f"then {m['lowest kB']} to {m['highest kB']} kB over {m['shows']} shows "
                  f"(largest change {m['largest change %']} %), {m['last kB']} kB at the last")
        if "heap at the menu" in figures:
            m = figures["heap at the menu"]
            print(f"soak: heap in use at the menu: {m['reference kB in use']} kB at first, "
                  f"{m['lowest kB in use']} to {m['highest kB in use']} kB, {m['last kB in use']} kB at the last "
                  f"(and {m['last kB free in the heap']} kB free in the heap)")
        print(f"soak: {len(self.log.errors)} error lines in the log; {figures['links opened']} links opened")
        print("soak: " + ("every goal holds" if not self.problems else f"{len(self.problems)} problems"))
        print(f"soak: the app's log and screenshots are in {self.shots}")


def packs_in(data):
    """Every well-formed picture pack in `data` (the app's own bytes): a list
    of {name: bytes}."""
    packs = []
    start = data.find(PACK_MAGIC)
    while start >= 0:
        entries = {}
        try:
            count = struct.unpack_from("<I", data, start + 8)[0]
            at = start + 12
            for _ in range(count):
                length = struct.unpack_from("<H", data, at)[0]
                name = data[at + 2:at + 2 + length].decode()
                offset, size = struct.unpack_from("<II", data, at + 2 + length)
                at += 2 + length + 8
                if not 0 < length <= 1024 or start + offset + size > len(data):
                    raise ValueError(name)
                entries[name] = data[start + offset:start + offset + size]
            if entries:
                packs.append(entries)
        except (struct.error, UnicodeDecodeError, ValueError):
            pass
        start = data.find(PACK_MAGIC, start + 1)
    return packs


def pictures_folder(args):
    """Where the app's UI pictures are as files: --pictures, the build tree
    beside a built app, or a temporary folder of those built into the app."""
    if args.pictures:
        return args.pictures
    app = os.path.realpath(args.app)
    built = os.path.join(os.path.dirname(os.path.dirname(app)), "assets", "pictures", "ui")
    if os.path.isdir(built):
        return built
    with open(app, "rb") as f:
        packs = [p for p in packs_in(f.read()) if "Lesson3" in p and "Exit" in p]
    if not packs:
        sys.exit(f"soak: {app} holds no UI pictures that the soak can read; name their folder with --pictures")
    folder = tempfile.mkdtemp(prefix="lumeno-soak-pictures-")
    for name, data in packs[0].items():
        if "/" not in name and name not in (".", ".."):
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(data)
    return folder


def main():
    args = parse_args()
    if not os.environ.get("DISPLAY"):
        return under_own_display()
    made = None
    if "LUMENO_UI_PICTURES" not in os.environ or args.pictures:
        os.environ["LUMENO_UI_PICTURES"] = pictures_folder(args)
        if os.path.basename(os.environ["LUMENO_UI_PICTURES"]).startswith("lumeno-soak-pictures-"):
            made = os.environ["LUMENO_UI_PICTURES"]
    import lumeno_walk
    soak = Soak(args, lumeno_walk)
    print(f"soak: driving {args.app} for {args.duration:g} s with seed {args.seed}", flush=True)
    try:
        soak.run()
    finally:
        figures = soak.report()
        shutil.rmtree(soak.browser, ignore_errors=True)
        if made:
            shutil.rmtree(made, ignore_errors=True)
    if args.report:
        with open(args.report, "w") as f:
            json.dump(figures, f, indent=1)
    soak.summary(figures)
    return 0 if not soak.problems else 1


if __name__ == "__main__":
    sys.exit(main())
