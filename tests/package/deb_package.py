#!/usr/bin/env python3
"""Makes the Debian package from the build, unpacks it into a private root
(dpkg -x) and checks what a learner who installs it gets:

- its fields: the name, and a dependency on the package of every library the
  app links, and on EGL, which SDL opens at run time;
- its files: the app in usr/bin, every recording and word picture of the
  build in usr/share/lumeno/, the desktop entry, which desktop-file-validate
  accepts and whose Exec and Icon name the installed app and icon, and the
  icon at several sizes, each a PNG of its folder's size;
- the installed app itself, started from the unpacked root: it finds its
  recordings and pictures there (the buttons' clicks are heard, and nothing
  is reported missing), comes up to the menu, opens a lesson and quits.

Run under an X server of its own, from the build folder:
    deb_package.py <CPackConfig.cmake> <cpack> <build's app folder> <scratch folder>
"""

import glob
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import lumeno_walk as w  # noqa: E402

CONFIG, CPACK, BUILT_APP, SCRATCH = sys.argv[1:5]


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def make_package():
    out = os.path.join(SCRATCH, "out")
    shutil.rmtree(out, ignore_errors=True)
    started = time.time()
    proc = subprocess.run([CPACK, "-G", "DEB", "--config", CONFIG, "-B", out], capture_output=True, text=True)
    if proc.returncode != 0:
        w.fail("cpack -G DEB failed:\n" + proc.stdout + proc.stderr)
    debs = glob.glob(os.path.join(out, "*.deb"))
    if len(debs) != 1:
        w.fail(f"cpack made {debs}, not one .deb")
    print(f"the package {os.path.basename(debs[0])} ({os.path.getsize(debs[0]) // 1024} KiB) "
          f"took {time.time() - started:.1f} s")
    return debs[0]


def depended_packages(deb):
    """The package names in the Depends field, alternatives included."""
    names = set()
    for clause in run("dpkg-deb", "-f", deb, "Depends").split(","):
        for alternative in clause.split("|"):
            names.add(alternative.split("(")[0].strip())
    return names


def owning_package(path):
    """The installed package that holds the library at `path`. With /usr
    merged, the loader's path and the one dpkg knows may differ by /usr."""
    candidates = []
    for p in (path, os.path.realpath(path)):
        candidates += [p, p[4:] if p.startswith("/usr/") else "/usr" + p]
    for candidate in candidates:
        proc = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if proc.returncode == 0:
            return proc.stdout.split(":")[0]
    w.fail(f"no installed package holds {path}")


def check_dependencies(deb, app):
    if run("dpkg-deb", "-f", deb, "Package").strip() != "lumeno":
        w.fail("the package is not named lumeno")
    wanted = depended_packages(deb)
    # Every library the app names (NEEDED), found as the system's loader finds
    # it, must come from a package the app depends on.
    needed = [line.split("[")[1].rstrip("]") for line in run("readelf", "-d", app).splitlines()
              if "(NEEDED)" in line]
    found = {}
    for line in run("ldd", app).splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] == "=>":
            found[parts[0]] = parts[2]
    missing = []
    for soname in needed:
        if soname not in found:
            w.fail(f"the app needs {soname}, which this system cannot find")
        owner = owning_package(found[soname])
        if owner not in wanted:
            missing.append(f"{soname} ({owner})")
    if missing:
        w.fail(f"the package does not depend on the packages of {missing}; it depends on {sorted(wanted)}")
    if "libegl1" not in wanted:
        w.fail("the package does not depend on libegl1, which SDL opens for the GL ES context")
    print(f"it depends on the packages of all {len(needed)} libraries the app links, and on libegl1")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        w.fail(f"{path} is not a PNG picture")
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    for line in open(path, encoding="utf-8"):
        if "=" in line and not line.startswith("#"):
            key, value = line.rstrip("\n").split("=", 1)
            entry[key] = value
    return entry


def check_files(root):
    usr = os.path.join(root, "usr")
    app = os.path.join(usr, "bin", "lumeno")
    if not os.access(app, os.X_OK):
        w.fail("the package has no usr/bin/lumeno")
    for folder, pattern in (("sounds", "*.mp3"), ("maps", "*.png")):
        def files(base):
            found = glob.glob(os.path.join(base, "**", pattern), recursive=True)
            return sorted(os.path.relpath(p, base) for p in found)
        built = files(os.path.join(BUILT_APP, folder))
        packed = files(os.path.join(usr, "share", "lumeno", folder))
        if not built or packed != built:
            w.fail(f"usr/share/lumeno/{folder}/ holds {len(packed)} files, the build's {folder}/ {len(built)}")

    entries = glob.glob(os.path.join(usr, "share", "applications", "*.desktop"))
    if len(entries) != 1:
        w.fail(f"the package has {len(entries)} desktop entries, not one")
    check = subprocess.run(["desktop-file-validate", entries[0]], capture_output=True, text=True)
    if check.returncode != 0 or check.stdout.strip():
        w.fail("desktop-file-validate does not accept the desktop entry:\n" + check.stdout + check.stderr)
    entry = desktop_entry(entries[0])
    if not os.access(os.path.join(usr, "bin", entry.get("Exec", "").split()[0]), os.X_OK):
        w.fail(f"the desktop entry's Exec ({entry.get('Exec')}) is not the installed app")

    icons = glob.glob(os.path.join(usr, "share", "icons", "hicolor", "*", "apps", entry.get("Icon", "") + ".png"))
    sizes = []
    for path in icons:
        folder = path.split(os.sep)[-3]
        width, height = png_size(path)
        if folder != f"{width}x{height}":
            w.fail(f"the icon in hicolor/{folder}/ is {width}x{height}")
        sizes.append(width)
    if not {16, 32, 48, 128, 256} <= set(sizes):
        w.fail(f"the icon ({entry.get('Icon')}) comes in the sizes {sorted(sizes)}, which lack some of 16 to 256")
    print(f"its files: the app, {entries[0].split(os.sep)[-1]} (valid), the icon at {sorted(sizes)}")
    return app


def check_installed_app(app):
    shots = os.path.join(SCRATCH, "shots")
    os.makedirs(shots, exist_ok=True)
    started = w.App(app, shots)
    try:
        started.wait_for_menu(60)
        started.lesson3_and_home()
        # The buttons' clicks are recordings from the installed sounds/.
        started.wait_for_sound_where(lambda path: path.startswith("sounds/"), "a recording")
        started.quit_with_menu_button()
    finally:
        started.quit()
    complaints = [line for line in started.log_lines() if "missing" in line or "cannot" in line]
    if complaints:
        w.fail(f"the installed app did not find all of its data: {complaints}")
    print("the installed app showed the menu and lesson 3, played its clicks, and quit")


def main():
    deb = make_package()
    root = os.path.join(SCRATCH, "root")
    shutil.rmtree(root, ignore_errors=True)
    run("dpkg", "-x", deb, root)
    app = check_files(root)
    check_dependencies(deb, app)
    check_installed_app(app)
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
