#!/usr/bin/env python3
"""Through the built binary: a `test --report` folder holds one run whole, or says on its index that the
run was cut short (SIGINT, SIGTERM) and what played; never the index of one run over the pages of another.

    report_cut_short_test.py SIM
"""
import json
import pathlib
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "helpers"))
from checks import check, failures, verdict  # noqa: E402

# Half a second or so each with a report, so that a signal lands while the run is under way.
BODY = "orientation landscape\npresent\nwait idle\n" + "tap contact 2\nwait 0.3\n" * 20
PASSES = BODY + "expect sliders[0].frame[2] == 568\n"
FAILS = BODY + "expect sliders[0].frame[2] == 1\n"
NAMES = ["a", "b", "c", "d", "e", "f"]


def write_suite(suite, text):
    suite.mkdir(exist_ok=True)
    for name in NAMES:
        (suite / f"{name}.scenario").write_text(text)


def arguments(sim, report):
    return [sim, "test", "suite", "--seed", "1", "-j", "1", "--out", "out", "--report", report]


def interrupted(sim, work, report, number, after_lines):
    """The run stopped by the signal once it printed `after_lines` results: its status and those lines."""
    process = subprocess.Popen(arguments(sim, report), cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    printed = []
    while len(printed) < after_lines:
        line = process.stdout.readline()
        if not line:
            break
        printed.append(line)
    process.send_signal(number)
    rest, err = process.communicate(timeout=60)
    printed += rest.splitlines(keepends=True)
    return process.returncode, [line.split(":")[0].split(" ")[1] for line in printed if line.startswith(("ok ", "FAIL "))], err


def index_rows(report):
    page = (report / "index.html").read_text()
    return re.findall(r'<th scope="row"><a href="([^"]+)">([^<]+)</a></th><td><span class="status \w+">(\w+)<', page)


def scenario_folders(report):
    return sorted(f"scenarios/{path.name}" for path in (report / "scenarios").iterdir())


def consistent(what, report, played, cut_by):
    """The index lists what played, linking each to a page of this run; no page of another run is left."""
    if not (report / "index.html").is_file():
        failures.append(f"{what}: no index.html; the folder holds {sorted(p.name for p in report.iterdir())}")
        return
    rows = index_rows(report)
    check(f"{what}: the index's rows", sorted(name for _, name, _ in rows), sorted(played))
    check(f"{what}: every row failed, as this run's scenarios do", {status for _, _, status in rows}, {"Failed"})
    check(f"{what}: the folders are those the index links", scenario_folders(report),
          sorted(link.rsplit("/", 1)[0] for link, _, _ in rows))
    for link, name, _ in rows:
        if "Failed" not in (report / link).read_text():
            failures.append(f"{what}: the page of {name} is not this run's")
    index = (report / "index.html").read_text()
    not_played = ", ".join(name for name in NAMES if name not in played)
    check(f"{what}: the index says so", f"Cut short by {cut_by}: {len(played)} of 6 scenarios played; not played: "
          f"{not_played}" in index, True)
    summary = json.loads((report / "report.json").read_text())
    check(f"{what}: report.json", (summary["cut_short"], sorted(e["result"]["name"] for e in summary["scenarios"])),
          (cut_by, sorted(played)))
    check(f"{what}: nothing hidden is left", [p.name for p in report.iterdir() if p.name.startswith(".")], [])


def main():
    sim = str(pathlib.Path(sys.argv[1]).resolve())
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch).resolve()
        suite = work / "suite"
        write_suite(suite, PASSES)
        whole = subprocess.run(arguments(sim, "report"), cwd=work, capture_output=True, text=True)
        check("the whole run", whole.returncode, 0)
        check("the whole run's rows", len(index_rows(work / "report")), 6)

        # Over the whole report of an earlier run, and into a new folder.
        write_suite(suite, FAILS)
        for what, report, number, cut_by in (("over a report", "report", signal.SIGINT, "SIGINT"),
                                             ("into a new folder", "new", signal.SIGTERM, "SIGTERM")):
            status, played, err = interrupted(sim, work, report, number, 2)
            check(f"{what}: the status", status, 128 + number)
            check(f"{what}: the message", err, f"tapdeck-sim: interrupted by {cut_by}\n")
            if len(played) >= 6:
                failures.append(f"{what}: the run ended before the signal came: {played}")
            consistent(what, work / report, played, cut_by)

        status, text = subprocess.run([sim, "merge", "--report", "merged", "report"], cwd=work, capture_output=True,
                                      text=True).returncode, None
        check("a report cut short is no shard to merge", status, 2)

        # A whole run after it, of one scenario fewer: the index and the folders are that run's alone.
        (suite / "f.scenario").unlink()
        again = subprocess.run(arguments(sim, "report"), cwd=work, capture_output=True, text=True)
        check("the next run", again.returncode, 1)
        check("the next run's folders", scenario_folders(work / "report"),
              [f"scenarios/00{i + 1}-{name}" for i, name in enumerate(NAMES[:5])])
        check("the next run's rows", len(index_rows(work / "report")), 5)
        check("the next run's index", "Cut short" in (work / "report/index.html").read_text(), False)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
