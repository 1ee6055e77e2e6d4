#!/usr/bin/env python3
"""Checks the extension's boundary to its toolkits, from its sources:
  - the shared folders (switcher/, row/, options/, actions/) and toolkit/'s own files include only base/ and
    toolkit/ headers, the shared folders' headers and the compiler's freestanding headers, and name nothing
    of the standard library or the stand-in's namespaces;
  - base/ includes only its own headers and the freestanding ones, and names nothing foreign either;
  - nothing of the extension outside toolkit/standin/ includes a header of the stand-in platform/;
  - toolkit/uikit/ includes no standard library header.

    boundary_test.py EXTENSION_FOLDER
"""
import pathlib
import re
import sys

SHARED = ["switcher", "row", "options", "actions"]
FREESTANDING = {"stddef.h", "stdint.h", "stdbool.h", "float.h", "limits.h", "stdarg.h"}
PLATFORM_FOLDERS = ["runtime", "foundation", "ui", "addressbook"]
SOURCE_SUFFIXES = {".h", ".cpp", ".mm", ".m"}

ANGLE_INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s*<([^>]+)>')
QUOTED_INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s*"([^"]+)"')
FOREIGN_NAME = re.compile(r'\b(std|rt|ui|foundation|addressbook)::')


def code_of(line):
    """The line without a // comment or a string literal, roughly: enough for include lines and names."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def check_shared(path, lines, wrong, allowed):
    for number, line in enumerate(lines, 1):
        angle = ANGLE_INCLUDE.match(line)
        if angle and angle.group(1) not in FREESTANDING:
            wrong.append(f"{path}:{number}: includes <{angle.group(1)}>, not a freestanding header")
        quoted = QUOTED_INCLUDE.match(line)
        if quoted:
            target = quoted.group(1).split("/")[0]
            if target not in allowed or quoted.group(1).startswith(("toolkit/standin/", "toolkit/uikit/")):
                wrong.append(f"{path}:{number}: includes \"{quoted.group(1)}\", outside {', '.join(allowed)}")
        name = FOREIGN_NAME.search(code_of(line))
        if name and not QUOTED_INCLUDE.match(line):
            wrong.append(f"{path}:{number}: names {name.group(0)}")


def check_no_platform(path, lines, wrong):
    for number, line in enumerate(lines, 1):
        quoted = QUOTED_INCLUDE.match(line)
        if quoted and quoted.group(1).split("/")[0] in PLATFORM_FOLDERS:
            wrong.append(f"{path}:{number}: includes the stand-in's \"{quoted.group(1)}\" outside toolkit/standin/")


def check_no_standard_library(path, lines, wrong):
    for number, line in enumerate(lines, 1):
        angle = ANGLE_INCLUDE.match(line)
        if angle and angle.group(1) not in FREESTANDING:
            wrong.append(f"{path}:{number}: includes <{angle.group(1)}>, not a freestanding header")


def main():
    root = pathlib.Path(sys.argv[1])
    wrong = []
    files = [path for path in sorted(root.rglob("*")) if path.suffix in SOURCE_SUFFIXES]
    if not any(path.relative_to(root).parts[0] in SHARED for path in files):
        print(f"no shared sources under {root}")
        return 1
    for path in files:
        parts = path.relative_to(root).parts
        lines = path.read_text(errors="replace").splitlines()
        in_standin = parts[:2] == ("toolkit", "standin")
        in_uikit = parts[:2] == ("toolkit", "uikit")
        if parts[0] in SHARED or (parts[0] == "toolkit" and len(parts) == 2):
            check_shared(path, lines, wrong, SHARED + ["base", "toolkit"])
        if parts[0] == "base":
            check_shared(path, lines, wrong, ["base"])
        if not in_standin:
            check_no_platform(path, lines, wrong)
        if in_uikit:
            check_no_standard_library(path, lines, wrong)
    for message in wrong:
        print(message)
    print(f"{len(wrong)} includes or names across the toolkit boundary")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
