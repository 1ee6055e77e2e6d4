#!/usr/bin/env python3
"""The user docs hold together: every subject the long README of before had is a heading of the page
that holds it now, every relative link and #anchor of README.md and docs/*.md leads somewhere, each
docs page opens with a sentence on what it covers, and the README's first two commands are still the
two set-up commands (CI runs the second); the README counts no tests.

    docs_structure_test.py REPOSITORY
"""
import re
import sys
import unicodedata
from pathlib import Path

# Each heading of the one-page README, and the page (and heading there) that holds its text now.
HEADINGS_MOVED = [
    ("Tapdeck", "README.md", "Tapdeck"),
    ("Installing and packaging", "docs/installing.md", "Installing and packaging"),
    ("Using it", "docs/scenarios.md", "Running a scenario"),
    ("Playing with the mouse", "docs/scenarios.md", "Playing with the mouse"),
    ("Writing a scenario by playing", "docs/scenarios.md", "Writing a scenario by playing"),
    ("Scenarios", "docs/scenarios.md", "Scenarios"),
    ("Writing checks", "docs/scenarios.md", "Writing checks"),
    ("The runner", "docs/runner.md", "The runner"),
    ("Runs on save", "docs/runner.md", "Runs on save"),
    ("Growing a suite: picking by name, shards across machines, and merging", "docs/runner.md",
     "Growing a suite: picking by name, shards across machines, and merging"),
    ("Pictures", "docs/pictures-recordings-reports.md", "Pictures"),
    ("Recordings", "docs/pictures-recordings-reports.md", "Recordings"),
    ("Reports", "docs/pictures-recordings-reports.md", "Reports"),
    ("The state JSON", "docs/scenarios.md", "The state JSON"),
    ("Accessibility labels", "docs/scenarios.md", "Accessibility labels"),
    ("Checks by what the screen shows", "docs/scenarios.md", "Checks by what the screen shows"),
    ("A screen reader's walk", "docs/scenarios.md", "A screen reader's walk"),
    ("Your own files", "docs/contacts-and-roots.md", "Your own files"),
    ("Your own contacts", "docs/contacts-and-roots.md", "Your own contacts"),
    ("Settings", "docs/settings-and-files.md", "Settings"),
    ("The favourites file and the address book", "docs/settings-and-files.md",
     "The favourites file and the address book"),
    ("Deliberate behaviours", "docs/deliberate-behaviours.md", "Deliberate behaviours"),
    ("Architecture", "docs/architecture.md", "Architecture"),
    ("On the phone", "docs/phone.md", "On the phone"),
    ("Tests and fuzzing", "docs/tests-and-fuzzing.md", "Tests and fuzzing"),
    ("Benchmarks", "docs/benchmarks.md", "Benchmarks"),
    ("Measuring on a shared machine", "docs/benchmarks.md", "Measuring on a shared machine"),
    ("Figures", "docs/benchmarks.md", "Figures"),
    ("tapdeck-sim: reports and frames", "docs/benchmarks.md", "tapdeck-sim: reports and frames"),
    ("tapdeck-sim: the runner's cost per scenario", "docs/benchmarks.md",
     "tapdeck-sim: the runner's cost per scenario"),
]

