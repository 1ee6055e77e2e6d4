#!/usr/bin/env python3
"""Plays the built-in tour and the project's scenarios and compares what tapdeck-sim prints and writes
with the golden outputs kept beside this script. Paths are normalised; pictures, recordings and report
pages are compared by their SHA-256 (pages after their run-dependent parts are normalised).

    golden.py SIM SCENARIO_FOLDER            compare; exit 1 with a diff when something changed
    golden.py SIM SCENARIO_FOLDER --update   write the golden file anew
"""
import difflib
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
GOLDEN = HERE / "expected.txt"


def normalise(text, replacements):
    for old, new in replacements:
        text = text.replace(old, new)
    # The real time a run took is the one thing that differs between two runs.
    text = re.sub(r"(<dt>Real time</dt><dd>)[^<]*", r"\1<REAL>", text)
    text = re.sub(r"\(\d+\.\d\d s\)", "(<REAL>)", text)
    text = re.sub(r'time="[0-9.]+"', 'time="<REAL>"', text)
    text = re.sub(r'timestamp="[^"]*"', 'timestamp="<REAL>"', text)
    text = re.sub(r'hostname="[^"]*"', 'hostname="<HOST>"', text)
    return text


def digest_tree(folder, replacements):
    lines = []
    for path in sorted(p for p in folder.rglob("*") if p.is_file()):
        data = path.read_bytes()
        if path.suffix in (".html", ".json", ".txt", ".css", ".js"):
            data = normalise(data.decode("utf-8", "replace"), replacements).encode()
        lines.append(f"  {path.relative_to(folder)} {hashlib.sha256(data).hexdigest()[:16]}")
    return lines


def play(sim, args, work, replacements, label):
    proc = subprocess.run([sim] + args, cwd=work, capture_output=True, text=True)
    out = [f"## {label}", f"exit {proc.returncode}"]
    out += ["stdout: " + l for l in normalise(proc.stdout, replacements).splitlines()]
    out += ["stderr: " + l for l in normalise(proc.stderr, replacements).splitlines()]
    return out


def main():
    sim, scenarios = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2]).resolve()
    update = "--update" in sys.argv[3:]
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp).resolve()
        sim_dir = str(pathlib.Path(sim).resolve().parent)
        replacements = [(str(work), "<WORK>"), (str(scenarios), "<SCENARIOS>"),
                        (str(pathlib.Path(sim_dir).parent.parent), "<BUILD>")]
        replacements.append((sim, "<SIM>"))
        for command in ["run", "test", "play"]:
            lines += play(sim, [command, "--help"], work, replacements, f"{command} --help")
        lines += play(sim, ["run", "--json", "--seed", "1", "--out", "tour-out"], work, replacements, "tour --json")
        lines += digest_tree(work / "tour-out", replacements)
        for scenario in sorted(scenarios.glob("*.scenario")):
            out = f"out-{scenario.stem}"
            lines += play(sim, ["run", str(scenario), "--json", "--seed", "1", "--out", out], work, replacements,
                          f"{scenario.name} --json")
            if (work / out).exists():
                lines += digest_tree(work / out, replacements)
        lines += play(sim, ["run", "--seed", "1", "--out", "rr-out", "--record", "a.webp", "--report", "r"], work,
                      replacements, "tour --record a.webp --report r")
        lines += digest_tree(work / "r", replacements)
        lines += play(sim, ["test", str(scenarios), "-j", "1", "--seed", "1", "--out", "test-out", "--junit",
                            "junit.xml"], work, replacements, "test --junit")
        lines += ["junit: " + l for l in normalise((work / "junit.xml").read_text(), replacements).splitlines()]
        lines += [f"  a.webp {hashlib.sha256((work / 'a.webp').read_bytes()).hexdigest()[:16]}"]
    text = "\n".join(lines) + "\n"
    if update:
        GOLDEN.write_text(text)
        print(f"wrote {GOLDEN}")
        return 0
    expected = GOLDEN.read_text()
    if text == expected:
        print("golden outputs unchanged")
        return 0
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), text.splitlines(True), "expected", "now"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
