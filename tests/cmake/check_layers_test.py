#!/usr/bin/env python3
"""The layering check on small source trees: each case writes a tree, runs
cmake/check_layers.py on it and compares the exit status and the message."""

import subprocess
import sys
import tempfile
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "cmake" / "check_layers.py"

# A tree in which every folder uses only folders below it.
GOOD = {
    "src/platform/CMakeLists.txt": "add_library(lumeno_platform_core STATIC Log.cpp)\n"
                                   "add_library(lumeno_platform_sdl STATIC sdl/SdlLoop.cpp)\n"
                                   "target_link_libraries(lumeno_platform_sdl PUBLIC lumeno_platform_core)\n",
    "src/platform/Log.cpp": "#include \"platform/Log.h\"\n",
    "src/platform/sdl/SdlLoop.cpp": "#include \"platform/Log.h\"\n",
    "src/content/CMakeLists.txt": "add_library(lumeno_content STATIC Table.cpp)\n"
                                  "target_link_libraries(lumeno_content PUBLIC lumeno_platform_core)\n",
    "src/content/Table.cpp": "#include \"content/Table.h\"\n#include \"platform/Log.h\"\n#include \"pictures/Gen.h\"\n",
    "src/board/CMakeLists.txt": "add_library(lumeno_board STATIC Board.cpp)\n"
                                "# a comment naming lumeno_app is no link\n"
                                "target_link_libraries(lumeno_board PUBLIC lumeno_content glm::glm)\n",
    "src/board/Board.cpp": "#include \"content/Table.h\"\n#include <vector>\n",
    "src/app/CMakeLists.txt": "add_library(lumeno_app STATIC Root.cpp)\n"
                              "target_link_libraries(lumeno_app PUBLIC lumeno_board)\n"
                              "add_executable(lumeno main.cpp)\n"
                              "target_link_libraries(lumeno PRIVATE lumeno_app lumeno_platform_sdl)\n",
    "src/app/Root.cpp": "#include \"board/Board.h\"\n",
    "src/app/main.cpp": "#include \"platform/sdl/SdlLoop.h\"\n",
}

# name, changes to GOOD (None removes a file), expected exit status, expected
# part of the output.
CASES = [
    ("kept", {}, 0, "every folder uses only the folders below it"),
    ("upward include", {"src/content/Table.cpp": "#include \"board/Board.h\"\n"}, 1,
     'src/content/Table.cpp:1: includes "board/Board.h": src/content may use platform, not board'),
    ("include beside", {"src/board/Board.cpp": "#include \"lessons/Frame.h\"\n",
                        "src/lessons/Frame.h": "#pragma once\n"}, 1,
     'src/board/Board.cpp:1: includes "lessons/Frame.h": src/board may use'),
    ("backend below app", {"src/board/Board.cpp": "#include \"content/Table.h\"\n#include \"platform/sdl/SdlLoop.h\"\n"},
     1, 'src/board/Board.cpp:2: includes "platform/sdl/SdlLoop.h"'),
    ("folder outside the table", {"src/extras/Thing.h": "#pragma once\n"}, 1,
     "src/extras/Thing.h: the folder src/extras is not in the layer table"),
    ("upward link", {"src/content/CMakeLists.txt": "add_library(lumeno_content STATIC Table.cpp)\n"
                     "target_link_libraries(lumeno_content PUBLIC lumeno_platform_core lumeno_board)\n"}, 1,
     "src/content/CMakeLists.txt: lumeno_content links lumeno_board: src/content may use platform, not board"),
    ("undeclared link", {"src/board/CMakeLists.txt": "add_library(lumeno_board STATIC Board.cpp)\n"}, 1,
     "src/board/Board.cpp:1: includes src/content, but no target of src/board links a target of src/content"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            if text is None:
                continue
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    failures = 0
    for name, changes, status, expected in CASES:
        got_status, output = run({**GOOD, **changes})
        if got_status != status or expected not in output:
            failures += 1
            print(f"FAIL {name}: exit {got_status} (wanted {status}), output:\n{output}"
                  f"wanted the output to hold: {expected}")
        else:
            print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
