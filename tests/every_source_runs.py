#!/usr/bin/python3
"""Every test source under tests/ is part of the build: a C++ file is compiled
into some target, a Python file is run by some test or handed to a test program
(as the AT-SPI helper is, through a compile definition). A file left out of every
source list compiles nowhere and fails nothing, so its tests silently never run.

    /usr/bin/python3 tests/every_source_runs.py tests build

It reads what the build really does: the compile commands CMake writes and the
tests CTest knows. It says which files belong nowhere, and checks nothing else.
"""

import json
import pathlib
import subprocess
import sys


def main(tests_folder, build_folder):
    tests_folder = pathlib.Path(tests_folder).resolve()
    build_folder = pathlib.Path(build_folder).resolve()

    commands = json.loads((build_folder / "compile_commands.json").read_text())
    compiled = {pathlib.Path(c["directory"], c["file"]).resolve() for c in commands}
    compile_lines = "\n".join(c["command"] for c in commands)

    listing = subprocess.run(
        ["ctest", "--test-dir", str(build_folder), "--show-only=json-v1"],
        check=True, capture_output=True, text=True).stdout
    test_words = "\n".join(" ".join(t.get("command", []))
                           for t in json.loads(listing)["tests"])

    nowhere = []
    for source in sorted(tests_folder.rglob("*")):
        if source.suffix == ".cpp" and source not in compiled:
            nowhere.append(f"{source}: compiled into no target")
        elif source.suffix == ".py" and str(source) not in test_words \
                and str(source) not in compile_lines:
            nowhere.append(f"{source}: run by no test and given to no test program")
    for line in nowhere:
        print(line)
    return 1 if nowhere else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
