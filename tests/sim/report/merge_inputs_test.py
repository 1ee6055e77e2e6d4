#!/usr/bin/env python3
"""Through the built binary: `merge` takes exactly the shards of one run and writes nowhere it reads.

Outputs that are an input however they are spelled (a trailing slash, `.`, a symbolic or hard link, a
folder inside an input, an input inside the output) are refused before anything is written, leaving
every input as it was and no output folder behind. Inputs of other runs (other paths, another split,
another matrix), a shard missing or given twice, and damaged inputs are refused naming the file at
fault. Shards run from other working folders, or with the paths spelled otherwise, are one run.

    merge_inputs_test.py SIM
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "helpers"))
from checks import check, failures, verdict  # noqa: E402

PASSES = "orientation landscape\npresent\nexpect sliders[0].frame[2] == 568\n"
FAILS = "orientation landscape\npresent\nexpect sliders[0].frame[2] == 1\n"


def run_in(sim, cwd, *arguments):
    result = subprocess.run([sim, *arguments], capture_output=True, text=True, cwd=cwd)
    return result.returncode, result.stdout + result.stderr


def files_under(root, names):
    """Every file under the named files and folders of root, with its bytes."""
    found = {}
    for name in names:
        path = root / name
        if path.is_file():
            found[name] = path.read_bytes()
        for file in sorted(path.rglob("*")) if path.is_dir() else []:
            if file.is_file():
                found[str(file.relative_to(root))] = file.read_bytes()
    return found


def write_suite(folder, scenarios):
    folder.mkdir(parents=True)
    for name, text in scenarios.items():
        (folder / f"{name}.scenario").write_text(text)


def shards(sim, work, suite, count, prefix, *more):
    for index in range(1, count + 1):
        status, text = run_in(sim, work, "test", suite, "--seed", "1", "-j", "2", "--out", f"o-{prefix}{index}",
                              "--shard", f"{index}/{count}", "--report", f"{prefix}r{index}",
                              "--junit", f"{prefix}j{index}.xml", *more)
        if status not in (0, 1):
            failures.append(f"shard {index}/{count} of {suite}: {text}")


def places(sim, work):
    """Outputs that are, hold or lie in an input."""
    inputs = ["r1", "r2", "r3", "j1.xml", "j2.xml", "j3.xml"]
    before = files_under(work, inputs)
    os.symlink("r1", work / "link-r1")
    os.symlink("j1.xml", work / "link-j1.xml")
    os.link(work / "j1.xml", work / "hard-j1.xml")
    reports = ["r1", "r2", "r3"]
    junits = ["j1.xml", "j2.xml", "j3.xml"]
    cases = [
        (["--report", "r1/", *reports], "the merged report's folder r1/ is the input r1"),
        (["--report", "./r1/", *reports], "the merged report's folder ./r1/ is the input r1"),
        (["--report", "r1/.", *reports], "the merged report's folder r1/. is the input r1"),
        (["--report", "link-r1", *reports], "the merged report's folder link-r1 is the input r1"),
        (["--report", "r2", "link-r1", "r2", "r3"], "the merged report's folder r2 is the input r2"),
        (["--report", "r1/scenarios", *reports], "the merged report's folder r1/scenarios is inside the input r1"),
        (["--report", "r1/new/deeper", *reports], "the merged report's folder r1/new/deeper is inside the input r1"),
        (["--report", ".", *reports], "the input r1 is inside the merged report's folder ."),
        (["--report", "..", *reports], "the input r1 is inside the merged report's folder .."),
        (["--junit", "j1.xml", *junits], "the merged JUnit file j1.xml is the input j1.xml"),
        (["--junit", "./j1.xml", *junits], "the merged JUnit file ./j1.xml is the input j1.xml"),
        (["--junit", "link-j1.xml", *junits], "the merged JUnit file link-j1.xml is the input j1.xml"),
        (["--junit", "hard-j1.xml", *junits], "the merged JUnit file hard-j1.xml is the input j1.xml"),
        (["--junit", "r1/junit.xml", "--report", "m", *junits, *reports],
         "the merged JUnit file r1/junit.xml is inside the input r1"),
        (["--junit", "m/junit.xml", "--report", "m", *junits, *reports], None),
    ]
    for arguments, message in cases:
        status, text = run_in(sim, work, "merge", *arguments)
        if message is None:
            check(f"merge {' '.join(arguments)}", status, 0)
            shutil.rmtree(work / "m")
            continue
        check(f"merge {' '.join(arguments)}", (status, text), (2, f"tapdeck-sim: {message}\n"))
        check(f"the inputs after merge {' '.join(arguments)}", files_under(work, inputs) == before, True)
    check("no folder made inside an input", (work / "r1/new").exists(), False)

    # A refused merge leaves no output folder behind, however deep.
    for arguments in (["--report", "new/deep", "r1", "r2", "r2"], ["--report", "new/deep", "r1", "nothing"],
                      ["--junit", "new/deep/j.xml", "j1.xml", "j1.xml"]):
        status, _ = run_in(sim, work, "merge", *arguments)
        check(f"merge {' '.join(arguments)}: status", status, 2)
        check(f"merge {' '.join(arguments)}: no folder made", (work / "new").exists(), False)


def runs(sim, work):
    """Inputs of other runs, shards missing or twice, damaged inputs."""
    inputs = ["r1", "r2", "r3", "j1.xml", "j2.xml", "j3.xml"]
    cases = [
        (["--junit", "m.xml", "wj1.xml", "wxj1.xml"],
         "inputs of another run than wj1.xml (test suite):\n  wxj1.xml: test other"),
        (["--junit", "m.xml", "j1.xml", "j2.xml", "xj2.xml", "j3.xml"],
         "inputs of another run than j1.xml (test suite --shard I/3):\n  xj2.xml: test other --shard 2/2"),
        (["--junit", "m.xml", "j1.xml", "j2.xml", "dj1.xml"],
         "inputs of another run than j1.xml (test suite --shard I/3):\n"
         "  dj1.xml: test suite --devices iphone4,ipad --shard 1/3"),
        (["--junit", "m.xml", "j1.xml", "j3.xml"], "shard 2/3 of test suite is missing"),
        (["--junit", "m.xml", "j2.xml"], "shards 1/3 and 3/3 of test suite are missing"),
        (["--junit", "m.xml", "j1.xml", "j2.xml", "j3.xml", "j1.xml"], "j1.xml is given twice"),
        (["--junit", "m.xml", "j1.xml", "j2.xml", "j3.xml", "copy-j1.xml"],
         "shard 1/3 of test suite is given twice: j1.xml and copy-j1.xml"),
        (["--junit", "m.xml", "wj1.xml", "j1.xml", "j2.xml", "j3.xml"],
         "inputs of another run than j1.xml (test suite --shard I/3):\n  wj1.xml: test suite"),
        (["--report", "m", "r1", "r2", "xr2"],
         "inputs of another run than r1 (test suite --shard I/3):\n  xr2: test other --shard 2/2"),
        (["--report", "m", "r1", "r3"], "shard 2/3 of test suite is missing"),
        (["--junit", "m.xml", "--report", "m", "j1.xml", "j2.xml", "j3.xml", "xr1", "xr2"],
         "inputs of another run than j1.xml (test suite --shard I/3):\n  xr1: test other --shard 1/2\n"
         "  xr2: test other --shard 2/2"),
        # A damaged input is blamed, not the good ones before or after it.
        (["--junit", "m.xml", "j1.xml", "bad-name.xml", "j3.xml"],
         "bad-name.xml is not a JUnit file of tapdeck-sim test (its suite is named '')"),
        (["--junit", "m.xml", "no-properties.xml", "j2.xml", "j3.xml"],
         "no-properties.xml does not say which run of tapdeck-sim test it is of (no <properties>)"),
        (["--junit", "m.xml", "j1.xml", "bad-shard.xml", "j3.xml"],
         "bad-shard.xml does not say which run of tapdeck-sim test it is of (shard '2/x' is not I/N)"),
        (["--report", "m", "r1", "bad-run", "r3"],
         "bad-run/report.json: it does not say which run of tapdeck-sim test it is of"),
    ]
    text = (work / "j1.xml").read_text()
    shutil.copy(work / "j1.xml", work / "copy-j1.xml")
    (work / "bad-name.xml").write_text((work / "j2.xml").read_text().replace('name="tapdeck-sim"', 'name=""', 1))
    (work / "no-properties.xml").write_text(re.sub(r"<properties>.*</properties>\s*", "", text, flags=re.S))
    (work / "bad-shard.xml").write_text((work / "j2.xml").read_text().replace('value="2/3"', 'value="2/x"'))
    shutil.copytree(work / "r2", work / "bad-run")
    summary = (work / "bad-run/report.json").read_text()
    (work / "bad-run/report.json").write_text(summary.replace('"run"', '"ran"'))
    check("the damaged file lost its properties", "<properties>" in (work / "no-properties.xml").read_text(), False)
    before = files_under(work, inputs)
    for arguments, message in cases:
        status, printed = run_in(sim, work, "merge", *arguments)
        check(f"merge {' '.join(arguments)}", (status, printed), (2, f"tapdeck-sim: {message}\n"))
        check(f"merge {' '.join(arguments)}: nothing written", (work / "m").exists() or (work / "m.xml").exists(),
              False)
    check("the inputs after the refusals", files_under(work, inputs) == before, True)

    # The paths as given, relative to the working folder: spelled otherwise, or run from other folders
    # of the same files, the shards are of one run.
    for checkout in ("a", "b"):
        write_suite(work / checkout / "suite", {"p": PASSES, "q": FAILS})
    run_in(sim, work / "a", "test", "./suite/", "--seed", "1", "--out", "o", "--shard", "1/2", "--junit", "../aj1.xml")
    run_in(sim, work, "test", str(work / "b/suite"), "--seed", "1", "--out", "o", "--shard", "2/2",
           "--junit", "bj2.xml")
    status, printed = run_in(sim, work, "merge", "--junit", "ab.xml", "aj1.xml", "bj2.xml")
    check("shards of b/suite and of a/suite run from other folders", (status, printed),
          (2, "tapdeck-sim: inputs of another run than aj1.xml (test suite --shard I/2):\n"
              "  bj2.xml: test b/suite --shard 2/2\n"))
    run_in(sim, work / "b", "test", "suite", "--seed", "1", "--out", "o", "--shard", "2/2", "--junit", "../bj2.xml")
    check("shards run from two checkouts", run_in(sim, work, "merge", "--junit", "ab.xml", "aj1.xml", "bj2.xml"),
          (0, "merged 2 files: 1 passed, 1 failed\n"))
    # The merged file is the whole run's: merging it with a shard is refused, alone it merges as it is.
    check("the merged file with a shard", run_in(sim, work, "merge", "--junit", "again.xml", "ab.xml", "aj1.xml"),
          (2, "tapdeck-sim: inputs of another run than ab.xml (test suite):\n  aj1.xml: test suite --shard 1/2\n"))
    check("the merged file alone", run_in(sim, work, "merge", "--junit", "again.xml", "ab.xml"),
          (0, "merged 1 file: 1 passed, 1 failed\n"))


def main():
    sim = str(pathlib.Path(sys.argv[1]).resolve())
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch).resolve()
        write_suite(work / "suite", {"a-call": PASSES, "b-fails": FAILS, "c-row": PASSES})
        write_suite(work / "other", {"x": PASSES, "y": PASSES})
        shards(sim, work, "suite", 3, "")
        shards(sim, work, "suite", 1, "w")
        shards(sim, work, "other", 2, "x")
        shards(sim, work, "other", 1, "wx")
        shards(sim, work, "suite", 3, "d", "--devices", "iphone4,ipad")
        # r1..r3 and j1..j3 are the three shards of suite, xr1, xr2, xj1, xj2 the two of other, wj1 the
        # whole of suite, wxj1 the whole of other, dj1 a shard of suite on two devices.
        places(sim, work)
        runs(sim, work)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
