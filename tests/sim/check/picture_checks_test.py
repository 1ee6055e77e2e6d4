#!/usr/bin/env python3
"""Every reference picture of the project's scenarios catches a changed name: on the sample device with
the first names of the people the pictures show changed (so the label under the avatar changes, and the
initials of one drawn without a photo), each `expect snapshot` line fails, and nothing else does.

The scenarios with reference pictures are played from a copy in which the changed names are written
in place of the old ones, so that a tap by name still reaches its person and every line before a
picture check passes; --keep-going plays each scenario to its end, so that a second picture check of a
scenario runs after the first has failed.

    picture_checks_test.py SIM SAMPLE_DEVICE SCENARIO_FOLDER
"""
import pathlib
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

# Marcus is drawn with his photo (the landscape fan-out shows him alone); Priya without one, by her
# initials (the portrait fan-out shows her alone).
RENAMED = {"Marcus": "Oscar", "Priya": "Nadia"}
SNAPSHOT = re.compile(r"^expect snapshot (\S+)")
FAILED_SNAPSHOT = re.compile(r"(\S+\.scenario):(\d+): expected snapshot (\S+) ")


def renamed(text):
    for old, new in RENAMED.items():
        text = re.sub(rf"\b{old}\b", new, text)
    return text


def main():
    sim, sample, scenarios = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        root = tmp / "root"
        shutil.copytree(sample, root)
        book = root / "User/Library/AddressBook/AddressBook.sqlitedb"
        with sqlite3.connect(book) as db:
            for old, new in RENAMED.items():
                changed = db.execute("UPDATE ABPerson SET First = ? WHERE First = ?", (new, old)).rowcount
                if changed != 1:
                    print(f"expected one person named {old} in {book}, changed {changed}")
                    return 1

        # The picture scenarios, copied with the new names; each of their picture checks, by file and line.
        played = tmp / "scenarios"
        shutil.copytree(scenarios / "pictures", played / "pictures")
        checks = set()
        for scenario in sorted(scenarios.glob("*.scenario")):
            lines = scenario.read_text().splitlines()
            found = {(scenario.name, number, match.group(1))
                     for number, line in enumerate(lines, 1) if (match := SNAPSHOT.match(line))}
            if found:
                checks |= found
                (played / scenario.name).write_text(renamed(scenario.read_text()))
        pictures = {picture for _, _, picture in checks}
        every_picture = {f"pictures/{p.name}" for p in (scenarios / "pictures").glob("*.png")}
        if pictures != every_picture:
            print(f"the scenarios check {sorted(pictures)}, the folder holds {sorted(every_picture)}")
            return 1

        proc = subprocess.run([sim, "test", str(played), "--root", str(root), "--seed", "1", "-j", "2",
                               "--keep-going", "--out", str(tmp / "out")], capture_output=True, text=True)
        print(proc.stdout + proc.stderr)
        failures = [line for line in proc.stdout.splitlines()
                    if line.startswith("FAIL ") or (line.startswith("  ") and not line.startswith("  warning:"))]
        caught = set()
        for failure in failures:
            match = FAILED_SNAPSHOT.search(failure)
            if not match:
                print(f"a failure that is not a picture check: {failure}")
                return 1
            caught.add((pathlib.Path(match.group(1)).name, int(match.group(2)), match.group(3)))
        if proc.returncode != 1 or caught != checks:
            missed = sorted(f"{name}:{number}: {picture}" for name, number, picture in checks - caught)
            print(f"status {proc.returncode}; picture checks that did not catch the changed names: {missed}")
            return 1
    print(f"each of the {len(checks)} picture checks ({', '.join(sorted(pictures))}) caught the changed names")
    return 0


if __name__ == "__main__":
    sys.exit(main())
