"""What the end-to-end walks share: starting the built app as a learner
would, looking at its window, moving the real pointer, and the geometry that
tells where the app draws what.

The app runs in its own X server (the test command starts one) with a
private data folder (XDG_DATA_HOME), the silent audio driver and
LUMENO_TRACE=sounds,board, so that its log names every recording it starts
and, at every build of a board lesson's board, the objects in list order.

Geometry mirrors the app's own rules, so that click points come from what is
drawn rather than from trial:
- the 3D view and the 2D layer are fitted into a 5:3 box in the window, 98 %
  of its width, and the layer is stretched to 0.997 x 0.97 of the view;
- a lesson's layer holds an 800 by 480 layout (the controls' positions are
  given in it);
- the menu's layer holds the menu picture at (0, 0), scale 0.45;
- the lessons' camera stands at (0, 0, 4), looks at (0, 2, 0), sees 20 degrees
  vertically at an aspect of 5:3.
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# ---------------------------------------------------------------- running


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=kw.pop("text", True), **kw)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for_quietly(probe, seconds, interval=0.3):
    """The first true result of probe() within `seconds`, or None."""
    end = time.time() + seconds
    while time.time() < end:
        result = probe()
        if result:
            return result
        time.sleep(interval)
    return None


def wait_for(what, probe, seconds, interval=0.3):
    result = wait_for_quietly(probe, seconds, interval)
    if not result:
        fail(what)
    return result


class App:
    """The built app, started in its install folder, with its log kept."""

    # The log line of a recording that starts (after the app's own "lumeno: ").
    TRACE_MARK = "sound: "
    # The log line of a board as built: "board: <scene>: <names in list order>".
    BOARD_MARK = "board: "

    def __init__(self, app_path, shots, data_home=None, extra_env=None, wrapper=()):
        """`wrapper` is a command that runs the app (its arguments follow)."""
        self.app_path = app_path = os.path.abspath(app_path)
        self.shots = shots
        self.install = os.path.dirname(app_path)
        # A data folder of the walk's own: the app's usage counter and choices
        # never land in the user's. One the walk made itself goes at quit().
        self.own_data_home = data_home is None
        self.data_home = data_home or tempfile.mkdtemp(prefix="lumeno-data-")
        self.log_path = os.path.join(shots, "app.log")
        env = dict(os.environ)
        env.update({
            "SDL_AUDIODRIVER": os.environ.get("SDL_AUDIODRIVER", "dummy"),
            "XDG_DATA_HOME": self.data_home,
            "LUMENO_TRACE": "sounds,board",
        })
        env.update(extra_env or {})
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([*wrapper, app_path], env=env, cwd=self.install, stdout=self.log,
                                        stderr=self.log)
        self.menu_seen = False
        self.window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lumeno$").stdout.split()[0]
        self.width, self.height = self.window_size()

    def window_size(self):
        geometry = run("xdotool", "getwindowgeometry", self.window).stdout
        for line in geometry.splitlines():
            if "Geometry:" in line:
                w, h = line.split("Geometry:")[1].strip().split("x")
                return int(w), int(h)
        fail("the window has no geometry: " + geometry)

    def resize(self, width, height):
        # To the screen's top left first, so that a bigger window stays whole
        # on the screen (a screenshot shows only what is on it).
        run("xdotool", "windowmove", "--sync", self.window, "0", "0")
        run("xdotool", "windowsize", "--sync", self.window, str(width), str(height))
        wait_for(f"the window did not take {width}x{height}", lambda: self.window_size() == (width, height), 5)
        self.width, self.height = width, height
        time.sleep(0.5)

    def shot(self, name):
        return Shot(self.window, os.path.join(self.shots, name + ".png"))

    # The X screen the walks run on (cmake/run-with-xvfb.sh).
    SCREEN = (1280, 800)

    def force_redraw(self):
        """Makes the app draw its whole window again, as a window that was
        hidden and shown again does (unmapped and mapped), and waits 0.5 s."""
        run("xdotool", "windowunmap", "--sync", self.window)
        run("xdotool", "windowmap", "--sync", self.window)
        time.sleep(0.5)

    def park_pointer(self):
        """The pointer to the screen's bottom right corner, off the window
        (which the walks keep at the top left), so nothing shows a roll-over."""
        run("xdotool", "mousemove", str(self.SCREEN[0] - 1), str(self.SCREEN[1] - 1))

    def check_resizes(self, name):
        """Resizes the window three times, as a learner dragging its border
        would: larger, back, then to another shape than 5:3. 0.5 s after each
        resize, the window must look exactly as it does once the app has
        been made to draw it whole again: a picture of the old size, cut off
        or shifted, shows as a difference. The window stays at the last size
        (returned)."""
        w0, h0 = self.width, self.height
        larger = (min(round(w0 * 1.25), self.SCREEN[0]), min(round(h0 * 1.25), self.SCREEN[1]))
        other = (min(w0 + 200, self.SCREEN[0]), h0 - 100)
        self.park_pointer()
        for size in (larger, (w0, h0), other):
            tag = f"{name}-{size[0]}x{size[1]}"
            self.resize(*size)
            resized = self.shot(tag + "-resized")
            self.force_redraw()
            redrawn = self.shot(tag + "-redrawn")
            differing = resized.differing_pixels(redrawn)
            if differing:
                fail(f"0.5 s after the resize to {size[0]}x{size[1]} the window did not show what it shows when "
                     f"drawn again: {differing} pixels differ ({resized.path}, {redrawn.path})")
        return other

    # The trace of the recordings started so far, in order.
    def sounds(self):
        self.log.flush()
        with open(self.log_path) as log:
            return [line.split(self.TRACE_MARK, 1)[1].strip() for line in log if self.TRACE_MARK in line]

    def boards(self, scene):
        """Every board `scene` (e.g. "Scene3D2") has built so far, oldest
        first: each the list of its objects' names in list order."""
        mark = self.BOARD_MARK + scene + ":"
        return [line.split(mark, 1)[1].split() for line in self.log_lines() if mark in line]

    def wait_for_board(self, scene, count, seconds=10):
        """Waits until `scene` has built its `count`-th board; returns that board."""
        boards = wait_for(f"{scene} did not build board {count}",
                          lambda: len(self.boards(scene)) >= count and self.boards(scene), seconds, 0.1)
        return boards[count - 1]

    def log_lines(self):
        """The app's log so far (also after quit())."""
        if not self.log.closed:
            self.log.flush()
        with open(self.log_path) as log:
            return log.read().splitlines()

    def wait_for_sound(self, path, after=0, seconds=10):
        """Waits until `path` has started since trace entry `after`; returns its index."""
        return self.wait_for_sound_where(lambda p: p == path, path, after, seconds)

    def wait_for_sound_where(self, test, what, after=0, seconds=10):
        """Waits until a recording for which test(path) holds has started since
        trace entry `after`; returns the index of the first."""
        def started():
            trace = self.sounds()
            for i in range(after, len(trace)):
                if test(trace[i]):
                    return i + 1
            return None
        found = wait_for_quietly(started, seconds, 0.05)
        if not found:
            fail(f"the app did not play {what} (trace since {after}: {self.sounds()[after:]})")
        return found - 1

    def wait_for_first(self, paths, after=0, seconds=10):
        """Waits until one of `paths` has started since trace entry `after`;
        returns (its index, the path) of the first one."""
        def started():
            trace = self.sounds()
            for i in range(after, len(trace)):
                if trace[i] in paths:
                    return i + 1, trace[i]
            return None
        index, path = wait_for(f"the app played none of {paths} (trace: {self.sounds()[after:]})", started, seconds,
                               0.05)
        return index - 1, path

    def wait_for_question(self, after=0, seconds=10):
        """Waits for a find-quiz question ("sounds/find_<name>.mp3", not its
        repeat) since trace entry `after`; returns (its index, the name in
        lower case)."""
        def asked():
            trace = self.sounds()
            for i in range(after, len(trace)):
                t = trace[i]
                if t.startswith("sounds/find_") and t.endswith(".mp3") and not t.endswith("_please.mp3"):
                    return i + 1, t[len("sounds/find_"):-len(".mp3")]
            return None
        index, name = wait_for(f"no question was asked (trace: {self.sounds()[after:]})", asked, seconds, 0.05)
        return index - 1, name

    def quit(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()
        if self.own_data_home:
            shutil.rmtree(self.data_home, ignore_errors=True)

    # ---- the pointer: real moves, presses and releases through xdotool ----

    def move(self, point):
        run("xdotool", "mousemove", "--window", self.window, str(round(point[0])), str(round(point[1])))

    def press(self, point):
        self.move(point)
        time.sleep(0.1)
        run("xdotool", "mousedown", "1")

    def release(self, point=None):
        if point:
            self.move(point)
            time.sleep(0.05)
        run("xdotool", "mouseup", "1")

    def click(self, point, settle=0.25, hover=0.15):
        """Moves to `point`, waits `hover` (a button shows its roll-over),
        clicks, and waits `settle`."""
        self.move(point)
        time.sleep(hover)
        run("xdotool", "click", "1")
        time.sleep(settle)

    def double_click(self, point):
        self.move(point)
        time.sleep(0.15)
        run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.3)

    def drag(self, start, end, steps=12, hold=0.1):
        """Presses at `start`, moves to `end` in steps and releases there."""
        self.press(start)
        time.sleep(hold)
        for i in range(1, steps + 1):
            t = i / steps
            self.move((start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            time.sleep(0.03)
        time.sleep(0.1)
        self.release()
        time.sleep(0.3)

    # ---- the scenes ----

    def wait_for_menu(self, seconds=120):
        """Waits until the menu shows (its lesson 3 button). Before the menu
        has first shown, the walk presses on the splash now and then: once the
        word pictures have loaded, a press ends the splash's music fade at
        once. The press goes to the middle of the window, where the menu has
        no button; once the menu has been seen nothing is pressed, so a walk
        waiting to come back to the menu presses nothing in a lesson."""
        box = menu_button_box(self.width, self.height, 3)
        middle = (self.width / 2, self.height / 2)

        def shown():
            if self.shot("menu").has_colour(LESSON3_VIOLET, box, 150):
                self.menu_seen = True
                return True
            if not self.menu_seen:
                self.click(middle, settle=0.1)
            return False

        wait_for("the main menu did not come up", shown, seconds, 0.5)
        time.sleep(0.5)

    def quit_with_menu_button(self):
        """Clicks the menu's quit button and waits for the app to end cleanly
        (this build is not "IOS")."""
        self.click(menu_button_centre(self.width, self.height, 10))
        try:
            status = self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            fail("the quit button did not end the app")
        if status != 0:
            fail(f"the app ended with status {status} after the quit button")

    def open_lesson(self, lesson):
        self.click(menu_button_centre(self.width, self.height, lesson))
        # Presses right after a scene change may be dropped; the lesson's
        # board needs its GPU context and a frame or two.
        time.sleep(1.2)

    def lesson3_and_home(self, shot="lesson3"):
        """From the menu: opens lesson 3, sees its violet title badge at the
        top right and its home button, and goes home to the menu again."""
        self.open_lesson(3)
        home = control_centre(self.width, self.height, (450, 18), "home", 0.26)
        badge_box = layout_point(self.width, self.height, 645, 15) + layout_point(self.width, self.height, 745, 91)
        home_box = (home[0] - 20, home[1] - 20, home[0] + 20, home[1] + 20)
        wait_for("a click on the lesson 3 button did not open lesson 3",
                 lambda: (lambda s: s.has_colour(LESSON3_VIOLET, badge_box, 100)
                          and s.has_colour(HOME_BLUE, home_box, 30))(self.shot(shot)), 15)
        self.click(home)
        self.wait_for_menu(15)


# ---------------------------------------------------------------- content


_CONTENT = None


def lesson_content():
    """The lesson content file the app is built from (names, word lists,
    psalm tables), as the app reads it."""
    global _CONTENT
    if _CONTENT is None:
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "..", "..", "assets", "content", "lessons.json"), encoding="utf-8") as f:
            _CONTENT = json.load(f)
    return _CONTENT


