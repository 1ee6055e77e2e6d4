#!/usr/bin/env python3
"""Plays every example of the user docs (README.md, docs/*.md) that shows its output, and compares.

How an example is written, so that this test can play it:

- A file the example needs (a scenario, a vCard file ...) is a fenced block whose info string is
  `scenario PATH` or `text PATH`, PATH relative to the page's working folder. The block's text is
  written there when the page reaches it, so commands after it see it. When the repository holds a
  file at the same PATH (docs/fan-out.scenario), the block must be that file's text, so the page
  cannot drift from it.
- Commands with their output are one fenced block whose info string is `console`. A line starting
  with `$ ` is a command; the lines after it, up to the next `$ ` line or the end of the block, are
  what it prints, standard output and standard error together.
- Each page plays in a scratch folder of its own, in its order, with `tapdeck-sim` and
  `tapdeck-make-device` (the built ones) first on PATH; `tests/` there is a copy of the repository's
  tests folder, to be read only (write outputs elsewhere, as `--out out`). A command runs in bash, so
  `; echo $?`, `> /dev/null` and globs work; standard input is empty. Its exit status is not
  compared: show it with `; echo $?` where it matters.
- Output is compared line by line, exactly, but for:
  - the scratch folder's absolute path, which is written `/home/me/tapdeck`;
  - a time in parentheses, `(0.03 s)`, which matches any number of seconds;
  - a line holding only `...`, which stands for any number of lines (none included);
  - blank lines at the end of a command's output, which are ignored.
- Examples not to be played (scripts, CI files, a window, a browser) use another info string (`sh`,
  `yaml`) or 4-space indentation.

    docs_examples_test.py REPOSITORY TAPDECK_SIM [TAPDECK_MAKE_DEVICE]
"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SHOWN_FOLDER = "/home/me/tapdeck"
TIME_IN_PARENTHESES = re.compile(r"\(\d+(?:\.\d+)? s\)")
COMMAND_TIMEOUT_SECONDS = 600


def fenced_blocks(text):
    """Yields (line number, info string, lines) for each fenced block of a markdown page."""
    lines = text.split("\n")
    index = 0
    while index < len(lines):
        opening = re.match(r"^(```+|~~~+)\s*(.*)$", lines[index])
        if not opening:
            index += 1
            continue
        fence, info = opening.group(1), opening.group(2).strip()
        start = index + 1
        end = start
        while end < len(lines) and not lines[end].startswith(fence):
            end += 1
        yield start, info, lines[start:end]
        index = end + 1


def page_steps(text):
    """The page's file blocks and commands, in order: ("file", line, path, text) and
    ("command", line, command, expected lines)."""
    steps = []
    for line_number, info, lines in fenced_blocks(text):
        words = info.split()
        if len(words) == 2 and words[0] in ("scenario", "text"):
            steps.append(("file", line_number, words[1], "\n".join(lines) + "\n"))
        elif words == ["console"]:
            command = None
            for offset, line in enumerate(lines):
                if line.startswith("$ "):
                    if command:
                        steps.append(command)
                    command = ("command", line_number + offset + 1, line[2:], [])
                elif command:
                    command[3].append(line)
                else:
                    raise ValueError(f"line {line_number + offset + 1}: output before any command")
            if command:
                steps.append(command)
    return steps


def without_trailing_blanks(lines):
    lines = list(lines)
    while lines and not lines[-1].strip():
        lines.pop()
    return lines


def line_matches(expected, printed):
    pieces = _split_keeping_times(expected)
    pattern = "".join(re.escape(piece) if index % 2 == 0 else TIME_IN_PARENTHESES.pattern
                      for index, piece in enumerate(pieces))
    return re.fullmatch(pattern, printed) is not None


def _split_keeping_times(line):
    """The line cut at each time in parentheses: text, time, text, time, ..., text."""
    pieces = []
    last = 0
    for match in TIME_IN_PARENTHESES.finditer(line):
        pieces += [line[last:match.start()], match.group(0)]
        last = match.end()
    return pieces + [line[last:]]


def output_matches(expected, printed):
    """Whether the printed lines are the expected ones, `...` standing for any number of lines."""
    if not expected:
        return not printed
    if expected[0] == "...":
        return any(output_matches(expected[1:], printed[skip:]) for skip in range(len(printed) + 1))
    return bool(printed) and line_matches(expected[0], printed[0]) and output_matches(expected[1:], printed[1:])


def play_page(page, repository, tools_folder):
    """Plays a page's examples; returns the failure messages."""
    steps = page_steps(page.read_text(encoding="utf-8"))
    if not any(step[0] == "command" for step in steps):
        return [], 0
    failures = []
    with tempfile.TemporaryDirectory(prefix="tapdeck-docs-") as scratch:
        folder = Path(scratch).resolve()
        shutil.copytree(repository / "tests", folder / "tests", symlinks=True)
        environment = dict(os.environ, PATH=f"{tools_folder}:{os.environ.get('PATH', '/usr/bin:/bin')}")
        for step in steps:
            where = f"{page.relative_to(repository)}:{step[1]}"
            if step[0] == "file":
                _, _, path, text = step
                committed = repository / path
                if not path.startswith("tests/") and committed.is_file() and committed.read_text(encoding="utf-8") != text:
                    failures.append(f"{where}: the block for {path} differs from the repository's {path}")
                target = folder / path
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_text(text, encoding="utf-8")
                continue
            _, _, command, expected = step
            try:
                finished = subprocess.run(["bash", "-c", command], cwd=folder, env=environment,
                                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                          stderr=subprocess.STDOUT, timeout=COMMAND_TIMEOUT_SECONDS)
                printed_text = finished.stdout.decode("utf-8", errors="replace")
            except subprocess.TimeoutExpired:
                failures.append(f"{where}: $ {command}\n  did not finish in {COMMAND_TIMEOUT_SECONDS} s")
                continue
            printed_text = printed_text.replace(str(folder), SHOWN_FOLDER)
            printed = without_trailing_blanks(printed_text.split("\n"))
            expected = without_trailing_blanks(expected)
            if not output_matches(expected, printed):
                diff = "\n".join(difflib.unified_diff(expected, printed, "shown on the page", "printed", lineterm=""))
                failures.append(f"{where}: $ {command}\n  prints something else than the page shows:\n{diff}")
    return failures, sum(1 for step in steps if step[0] == "command")


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().split("\n")[-1].strip())
        return 2
    repository = Path(sys.argv[1]).resolve()
    tools = {"tapdeck-sim": Path(sys.argv[2]).resolve()}
    if len(sys.argv) == 4:
        tools["tapdeck-make-device"] = Path(sys.argv[3]).resolve()
    pages = [repository / "README.md"] + sorted((repository / "docs").glob("*.md"))
    failures = []
    played = 0
    with tempfile.TemporaryDirectory(prefix="tapdeck-docs-tools-") as tools_folder:
        for name, path in tools.items():
            os.symlink(path, Path(tools_folder) / name)
        for page in pages:
            page_failures, page_played = play_page(page, repository, tools_folder)
            print(f"{page.relative_to(repository)}: {page_played} commands played, {len(page_failures)} failed")
            failures += page_failures
            played += page_played
    for failure in failures:
        print(f"FAIL {failure}")
    if played == 0:
        print("FAIL: no example with its output found in README.md or docs/*.md")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
