#!/usr/bin/env python3
"""The project's picture checks catch one avatar's changed name: the sample device with one person's
first name changed (so both the initials and the label under the avatar change) fails the scenarios
with reference pictures.

    picture_checks_test.py SIM SAMPLE_DEVICE SCENARIO_FOLDER
"""
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile


def main():
    sim, sample, scenarios = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp) / "root"
        shutil.copytree(sample, root)
        book = root / "User/Library/AddressBook/AddressBook.sqlitedb"
        with sqlite3.connect(book) as db:
            changed = db.execute("UPDATE ABPerson SET First = 'Oscar' WHERE First = 'Marcus'").rowcount
        if changed != 1:
            print(f"expected one person named Marcus in {book}, changed {changed}")
            return 1
        proc = subprocess.run([sim, "test", str(scenarios), "--root", str(root), "--seed", "1", "-j", "2",
                               "--out", str(pathlib.Path(tmp) / "out")], capture_output=True, text=True)
        print(proc.stdout + proc.stderr)
        picture_scenarios = [p.stem for p in scenarios.glob("*.scenario") if "expect snapshot" in p.read_text()]
        failed = [name for name in picture_scenarios if f"FAIL {name}: " in proc.stdout]
        if proc.returncode != 1 or sorted(failed) != sorted(picture_scenarios):
            print(f"expected every picture scenario to fail ({picture_scenarios}), failed: {failed}, "
                  f"status {proc.returncode}")
            return 1
    print(f"{len(failed)} picture checks caught the changed name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