def shown_gloss(gloss):
    """A gloss as the app writes it for the learner: its own words where the
    content gives them ("made_great" is "did great things"), else with spaces
    for underscores."""
    return lesson_content().get("glossText", {}).get(gloss, gloss.replace("_", " "))


def merged_glosses(content):
    """The glosses of the merged word list (2-letter, 3-letter, longer words)."""
    return [entry.split(".", 1)[0] for key in ("sound2Letter", "sound3Letter", "sound45Letter")
            for entry in content[key]]


# ---------------------------------------------------------------- pictures

LESSON3_VIOLET = (106, 90, 205)
# The home button's blue, matched within a tolerance because of smoothing.
HOME_BLUE = (61, 139, 217)

_PICTURES = None


def picture_size(name):
    """The pixel size of a built-in UI picture, read from the build's PNG."""
    global _PICTURES
    if _PICTURES is None:
        _PICTURES = _pictures_folder()
    with open(os.path.join(_PICTURES, name + ".png"), "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def progress_shown(shot, width, height):
    """The share of a lesson's progress bar that its red fill covers in the
    shot, 0 to 1 (the fill: 396 layout pixels wide from (212, 457))."""
    x0, y = layout_point(width, height, 212, 465)
    x1, _ = layout_point(width, height, 212 + 396, 465)
    columns = range(int(x0) + 1, int(x1) - 1)
    red = sum(1 for x in columns if _is_red(shot.pixel(x, y)))
    return red / len(columns)


def _is_red(p):
    return p[0] > 200 and p[1] < 60 and p[2] < 60




def _pictures_folder():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.environ.get("LUMENO_UI_PICTURES", os.path.join(here, "..", "..", "build", "assets", "pictures", "ui"))


def picture_pixels(name, width, height):
    """The built-in UI picture `name` stretched to width x height: rows of RGBA."""
    path = os.path.join(_pictures_folder(), name + ".png")
    raw = run("convert", path, "-resize", f"{width}x{height}!", "rgba:-", text=False).stdout
    return [[tuple(raw[(y * width + x) * 4:(y * width + x) * 4 + 4]) for x in range(width)] for y in range(height)]


class Shot:
    """A screenshot of the app's window as rows of RGB pixels."""

    def __init__(self, window, path):
        run("import", "-window", window, path)
        ppm = run("convert", path, "ppm:-", text=False).stdout
        parts = ppm.split(maxsplit=4)
        self.width, self.height = int(parts[1]), int(parts[2])
        self.data = parts[4]
        self.path = path

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def matching(self, colour, box=None, tolerance=14, step=2):
        x0, y0, x1, y1 = [int(v) for v in (box or (0, 0, self.width, self.height))]
        x0, y0 = max(x0, 0), max(y0, 0)
        x1, y1 = min(x1, self.width), min(y1, self.height)
        found = []
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                p = self.pixel(x, y)
                if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                    found.append((x, y))
        return found

    def has_colour(self, colour, box, count):
        return len(self.matching(colour, box)) >= count

    def share(self, test, box=None, step=4):
        x0, y0, x1, y1 = [int(v) for v in (box or (0, 0, self.width, self.height))]
        total = hit = 0
        for y in range(max(y0, 0), min(y1, self.height), step):
            for x in range(max(x0, 0), min(x1, self.width), step):
                total += 1
                hit += bool(test(self.pixel(x, y)))
        return hit / total if total else 0

    def text_in(self, box):
        """The text drawn in the window box (x0, y0, x1, y1), read by OCR:
        light text on the dark view, so the crop is inverted and enlarged."""
        x0, y0, x1, y1 = [int(round(v)) for v in box]
        out = subprocess.run(["convert", self.path, "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}", "+repage",
                              "-colorspace", "gray", "-negate", "-resize", "200%", "png:-"],
                             check=True, capture_output=True).stdout
        read = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "6"], input=out, check=True,
                              capture_output=True).stdout.decode("utf-8", "replace")
        return [line.strip() for line in read.splitlines() if line.strip()]

    def picture_difference(self, name, box):
        """How far the window box (x0, y0, x1, y1) is from the built picture
        `name` stretched over it: the mean difference per colour channel,
        0 to 255, over the picture's opaque pixels."""
        x0, y0, x1, y1 = [int(round(v)) for v in box]
        picture = picture_pixels(name, x1 - x0, y1 - y0)
        total = count = 0
        for y in range(0, y1 - y0, 2):
            for x in range(0, x1 - x0, 2):
                r, g, b, a = picture[y][x]
                if a < 250 or not (0 <= x0 + x < self.width and 0 <= y0 + y < self.height):
                    continue
                p = self.pixel(x0 + x, y0 + y)
                total += abs(p[0] - r) + abs(p[1] - g) + abs(p[2] - b)
                count += 3
        return total / count if count else 255

    def shows_picture(self, name, box, tolerance=25, others=()):
        """Whether the box shows the picture `name`: within `tolerance`, and
        nearer to it than to any of the pictures `others` (look-alikes)."""
        difference = self.picture_difference(name, box)
        return difference < tolerance and all(difference < self.picture_difference(o, box) for o in others)

    def differing_pixels(self, other):
        """How many pixels differ at all from those of `other` (all of them
        when the sizes differ)."""
        if (self.width, self.height) != (other.width, other.height):
            return max(self.width * self.height, other.width * other.height)
        a, b = self.data, other.data
        if a == b:
            return 0
        return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])

    def differs_from(self, other, box=None, step=2):
        x0, y0, x1, y1 = [int(v) for v in (box or (0, 0, self.width, self.height))]
        changed = total = 0
        for y in range(max(y0, 0), min(y1, self.height), step):
            for x in range(max(x0, 0), min(x1, self.width), step):
                total += 1
                a, b = self.pixel(x, y), other.pixel(x, y)
                changed += sum(abs(a[k] - b[k]) for k in range(3)) > 30
        return changed / total if total else 0


