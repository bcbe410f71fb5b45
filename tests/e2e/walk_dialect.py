#!/usr/bin/env python3
"""The reading chosen in the menu, as a learner or parent makes it, and kept.

In the menu the switch beside the reading's badge chooses the Ashkenazi
reading (the badge and the switch change); in lesson 5 Bet with Kamaz under
it then reads from the Ashkenazi recordings (the trace names
sounds/ABSounds2/A/a_bet-kamaz.mp3), and Bet with hataf patah as Bet with
patah (a_bet-patach.mp3). The app is quit with the menu's quit button and
started again with the same private data folder: the menu shows
the Ashkenazi badge again and lesson 5 still reads in it. Lesson 1 says the
letters in their Ashkenazi takes too (sounds/A/bet2.mp3), and lesson 3's
qamats both sounds (sounds/A/kamaz.mp3) and is explained as o. Screenshots
and the app's logs are left in the folder given as the second argument.
"""

import os
import sys
import tempfile

import lumeno_walk as w

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else "."
BET, CHATAF_PATACH, KAMAZ = w.palette_slot(1), w.palette_slot(33), w.palette_slot(44)
HOME = ((450, 18), "home", 0.26)
ERASE = ((90, 380), "clear_all", 0.39)
ASHKENAZI_BET_KAMAZ = "sounds/ABSounds2/A/a_bet-kamaz.mp3"
# A hataf reads as its full vowel: Bet with hataf patah as Bet with patah.
ASHKENAZI_BET_CHATAF_PATACH = "sounds/ABSounds2/A/a_bet-patach.mp3"
# Lesson 1's Bet (second of the top row) and lesson 3's Kamaz (the first of
# its last row), where the lessons stand them; lesson 3's panel of the mark.
LESSON1_BET = (4.8, 18.3, -28)
LESSON3_KAMAZ = (6.8, 11.7, -28)
INFO_PANEL = ((85, 65), "Kamaz_info", 0.45)
TEAL = (19, 164, 158)  # the switch's colour, as the picture generator paints it


def read_bet_with(app, mark, expected):
    """Builds Bet with the mark from palette place `mark` under it in lesson
    5, presses the Bet and waits for `expected` in the trace; then clears the
    board."""
    W, H = app.width, app.height
    copy = (1.0, 11.0, -22)
    w.board_drop(app, BET, copy[:2])
    w.board_drop(app, mark, (1.0, 11.0 - 1.2))
    heard = len(app.sounds())
    app.click(w.block_face_centre(W, H, copy, w.BOARD_BLOCK_SIZE))
    app.wait_for_sound(expected, after=heard)
    played = app.sounds()[heard:]
    if any("/S/" in path for path in played):
        w.fail(f"the row was also read in the Sephardi recordings: {played}")
    app.double_click(w.control_centre(W, H, *ERASE))


def hear_ashkenazi_takes(app):
    """Lessons 1 and 3 in the Ashkenazi reading: Bet's name and sound, and
    Kamaz's, come from sounds/A/, and the Kamaz panel explains o."""
    W, H = app.width, app.height
    for lesson, block, heard_first in ((1, LESSON1_BET, "sounds/A/bet2.mp3"), (3, LESSON3_KAMAZ, "sounds/A/kamaz2.mp3")):
        app.open_lesson(lesson)
        mark = len(app.sounds())
        app.click(w.block_face_centre(W, H, block), settle=0.3)
        at = app.wait_for_sound(heard_first, after=mark)
        app.wait_for_sound(heard_first.replace("2.mp3", ".mp3"), after=at + 1)
        if lesson == 3:
            shot = app.shot("d3-lesson3-kamaz-ashkenazi")
            box = w.control_box(W, H, *INFO_PANEL)
            if shot.picture_difference("Kamaz_info_A", box) > shot.picture_difference("Kamaz_info", box):
                w.fail("lesson 3 explains qamats as the Sephardi a in the Ashkenazi reading")
        app.click(w.control_centre(W, H, *HOME))
        app.wait_for_menu(15)


def main():
    data_home = tempfile.mkdtemp(prefix="lumeno-dialect-")
    first = w.App(APP, SHOTS, data_home)
    try:
        first.wait_for_menu()
        W, H = first.width, first.height
        badge = w.menu_control_box(W, H, w.MENU_BADGE, "dialect0")
        switch = w.menu_control_box(W, H, w.MENU_READING_SWITCH, "readA")
        sephardi = first.shot("d1-menu-sephardi")
        if not sephardi.has_colour(TEAL, switch, 40):
            w.fail("the menu shows no reading switch beside the badge")
        first.click(w.box_centre(switch), settle=0.6)
        ashkenazi = first.shot("d2-menu-ashkenazi")
        if ashkenazi.differs_from(sephardi, badge) < 0.02:
            w.fail("the badge did not change to the Ashkenazi reading")
        if ashkenazi.differs_from(sephardi, switch) < 0.02:
            w.fail("the switch did not change to the Sephardi reading")

        first.open_lesson(5)
        first.wait_for_sound("sounds/s.mp3", seconds=10)
        read_bet_with(first, KAMAZ, ASHKENAZI_BET_KAMAZ)
        read_bet_with(first, CHATAF_PATACH, ASHKENAZI_BET_CHATAF_PATACH)
        first.shot("d3-lesson5-ashkenazi")
        first.click(w.control_centre(W, H, *HOME))
        first.wait_for_menu(15)
        hear_ashkenazi_takes(first)
        first.quit_with_menu_button()
    finally:
        first.quit()
    os.replace(first.log_path, os.path.join(SHOTS, "app-first-run.log"))

    second = w.App(APP, SHOTS, data_home)
    try:
        second.wait_for_menu()
        kept = second.shot("d4-menu-again")
        if kept.differs_from(ashkenazi, badge) > 0.02 or kept.differs_from(ashkenazi, switch) > 0.02:
            w.fail("started again, the menu does not show the Ashkenazi reading chosen before")
        second.open_lesson(5)
        second.wait_for_sound("sounds/s.mp3", seconds=10)
        read_bet_with(second, KAMAZ, ASHKENAZI_BET_KAMAZ)
        second.click(w.control_centre(W, H, *HOME))
        second.wait_for_menu(15)
        second.quit_with_menu_button()
        print("chose the Ashkenazi reading in the menu, heard Bet with Kamaz read from its recordings in "
              "lesson 5 and Bet and Kamaz named in their own takes in lessons 1 and 3, quit, started again: "
              "the choice was kept")
    finally:
        second.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
