#!/usr/bin/env python3
"""CPU use of the running app while nothing moves: the menu and every lesson
at rest (its entry spoken, no pointer over it), at 800 x 480 and at
1280 x 800, in CPU seconds per second of wall time (all threads: the software
rasteriser draws on its own). At rest the app should cost next to nothing.

    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/board/idle_cpu.py build/app/lumeno [seconds] [WxH ...]

`seconds` is the length of each measurement (10); the sizes default to
800x480 and 1280x800 (the screen must hold them). Pin it to two cores with
`taskset -c 0,1` to see a small machine.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import lumeno_walk as w  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
HOME = ((450, 18), "home", 0.26)
# Long enough for a lesson's entry to settle (its board built, its first
# prompt started) before the measurement.
SETTLE_SECONDS = 3


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def measure(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.time()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.time() - t0)


def rest(app):
    """The pointer off the window, where nothing rolls over."""
    app.park_pointer()
    time.sleep(SETTLE_SECONDS)


def main():
    app_path = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    sizes = [tuple(int(v) for v in s.split("x")) for s in sys.argv[3:]] or [(800, 480), (1280, 800)]
    app = w.App(app_path, tempfile.mkdtemp(prefix="lumeno-idle-"))
    rows = {}
    try:
        app.wait_for_menu()
        for size in sizes:
            app.resize(*size)
            app.wait_for_menu(15)
            rest(app)
            rows.setdefault("menu", {})[size] = measure(app.process.pid, seconds)
            for lesson in range(1, 10):
                app.open_lesson(lesson)
                rest(app)
                rows.setdefault(f"lesson {lesson}", {})[size] = measure(app.process.pid, seconds)
                app.click(w.control_centre(app.width, app.height, *HOME))
                app.wait_for_menu(15)
        print(f"CPU seconds per second at rest, {seconds:g} s each")
        print(f"{'scene':<10}" + "".join(f"{f'{s[0]}x{s[1]}':>12}" for s in sizes))
        for scene, figures in rows.items():
            print(f"{scene:<10}" + "".join(f"{figures[s]:>12.3f}" for s in sizes))
    finally:
        app.quit()


if __name__ == "__main__":
    main()