# ---------------------------------------------------------------- geometry


class Fit:
    """Where the app puts its 3D view and 2D layer in a W x H window."""

    def __init__(self, width, height):
        if width * 0.6 > height:
            w, h = int(height * 1.666666), height
            self.x, self.y = (width - w) / 2, 0
        else:
            w, h = width, int(width * 0.6)
            self.x, self.y = 0, (height - h) / 2
        self.width = int(w * 0.98)
        self.height = h
        self.layer_width = self.width * 0.997
        self.layer_height = self.height * 0.97


def layout_point(width, height, x, y):
    """A point of a lesson's 800 x 480 layout in window pixels."""
    fit = Fit(width, height)
    return (fit.x + x * fit.layer_width / 800, fit.y + y * fit.layer_height / 480)


def control_box(width, height, position, picture, scale=None, size=None):
    """The window box (x0, y0, x1, y1) of a lesson control at `position`
    (layout pixels) showing `picture` at `scale`, or stretched to `size`
    (layout pixels)."""
    if size is None:
        w, h = picture_size(picture)
        size = (w * scale, h * scale)
    x0, y0 = layout_point(width, height, position[0], position[1])
    x1, y1 = layout_point(width, height, position[0] + size[0], position[1] + size[1])
    return (x0, y0, x1, y1)


