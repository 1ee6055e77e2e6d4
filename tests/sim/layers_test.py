#!/usr/bin/env python3
"""Checks that the folders of tools/sim include one another in one direction only: a folder may include
the folders before it in LAYERS, never one after it (main.cpp stands above them all). And that commands/
holds only what reads the command line: what runs a command (the suite runner: its options, rounds and
watch) belongs to a layer below, which the command drives.

Every #include, quoted or angled, is resolved as the compiler would find it: a quoted one first beside
the including file, then under each of the project's include folders. So "../engine/X.h",
<tools/sim/engine/X.h> and "tools/sim/engine/X.h" all reach engine/.

    layers_test.py TOOLS_SIM_FOLDER
"""
import pathlib
import re
import sys

LAYERS = ["support", "check", "scenario", "events", "record", "report", "session", "engine", "runner", "play", "studio",
          "commands"]
# Includes a layer must not have, whatever their place: the studio serves a page and opens no window, so
# nothing of SDL2 (the play window's) comes into it.
FORBIDDEN = {"studio": re.compile(r"^(SDL2?/|SDL[_.]|.*play/PlayWindow\.h$)")}
# What each file of a layer includes, itself or through its own header (the .h of the same name):
# every file of commands/ works with CLI11.
REQUIRED = {"commands": "CLI/CLI.hpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The folders the build adds to the include path (target_include_directories), under the project.
INCLUDE_FOLDERS = [".", "platform", "extension", "tests"]


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())


def includes(path, project):
    """Each include of a file that names a file of the project: (line number, the file it reaches)."""
    for number, line in enumerate(path.read_text().splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quoted, name = match.group(1) == '"', match.group(2)
        candidates = [path.parent / name] if quoted else []
        candidates += [project / folder / name for folder in INCLUDE_FOLDERS]
        for candidate in candidates:
            if candidate.is_file():
                yield number, candidate.resolve()
                break


def included_names(path):
    """The names a file's #include lines give, as written."""
    names = []
    for line in path.read_text().splitlines():
        match = INCLUDE.match(line)
        if match:
            names.append(match.group(2))
    return names


def lacks_required(path, required):
    """Whether neither the file nor its own header includes `required`."""
    own = [path] + ([path.with_suffix(".h")] if path.suffix != ".h" and path.with_suffix(".h").is_file() else [])
    return not any(name == required for file in own for name in included_names(file))


def layer_faults(root, project):
    """The includes of tools/sim that go against LAYERS; None when there is no source to look at."""
    files = [path for path in sources(root) if path.parent != root]
    if not files:
        return None
    wrong = []
    for path in files:
        folder = path.relative_to(root).parts[0]
        if folder not in LAYERS:
            wrong.append(f"{path}: the folder {folder} has no place in the layers")
            continue
        required = REQUIRED.get(folder)
        if required and lacks_required(path, required):
            wrong.append(f"{path}: {folder}/ holds what reads the command line, and neither this file nor its header "
                         f"includes {required}: what it does belongs to a layer below")
        forbidden = FORBIDDEN.get(folder)
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if forbidden and match and forbidden.match(match.group(2)):
                wrong.append(f"{path}:{number}: {folder}/ includes {match.group(2)}, which it must not")
        for number, target in includes(path, project):
            if root not in target.parents:
                continue
            parts = target.relative_to(root).parts
            reached = parts[0] if len(parts) > 1 else "."
            if reached not in LAYERS:
                wrong.append(f"{path}:{number}: includes {target}, which has no place in the layers")
            elif LAYERS.index(reached) > LAYERS.index(folder):
                wrong.append(f"{path}:{number}: {folder}/ includes {reached}/, a layer above it")
    return wrong


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    project = root.parent.parent
    wrong = layer_faults(root, project)
    if wrong is None:
        print(f"no .h or .cpp files in the folders of {root}")
        return 1
    for message in wrong:
        print(message)
    print(f"{len(wrong)} faults against the layers")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
