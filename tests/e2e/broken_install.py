#!/usr/bin/env python3
"""Starts the real app with a broken install, one case of the table below a
run, and checks that it starts, writes one clear line to its log for what is
wrong, and works in every other way: the menu comes up, lesson 3 opens, its
home button leads back and the quit button ends the app with status 0.

    broken_install.py <built app> <screenshot folder> <case>
    broken_install.py --list

These are the cases that need the real app: what is missing or broken on the
disk (a copy of the built app's folder with a folder removed or a file
spoiled), a read-only private storage folder (XDG_DATA_HOME on a read-only
mount, made in a mount namespace of the run's own; where none can be made,
a folder the user may not write), and no audio device (the sound server's
driver with no server to reach). A machine without OpenGL ES 3.0 cannot show
the app at all: the app says so in one line and ends with status 1, without
a crash. Cases that the test backends show better (no 3D context while the
window draws, a full storage folder) are in tests/shell/BrokenInstallTest.cpp.

Run under an X server of its own (the test command starts one).
"""

import os
import shutil
import subprocess
import sys
import tempfile

import lumeno_walk as w

TRACES = (w.App.TRACE_MARK, w.App.BOARD_MARK)


def build_note(line):
    """The note every start of a build without a newsletter host writes."""
    return "newsletter: no newsletter host is set" in line


class Case:
    """A broken install: how the app's folder, its data folder or its
    surroundings are broken, and what the one line must hold."""

    def __init__(self, name, line, spoil=None, env=None, storage=None, starts=True):
        self.name = name
        self.line = line            # texts the one new line holds; () for none
        self.spoil = spoil          # spoil(app folder copy), or None to run the built app itself
        self.env = env or {}
        self.storage = storage      # None, "read-only" or "read-only with a counter"
        self.starts = starts


def remove(folder):
    return lambda app: shutil.rmtree(os.path.join(app, folder))


def first_picture(app):
    return sorted(f for f in os.listdir(os.path.join(app, "maps")) if f.endswith(".png"))[0]


def truncate_first_picture(app):
    path = os.path.join(app, "maps", first_picture(app))
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def text_for_music(app):
    # The splash music, loaded at the start of every run.
    with open(os.path.join(app, "sounds", "s2.mp3"), "w") as f:
        f.write("This is not a recording.\n")


CASES = [
    Case("intact", (), spoil=lambda app: None),
    Case("no-sounds", ("the folder sounds/ is missing",), spoil=remove("sounds")),
    Case("no-maps", ("the folder maps/ is missing",), spoil=remove("maps")),
    Case("truncated-picture", ("maps/", "truncated"), spoil=truncate_first_picture),
    Case("recording-not-audio", ("sounds/s2.mp3",), spoil=text_for_music),
    Case("read-only-storage", ("no private storage folder",), storage="read-only"),
    Case("read-only-storage-with-counter", ("private storage folder", "cannot be written"),
         storage="read-only with a counter"),
    # The sound server's driver, pointed at a server that is not there.
    Case("no-audio-device", ("no audio device",),
         env={"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": "unix:/nonexistent/lumeno-no-sound-server"}),
    # Mesa, asked for no more than OpenGL ES 2.0, as on an old GPU.
    Case("no-gles3", ("no OpenGL ES 3.0 context",), env={"MESA_GLES_VERSION_OVERRIDE": "2.0"}, starts=False),
]


def copy_app(app, into):
    """A copy of the built app's folder: the executable, sounds/ and maps/."""
    folder = os.path.join(into, "app")
    os.makedirs(folder)
    shutil.copy2(app, folder)
    source = os.path.dirname(app)
    for data in ("sounds", "maps"):
        shutil.copytree(os.path.join(source, data), os.path.join(folder, data))
    return os.path.join(folder, os.path.basename(app))


def read_only(folder):
    """A command that runs its arguments with `folder` read-only: a read-only
    bind mount in a mount namespace of its own (root may make one; another
    user, or root in a chroot, with a user namespace of its own where the
    kernel allows it). Else, for a user other than root, the folder's own
    permissions; root may write anywhere, so then the case cannot be made
    here and None is returned."""
    script = 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"'
    for namespaces in (["--mount"], ["--user", "--map-root-user", "--mount"]):
        wrapper = ["unshare", *namespaces, "sh", "-c", script, folder]
        if subprocess.run(wrapper + ["true"], capture_output=True).returncode == 0:
            return wrapper
    if os.geteuid() != 0:
        for root, dirs, _ in os.walk(folder):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o555)
        os.chmod(folder, 0o555)
        return []
    return None


def added_lines(log):
    return [line for line in log if not any(mark in line for mark in TRACES) and not build_note(line)]


def check_line(case, log):
    added = added_lines(log)
    if not case.line:
        if added:
            w.fail(f"{case.name}: the intact app logged {added}")
        return
    if len(added) != 1:
        w.fail(f"{case.name}: the log gained {len(added)} lines, not one: {added}")
    if not all(text in added[0] for text in case.line):
        w.fail(f"{case.name}: the line does not say {case.line}: {added[0]}")
    print(f"{case.name}: {added[0]}")


def run_not_starting(case, app, shots):
    env = dict(os.environ, XDG_DATA_HOME=tempfile.mkdtemp(prefix="lumeno-data-"), **case.env)
    try:
        proc = subprocess.run([app], env=env, capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        w.fail(f"{case.name}: the app neither started nor ended")
    finally:
        shutil.rmtree(env["XDG_DATA_HOME"], ignore_errors=True)
    with open(os.path.join(shots, "app.log"), "w") as f:
        f.write(proc.stderr)
    if proc.returncode != 1:
        w.fail(f"{case.name}: the app ended with status {proc.returncode}, not 1:\n{proc.stderr}")
    check_line(case, [line for line in proc.stderr.splitlines() if line.strip()])


def run_case(case, built_app, shots, scratch):
    app = built_app
    if case.spoil:
        app = copy_app(built_app, scratch)
        case.spoil(os.path.dirname(app))
    if not case.starts:
        return run_not_starting(case, app, shots)

    data_home, wrapper = None, ()
    if case.storage:
        data_home = os.path.join(scratch, "data")
        os.makedirs(data_home)
        if case.storage == "read-only with a counter":
            private = os.path.join(data_home, "Lumeno", "Lumeno")
            os.makedirs(private)
            with open(os.path.join(private, "mailAddress.ini"), "w") as f:
                f.write("2")
        wrapper = read_only(data_home)
        if wrapper is None:
            print(f"{case.name}: not run: as root, without a mount namespace, no folder is read-only")
            return 77

    app_run = w.App(app, shots, data_home=data_home, extra_env=case.env, wrapper=wrapper)
    try:
        app_run.wait_for_menu(60)
        app_run.lesson3_and_home()
        if case.name == "no-audio-device":
            # Silent, but the recordings still start: the buttons' clicks.
            app_run.wait_for_sound_where(lambda path: path.startswith("sounds/"), "a recording")
        app_run.quit_with_menu_button()
    finally:
        app_run.quit()
    check_line(case, app_run.log_lines())
    return 0


def main():
    if sys.argv[1:] == ["--list"]:
        print(";".join(case.name for case in CASES))
        return 0
    built_app, shots, name = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    case = next((c for c in CASES if c.name == name), None)
    if not case:
        w.fail(f"no case {name}")
    scratch = tempfile.mkdtemp(prefix="lumeno-broken-")
    try:
        return run_case(case, built_app, shots, scratch)
    finally:
        for root, dirs, _ in os.walk(scratch):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
