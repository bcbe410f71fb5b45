#!/usr/bin/env python3
"""Starts the built app as a learner would and walks it, looking at the window.

Run under an X server of its own (the test command starts one). It checks:
the splash shows its backdrop and flying letters, and moves; once the word
pictures have loaded it says at its foot that a press or a key goes on, and
a press brings the main menu; a click
on the lesson 3 button opens lesson 3; its home button leads back to the menu;
the menu's quit button ends the app cleanly. Before lesson 3, the menu's
window is resized three times and must show its picture at once at each new
size, and the lesson 3 button is clicked where it is drawn at the last one. Screenshots of each step and the
app's log are left in the folder given as the second argument.
"""

import sys
import time

import lumeno_walk as w

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."


def main():
    app = w.App(APP, SHOTS)
    try:
        if (app.width, app.height) != (800, 480):
            w.fail(f"the window is not 800 by 480: {app.width}x{app.height}")

        # The splash: a blue backdrop with teal letter blocks, moving.
        time.sleep(1.5)
        first = app.shot("1-splash")
        backdrop = first.share(lambda p: p[2] > p[0] + 40 and p[2] > 60)
        blocks = first.share(lambda p: p[1] > 170 and p[2] > 170 and p[0] < 170)
        if backdrop < 0.4:
            w.fail(f"the splash shows no backdrop ({backdrop:.0%} of the window is blue)")
        if blocks < 0.002:
            w.fail(f"the splash shows no letter blocks ({blocks:.2%} teal)")
        time.sleep(0.5)
        moved = app.shot("2-splash-later").differs_from(first, step=4)
        if moved < 0.005:
            w.fail(f"the splash does not move ({moved:.2%} of the pixels changed)")

        # Once the word pictures are loaded, a line on a night-blue banner at
        # the foot of the view says that a press goes on (read by OCR).
        banner = w.layout_point(app.width, app.height, 250, 428) + w.layout_point(app.width, app.height, 550, 462)
        night = lambda p: abs(p[0] - 0x16) + abs(p[1] - 0x25) + abs(p[2] - 0x4A) < 15
        w.wait_for("the splash never says that a press goes on",
                   lambda: app.shot("2b-splash-go-on").share(night, banner, step=2) > 0.4, 60, 0.3)
        said = " ".join(app.shot("2b-splash-go-on").text_in(banner)).lower()
        if "press a key or click to go on" not in said:
            w.fail(f"the splash's go-on line reads {said!r}")

        # The menu, after a press on the splash; lesson 3 and home again; the
        # quit button at the bottom right ends the app.
        app.wait_for_menu()
        app.check_resizes("3-menu")
        mark = len(app.sounds())
        app.lesson3_and_home("4-lesson3")
        app.wait_for_sound("sounds/clickerx.mp3", mark)
        app.quit_with_menu_button()
        print("the app walked from the splash to the menu, resized it, went into lesson 3, home again and quit")
    finally:
        app.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
