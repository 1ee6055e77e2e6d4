#!/usr/bin/env python3
"""Plays the built-in tour and the project's scenarios and compares what tapdeck-sim prints and writes
with the golden outputs kept beside this script. Paths are normalised; report pages are compared by their
SHA-256 after their run-dependent parts are normalised; pictures by the SHA-256 of their decoded pixels
(with their size), so that a change of encoder that leaves the pixels alone changes no digest. The
tour's first picture, the row sliding in mid-animation, is checked that way like every other.

    golden.py SIM SCENARIO_FOLDER            compare; exit 1 with a diff when something changed
    golden.py SIM SCENARIO_FOLDER --update   write the golden file anew (the one way to renew it)

Exits 77 when ImageMagick, which decodes the pictures, is missing (scripts/install-deps.sh installs it).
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


# ImageMagick through its Debian path (another `convert` may come first in PATH) decodes the pictures.
CONVERT = "/usr/bin/convert"
IDENTIFY = "/usr/bin/identify"


def decoded_pixels(path):
    """What a picture shows, decoded: its size, frame count and the RGBA samples of every frame as a
    viewer shows it (each frame of an animation drawn over the ones before)."""
    sizes = subprocess.run([IDENTIFY, "-format", "%Wx%H\n", str(path)], capture_output=True, text=True, check=True)
    frames = sizes.stdout.split()
    pixels = subprocess.run([CONVERT, str(path), "-coalesce", "-depth", "8", "rgba:-"], capture_output=True,
                            check=True).stdout
    return frames[0], len(frames), pixels


def digest(path, replacements):
    data = path.read_bytes()
    if path.suffix in (".png", ".jpg", ".webp", ".gif"):
        size, frames, pixels = decoded_pixels(path)
        shown = f"{size}, {frames} frames" if frames > 1 else size
        return f"{shown}, pixels {hashlib.sha256(pixels).hexdigest()[:16]}"
    if path.suffix in (".html", ".json", ".txt", ".css", ".js"):
        data = normalise(data.decode("utf-8", "replace"), replacements).encode()
    return hashlib.sha256(data).hexdigest()[:16]


def digest_tree(folder, replacements):
    return [f"  {path.relative_to(folder)} {digest(path, replacements)}"
            for path in sorted(p for p in folder.rglob("*") if p.is_file())]


def play(sim, args, work, replacements, label):
    proc = subprocess.run([sim] + args, cwd=work, capture_output=True, text=True)
    out = [f"## {label}", f"exit {proc.returncode}"]
    out += ["stdout: " + l for l in normalise(proc.stdout, replacements).splitlines()]
    out += ["stderr: " + l for l in normalise(proc.stderr, replacements).splitlines()]
    return out


def main():
    for tool in (CONVERT, IDENTIFY):
        if not os.access(tool, os.X_OK):
            print(f"missing: {tool} is not installed (ImageMagick, scripts/install-deps.sh installs it)")
            return 77
    sim, scenarios = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2]).resolve()
    update = "--update" in sys.argv[3:]
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp).resolve()
        sim_dir = str(pathlib.Path(sim).resolve().parent)
        replacements = [(str(work), "<WORK>"), (str(scenarios), "<SCENARIOS>"),
                        (str(pathlib.Path(sim_dir).parent.parent), "<BUILD>")]
        replacements.append((sim, "<SIM>"))
        for command in ["run", "test", "merge", "play"]:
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
        lines += [f"  a.webp {digest(work / 'a.webp', replacements)}"]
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
