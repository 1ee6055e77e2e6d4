#!/usr/bin/env python3
"""Checks that the folders of tools/sim include one another in one direction only: a folder may include
the folders before it in LAYERS, never one after it (main.cpp stands above them all).

    layers_test.py TOOLS_SIM_FOLDER
"""
import pathlib
import re
import sys

LAYERS = ["support", "check", "scenario", "events", "record", "report", "session", "engine", "runner", "play",
          "commands"]
INCLUDE = re.compile(r'#include\s+"tools/sim/([^/"]+)/')


def main():
    root = pathlib.Path(sys.argv[1])
    wrong = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == root:
            continue
        folder = path.relative_to(root).parts[0]
        if folder not in LAYERS:
            wrong.append(f"{path}: the folder {folder} has no place in the layers")
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.search(line)
            if not match:
                continue
            target = match.group(1)
            if target not in LAYERS:
                wrong.append(f"{path}:{number}: includes {target}/, which has no place in the layers")
            elif LAYERS.index(target) > LAYERS.index(folder):
                wrong.append(f"{path}:{number}: {folder}/ includes {target}/, a layer above it")
    for message in wrong:
        print(message)
    print(f"{len(wrong)} includes against the layers")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
