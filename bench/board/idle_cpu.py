#!/usr/bin/env python3
"""CPU use of the running app while nothing moves: the menu and an idle
lesson 5 (the palette on its board, no pointer), in CPU seconds per second
of wall time (all threads: the software rasteriser draws on its own).

    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/board/idle_cpu.py build/app/lumeno [seconds]

Pin it to two cores with `taskset -c 0,1` to see a small machine.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import lumeno_walk as w  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def measure(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.time()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.time() - t0)


def main():
    app_path = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    app = w.App(app_path, tempfile.mkdtemp(prefix="lumeno-idle-"))
    try:
        app.wait_for_menu()
        app.move((5, 5))
        time.sleep(2)
        menu = measure(app.process.pid, seconds)
        app.open_lesson(5)
        app.move((5, 475))  # off the board and every control
        time.sleep(3)
        lesson = measure(app.process.pid, seconds)
        print(f"{app.width}x{app.height} window, {seconds:g} s each")
        print(f"menu, idle:      {menu:.3f} CPU s per s")
        print(f"lesson 5, idle:  {lesson:.3f} CPU s per s")
    finally:
        app.quit()


if __name__ == "__main__":
    main()