# Made from the binary's command table by another step (`tapdeck-sim help language --markdown`); a
# link to it is let through while the file is not there.
GENERATED_PAGES = {"docs/scenario-language.md"}

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(([^()\s]+)(?:\s+\"[^\"]*\")?\)")


def outside_fences(text):
    """The page's lines outside fenced blocks, with their numbers."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        opening = re.match(r"^(```+|~~~+)", line)
        if fence:
            if opening and line.startswith(fence):
                fence = None
            continue
        if opening:
            fence = opening.group(1)
            continue
        yield number, line


def prose_lines(text):
    """The page's lines outside fenced and indented blocks, with their numbers, inline code blanked out."""
    for number, line in outside_fences(text):
        if line.startswith("    "):
            continue
        yield number, re.sub(r"`[^`]*`", lambda code: " " * len(code.group(0)), line)


def headings(text):
    """The page's headings, as written (inline code kept, without its backticks)."""
    found = []
    for _, line in outside_fences(text):
        heading = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if heading:
            found.append(heading.group(1))
    return found


def anchor_of(heading):
    """GitHub's anchor for a heading: lower case, formatting and punctuation dropped, spaces as hyphens."""
    text = heading.replace("`", "").lower()
    text = "".join(c for c in text if c in " -_" or unicodedata.category(c)[0] in "LN")
    return text.replace(" ", "-")


def anchors(text):
    seen = {}
    result = set()
    for heading in headings(text):
        anchor = anchor_of(heading)
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        result.add(anchor if count == 0 else f"{anchor}-{count}")
    return result


def check_links(repository, pages):
    failures = []
    for page in pages:
        text = page.read_text(encoding="utf-8")
        for number, line in prose_lines(text):
            for target in LINK.findall(line):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue
                path_part, _, anchor = target.partition("#")
                linked = (page.parent / path_part).resolve() if path_part else page
                name = linked.relative_to(repository).as_posix() if linked.is_relative_to(repository) else str(linked)
                where = f"{page.relative_to(repository)}:{number}: {target}"
                if not linked.exists():
                    if name not in GENERATED_PAGES:
                        failures.append(f"{where}: no file {name}")
                    continue
                if anchor:
                    if linked.suffix != ".md":
                        failures.append(f"{where}: an anchor into a file that is not a page")
                    elif anchor not in anchors(linked.read_text(encoding="utf-8")):
                        failures.append(f"{where}: {name} has no heading with the anchor #{anchor}")
    return failures


def check_headings(repository):
    failures = []
    for before, page, now in HEADINGS_MOVED:
        path = repository / page
        if not path.is_file():
            failures.append(f"'{before}': its page {page} is missing")
        elif now not in headings(path.read_text(encoding="utf-8")):
            failures.append(f"'{before}': {page} has no heading '{now}'")
    return failures


def check_openings(repository, pages):
    """Each docs page starts with its title and then a sentence saying what it covers."""
    failures = []
    for page in pages:
        if page.name == "README.md" or page.relative_to(repository).as_posix() in GENERATED_PAGES:
            continue
        lines = [line for line in page.read_text(encoding="utf-8").split("\n") if line.strip()]
        if len(lines) < 2 or not lines[0].startswith("# ") or not re.match(r"^[A-Z`*]", lines[1]):
            failures.append(f"{page.relative_to(repository)}: does not open with a title and a sentence")
    return failures


def check_setup_commands(repository):
    commands = re.findall(r"^    \$ (.*)$", (repository / "README.md").read_text(encoding="utf-8"), re.M)
    if commands[:2] != ["bash scripts/run.sh", "bash scripts/test.sh"]:
        return [f"README.md: its first two indented commands are {commands[:2]}, not the two set-up "
                "commands (.ci/run runs the second)"]
    return []


def check_no_test_count(repository):
    """The README says what the test command runs, not how many tests there are: a count is wrong
    with the next test added (the benchmarks page keeps the counts of its measurements, as measured)."""
    failures = []
    text = (repository / "README.md").read_text(encoding="utf-8")
    for number, line in enumerate(text.split("\n"), 1):
        for count in re.findall(r"\b\d[\d,]* tests\b(?! failed out of)", line):
            failures.append(f"README.md:{number}: '{count}' goes stale with the next test: say what runs, not how many")
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().split("\n")[-1].strip())
        return 2
    repository = Path(sys.argv[1]).resolve()
    pages = [repository / "README.md"] + sorted((repository / "docs").glob("*.md"))
    failures = (check_headings(repository) + check_links(repository, pages) + check_openings(repository, pages)
                + check_setup_commands(repository) + check_no_test_count(repository))
    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(pages)} pages, {len(HEADINGS_MOVED)} headings of before: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