# The end-of-lesson panel's two buttons (picture, layout position). They are
# placed at scale 0.4 and drawn at the kit's rest scale 0.39 once the
# pointer's feedback has reset them.
END_PANEL_BUTTONS = (("ReviewLesson", (435, 280)), ("nextLesson", (205, 280)))
END_PANEL_BUTTON_SCALES = (0.4, 0.39)


def control_centre(width, height, position, picture, scale):
    """The centre of a lesson control at `position` (layout pixels) showing
    `picture` at `scale`."""
    w, h = picture_size(picture)
    return layout_point(width, height, position[0] + w * scale / 2, position[1] + h * scale / 2)


# The menu: the picture's container at (0, 0), scale 0.45, its buttons in
# the picture's own pixels; the layer stretches the picture's bounds.
MENU_BUTTONS = [(1370, 170), (1100, 5), (750, 10), (420, 60), (30, 230), (20, 590), (60, 890), (400, 1080),
                (820, 1250), (1370, 1300)]


def _menu_point(width, height, px, py):
    fit = Fit(width, height)
    mw, mh = picture_size("mainmenu")
    sx = fit.layer_width / (mw * 0.45)
    sy = fit.layer_height / (mh * 0.45)
    return (fit.x + (px * 0.45) * sx, fit.y + (py * 0.45) * sy)


