#!/usr/bin/env python3
"""Starts the built app as a learner would and walks it, looking at the window.

Run under an X server of its own (the test command starts one). It checks:
the splash shows its backdrop and flying letters, and moves; the main menu
comes up after the word pictures have loaded and the music has faded; a click
on the lesson 3 button opens lesson 3; its home button leads back to the menu;
the menu's quit button ends the app cleanly. Screenshots of each step and the
app's log are left in the folder given as the second argument.
"""

import os
import subprocess
import sys
import time

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."

# Colours of the pictures the app shows (the lesson 3 button and badge, the
# home button); matched within a tolerance because of smoothing.
LESSON3_VIOLET = (106, 90, 205)
HOME_BLUE = (61, 139, 217)
EXIT_RED = (239, 92, 92)


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=kw.pop("text", True), **kw)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


class Shot:
    """A screenshot of the app's window as rows of RGB pixels."""

    def __init__(self, window, name):
        path = os.path.join(SHOTS, name + ".png")
        run("import", "-window", window, path)
        ppm = run("convert", path, "ppm:-", text=False).stdout
        # P6 header: magic, width, height, max value, each followed by whitespace.
        parts = ppm.split(maxsplit=4)
        self.width, self.height = int(parts[1]), int(parts[2])
        self.data = parts[4]
        self.path = path

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def matching(self, colour, box=None, tolerance=14, step=2):
        """The pixels close to `colour` in box (x0, y0, x1, y1), sampled every `step`."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        found = []
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                p = self.pixel(x, y)
                if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                    found.append((x, y))
        return found

    def share(self, test, step=4):
        total = hit = 0
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                total += 1
                hit += bool(test(self.pixel(x, y)))
        return hit / total

    def differs_from(self, other, step=4):
        changed = total = 0
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                total += 1
                a, b = self.pixel(x, y), other.pixel(x, y)
                changed += sum(abs(a[k] - b[k]) for k in range(3)) > 30
        return changed / total


def centre(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def wait_for(what, probe, seconds):
    end = time.time() + seconds
    while time.time() < end:
        result = probe()
        if result:
            return result
        time.sleep(0.5)
    fail(what)


def click(window, point):
    run("xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]))
    time.sleep(0.2)
    run("xdotool", "click", "1")


def main():
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    log = open(os.path.join(SHOTS, "app.log"), "w")
    app = subprocess.Popen([APP], env=env, cwd=os.path.dirname(APP), stdout=log, stderr=log)
    try:
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lumeno$").stdout.split()[0]
        geometry = run("xdotool", "getwindowgeometry", window).stdout
        if "800x480" not in geometry:
            fail("the window is not 800 by 480: " + geometry)

        # The splash: a blue backdrop with teal letter blocks, moving.
        time.sleep(1.5)
        first = Shot(window, "1-splash")
        backdrop = first.share(lambda p: p[2] > p[0] + 40 and p[2] > 60)
        blocks = first.share(lambda p: p[1] > 170 and p[2] > 170 and p[0] < 170)
        if backdrop < 0.4:
            fail(f"the splash shows no backdrop ({backdrop:.0%} of the window is blue)")
        if blocks < 0.002:
            fail(f"the splash shows no letter blocks ({blocks:.2%} teal)")
        time.sleep(0.5)
        second = Shot(window, "2-splash-later")
        moved = second.differs_from(first)
        if moved < 0.005:
            fail(f"the splash does not move ({moved:.2%} of the pixels changed)")

        # The menu, after the preload and the 1000-frame fade.
        top_middle = (200, 0, 600, 140)

        def menu_shown():
            shot = Shot(window, "3-menu")
            button = shot.matching(LESSON3_VIOLET, top_middle)
            return button if len(button) > 150 else None

        button = wait_for("the main menu did not come up", menu_shown, 120)
        click(window, centre(button))

        # Lesson 3: its violet title badge at the top right and its home button.
        def lesson3_shown():
            shot = Shot(window, "4-lesson3")
            badge = shot.matching(LESSON3_VIOLET, (600, 0, 800, 120))
            home = shot.matching(HOME_BLUE, (350, 0, 560, 120))
            return home if len(badge) > 100 and len(home) > 30 else None

        home = wait_for("a click on the lesson 3 button did not open lesson 3", lesson3_shown, 15)
        click(window, centre(home))
        wait_for("the home button did not lead back to the menu", menu_shown, 15)

        # The quit button at the bottom right ends the app (this build is not "IOS").
        def quit_button():
            shot = Shot(window, "5-menu-again")
            button = shot.matching(EXIT_RED, (560, 360, 800, 480))
            return button if len(button) > 100 else None

        click(window, centre(wait_for("the menu shows no quit button", quit_button, 5)))
        try:
            status = app.wait(timeout=15)
        except subprocess.TimeoutExpired:
            fail("the quit button did not end the app")
        if status != 0:
            fail(f"the app ended with status {status} after the quit button")
        print("the app walked from the splash to the menu, into lesson 3, home again and quit")
    finally:
        if app.poll() is None:
            app.terminate()
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