# The reading's badge and, beside it, the switch to the other reading.
MENU_BADGE = (670, 890)
MENU_READING_SWITCH = (990, 890)


def menu_control_box(width, height, position, picture):
    """The window box (x0, y0, x1, y1) of a menu control at `position` (the
    menu picture's pixels) showing `picture`."""
    w, h = picture_size(picture)
    x0, y0 = _menu_point(width, height, position[0], position[1])
    x1, y1 = _menu_point(width, height, position[0] + w, position[1] + h)
    return (x0, y0, x1, y1)


# The reading room's button, the menu's tenth place, after lesson 9.
MENU_READ_BUTTON = (1095, 1250)


def menu_read_box(width, height):
    """The window box (x0, y0, x1, y1) of the menu's reading room button."""
    return menu_control_box(width, height, MENU_READ_BUTTON, "Read")


def menu_button_box(width, height, lesson):
    """The window box (x0, y0, x1, y1) of the menu's button of lesson 1..9 (10: quit)."""
    return menu_control_box(width, height, MENU_BUTTONS[lesson - 1], "Exit" if lesson == 10 else "Lesson%d" % lesson)


def box_centre(box):
    x0, y0, x1, y1 = box
    return ((x0 + x1) / 2, (y0 + y1) / 2)


def menu_button_centre(width, height, lesson):
    return box_centre(menu_button_box(width, height, lesson))


# The building lessons' palette (lessons 5 to 8): block size and where each
# slot of the combined block list stands (letters 0..30, marks 32..45).
BOARD_BLOCK_SIZE = 0.7


def palette_slot(s):
    if s < 31:
        return (5.3 - 1.1 * (s % 8), 18 - 1.3 * (1 + s // 8), -22)
    return (-3.5 - 1.1 * (s % 4), 23.2 - 1.3 * (5 + (s - 32) // 4), -22)


def board_drop(app, world_from, world_to):
    """Drags the block at `world_from` (from its face centre) so that it
    lands at the board point `world_to` (x, y)."""
    start = block_face_centre(app.width, app.height, world_from, BOARD_BLOCK_SIZE)
    app.drag(start, drop_pointer(app.width, app.height, world_from, world_to, start, size=BOARD_BLOCK_SIZE))


def _sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def _unit(a):
    n = math.sqrt(_dot(a, a))
    return [v / n for v in a]


class Camera:
    """The lessons' look-at camera and its projection."""

    def __init__(self, position=(0, 0, 4), target=(0, 2, 0)):
        self.position = list(position)
        self.target = list(target)

    def moved(self, forward=0.0, left=0.0, down=0.0):
        """The camera after the full-screen view's moves."""
        view = _unit(_sub(self.target, self.position))
        right = _cross(view, [0, 1, 0])
        step = [view[i] * forward - right[i] * left - [0, 1, 0][i] * down for i in range(3)]
        return Camera([self.position[i] + step[i] for i in range(3)], [self.target[i] + step[i] for i in range(3)])

    def project(self, point):
        """Normalised device coordinates (x right, y up) of a world point."""
        view = _unit(_sub(self.target, self.position))
        right = _cross(view, [0, 1, 0])
        up = _cross(right, view)
        d = _sub(point, self.position)
        vx, vy, vz = _dot(right, d), _dot(up, d), -_dot(view, d)
        f = 1 / math.tan(math.pi / 18)
        return (f / (5 / 3) * vx / -vz, f * vy / -vz)


def world_to_window(width, height, point, camera=None):
    """Where a world point is drawn in the window."""
    fit = Fit(width, height)
    nx, ny = (camera or Camera()).project(point)
    return (fit.x + (nx + 1) / 2 * fit.width, fit.y + (1 - ny) / 2 * fit.height)


# The flat part of a block's front face in mesh coordinates: x and y ranges
# at depth z (stored with y negated; the turn about X brings it to +z).
FACE_X = (-0.498012, 0.602332)
FACE_Y = (-0.699410, 0.694360)
FACE_Z = 0.850359


def block_face_point(width, height, position, fx=0.5, fy=0.5, size=1.0, scales=(1, 1, 1), camera=None):
    """The window point of a point of a block's front face: a block at
    `position`, turned to face the camera, with mesh size `size` and base
    scales `scales`; (fx, fy) run from 0 to 1 across the face's flat part,
    left to right and bottom to top."""
    x = FACE_X[0] + fx * (FACE_X[1] - FACE_X[0])
    y = FACE_Y[0] + fy * (FACE_Y[1] - FACE_Y[0])
    px, py, pz = position
    sx, sy, sz = scales
    return world_to_window(width, height, (px + sx * x * size, py + sy * y * size, pz + sz * FACE_Z * size), camera)


# Points near the edges and corners of a block's face, (fx, fy) as
# block_face_point takes them: the walks answer their quizzes at them in
# turn, so a press anywhere on a drawn face is heard to pick that block.
FACE_EDGE_POINTS = ((0.08, 0.08), (0.92, 0.92), (0.92, 0.08), (0.08, 0.92),
                    (0.5, 0.92), (0.92, 0.5), (0.5, 0.08), (0.08, 0.5))


def block_face_centre(width, height, position, size=1.0, camera=None, scales=(1, 1, 1)):
    """The window point of the middle of a block's front face."""
    return block_face_point(width, height, position, 0.5, 0.5, size, scales, camera)


# The building lessons (5 to 8): blocks at scale 0.7 on the board plane z = -22,
# a palette of the 31 letters (slots 0 to 30) and the 14 vowel marks (slots 32
# to 45) in the upper part of the board.
BUILDING_BLOCK_SIZE = 0.7
BOARD_Z = -22


def palette_position(name):
    """The world position of a building lesson's palette block."""
    content = lesson_content()
    if name in content["letters"]:
        s = content["letters"].index(name)
        return (5.3 - 1.1 * (s % 8), 18 - 1.3 * (1 + s // 8), BOARD_Z)
    s = 32 + content["vowels"].index(name)
    return (-3.5 - 1.1 * (s % 4), 23.2 - 1.3 * (5 + (s - 32) // 4), BOARD_Z)


def drag_block(app, grabbed, drop, size=BUILDING_BLOCK_SIZE, camera=None, steps=8):
    """Drags the block at world position `grabbed` (pressed at its face) so
    that it lands at the world point `drop` (x, y)."""
    start = block_face_centre(app.width, app.height, grabbed, size, camera)
    end = drop_pointer(app.width, app.height, grabbed, drop, start, camera, size)
    app.drag(start, end, steps=steps)


def drawn_direction(ndc_x, ndc_y, camera=None):
    """The direction from the camera to what the view draws at normalised view
    coordinates (x, y): Camera.project turned back (not normalised)."""
    camera = camera or Camera()
    view = _unit(_sub(camera.target, camera.position))
    right = _cross(view, [0, 1, 0])
    up = _cross(right, view)
    f = 1 / math.tan(math.pi / 18)
    a = ndc_x * (5 / 3) / (f * _dot(right, right))
    b = ndc_y / (f * _dot(up, up))
    return [view[i] + right[i] * a + up[i] * b for i in range(3)]


# The drag limits of the board: smallest and largest x and y a held block takes.
BOARD_LIMITS = ((-7.2, 5.7), (8.52, 17.5))


# A pressed block shows at this share of its size.
PRESSED_SIZE = 0.9


class _Hold:
    """A block of mesh size `size` lying at the world point `grabbed`,
    pressed at the window point `press` (by default its face centre): the
    point of its pressed face under the pointer, which a drag keeps there,
    as an offset from the block's position, and that face's plane."""

    def __init__(self, width, height, grabbed, press, camera, size):
        self.camera = camera or Camera()
        self.fit = Fit(width, height)
        self.grabbed = grabbed
        self.press = press or block_face_centre(width, height, grabbed, size, self.camera)
        self.depth = FACE_Z * size * PRESSED_SIZE
        hit = self.on_face(self.press, grabbed[2])
        self.grab = (hit[0] - grabbed[0], hit[1] - grabbed[1])

    def ndc(self, p):
        fit = self.fit
        return ((p[0] - fit.x) * 2 / fit.width - 1, -((p[1] - fit.y) * 2 / fit.height - 1))

    def on_face(self, pointer, z):
        """Where the ray through `pointer` meets the plane of the face of a
        block lying at height z."""
        d = drawn_direction(*self.ndc(pointer), self.camera)
        o = self.camera.position
        t = (z + self.depth - o[2]) / d[2]
        return (o[0] + t * d[0], o[1] + t * d[1])


def drag_landing(width, height, grabbed, pointer, press=None, camera=None, size=1.0):
    """Where the drag rule puts a block of mesh size `size` grabbed at
    `grabbed` (its world position, pressed at the window point `press`, by
    default its face centre) while the pointer is at `pointer`: (x, y), on
    the board plane, inside the limits."""
    hold = _Hold(width, height, grabbed, press, camera, size)
    x, y = hold.on_face(pointer, BOARD_Z)
    (x0, x1), (y0, y1) = BOARD_LIMITS
    return (min(max(x - hold.grab[0], x0), x1), min(max(y - hold.grab[1], y0), y1))


def drop_pointer(width, height, grabbed, drop, press=None, camera=None, size=1.0):
    """Where to release a block of mesh size `size` grabbed at `grabbed` (its
    world position, pressed at the window point `press`, by default its face
    centre) so that the drag puts it at `drop` (x, y) on the board plane:
    where the grabbed point of its face is drawn when it lies there."""
    hold = _Hold(width, height, grabbed, press, camera, size)
    return world_to_window(width, height, (drop[0] + hold.grab[0], drop[1] + hold.grab[1], BOARD_Z + hold.depth),
                           hold.camera)


# ---------------------------------------------------------------- word lessons

# The marks that take a block of their own beside their letter.
BESIDE_MARKS = {"chirik_male", "cholam_male", "cholam_chaser", "shuruk"}
PAUSE = "sounds/pause.mp3"  # between English and Hebrew


def word_tokens(reader, word):
    """The tokens the command-line reader (`reader`) makes of a pointed word."""
    out = subprocess.run([reader, "--json", word], check=True, capture_output=True, text=True).stdout
    return json.loads(out)["tokens"]


def block_named(name):
    """The palette block of a token's letter or mark name."""
    content = lesson_content()
    wanted = "taf" if name.lower() == "saf" else name.lower()
    for n in content["letters"] + content["vowels"]:
        if n.lower() == wanted:
            return n
    fail(f"the palette has no block for {name}")


def word_columns(reader, word):
    """The row a word calls for, right to left: [block, mark under it or None]."""
    row = []
    for token in word_tokens(reader, word):
        letter, _, vowel = token.partition("-")
        row.append([block_named(letter), None])
        if not vowel:
            continue
        if vowel.lower() in BESIDE_MARKS:
            row.append([block_named(vowel), None])
        else:
            row[-1][1] = block_named(vowel)
    return row


def word_task_after(app, words, mark, lesson):
    """The word of the next task a word lesson speaks after trace entry
    `mark` ("create the word", a pause, the word): (gloss, word, trace
    index). `words` maps each gloss of the lesson, in lower case, to its
    entry ("gloss.word")."""
    i = app.wait_for_sound("sounds/create_the_word.mp3", mark, 20)

    def spoken():
        trace = app.sounds()
        return trace[i + 1:i + 3] if len(trace) > i + 2 else None
    pause, path = wait_for("the task did not speak its word", spoken, 10)
    if pause != PAUSE:
        fail(f"the task's word followed its English prompt without a pause ({pause})")
    gloss = path[len("sounds/"):-len("2.mp3")]
    if not path.endswith("2.mp3") or gloss not in words:
        fail(f"the task spoke {path}, which names no word of {lesson}")
    entry = words[gloss]
    return entry.split(".", 1)[0], entry.split(".", 1)[1], i + 2
