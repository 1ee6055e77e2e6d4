#!/usr/bin/env python3
"""Through the built binary: `test --last-failed` plays what failed when last played (kept in
OUT/last-run.json by the paths given), says so when that is nothing, and refuses --watch; `merge --report`
joins the shards' report folders into the report one unsharded run writes, and refuses folders that
overlap; `help language` prints the language.

    suite_runs_test.py SIM
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "helpers"))
from checks import check, failures, verdict  # noqa: E402

PASSES = "orientation landscape\npresent\nexpect sliders[0].frame[2] == 568\n"
FAILS = "orientation landscape\npresent\nexpect sliders[0].frame[2] == 1\n"


def without_times(text):
    return re.sub(r"\(\d+\.\d\d s\)", "(T s)", text)


def last_failed(sim, work):
    suite = work / "suite"
    suite.mkdir()
    for name, text in {"call": PASSES, "fail-a": FAILS, "fail-b": FAILS, "row": PASSES}.items():
        (suite / f"{name}.scenario").write_text(text)
    out = work / "out"

    def test(*arguments):
        run = subprocess.run([sim, "test", "--seed", "1", "-j", "2", "--out", str(out), *arguments],
                             capture_output=True, text=True, cwd=work)
        return run.returncode, without_times(run.stdout + run.stderr)

    def played(*arguments):
        status, text = test(*arguments)
        return status, [line.split(":")[0] for line in text.splitlines()]

    check("no earlier run", test("--last-failed", "suite"),
          (0, f"--last-failed: no earlier run of these paths in {out}/last-run.json: nothing to play\n"))
    check("the whole suite", played("suite"), (1, ["ok call (T s)", "FAIL fail-a", "FAIL fail-b", "ok row (T s)",
                                                    "2 passed, 2 failed"]))
    status, text = test("--last-failed", "suite")
    check("what failed", (status, text.splitlines()[0], [line.split(":")[0] for line in text.splitlines()[1:]]),
          (1, "--last-failed: 2 failed when these paths were last tested: fail-a, fail-b",
           ["FAIL fail-a", "FAIL fail-b", "0 passed, 2 failed"]))
    # Another set of paths has a record of its own, and leaves that of the suite.
    check("other paths", test("--last-failed", "suite/fail-a.scenario")[1],
          f"--last-failed: no earlier run of these paths in {out}/last-run.json: nothing to play\n")
    check("one file", played("suite/fail-a.scenario"), (1, ["FAIL fail-a", "0 passed, 1 failed"]))
    records = json.loads((out / "last-run.json").read_text())["runs"]
    check("records", [(r["paths"], r["failed"]) for r in records],
          [([str(suite)], [{"scenario": "fail-a"}, {"scenario": "fail-b"}]),
           ([str(suite / "fail-a.scenario")], [{"scenario": "fail-a"}])])

    # --grep picks among what failed; a fixed scenario that passes leaves the other one failed.
    (suite / "fail-a.scenario").write_text(PASSES)
    check("grep among the failed", played("--last-failed", "--grep", "-a", "suite"),
          (0, ["--last-failed", "  fail-b", "ok fail-a (T s)", "1 passed, 0 failed"]))
    check("the one left", played("--last-failed", "./suite/"), (1, ["--last-failed", "FAIL fail-b",
                                                                   "0 passed, 1 failed"]))
    (suite / "fail-b.scenario").write_text(PASSES)
    check("fixed", played("--last-failed", "suite"), (0, ["--last-failed", "ok fail-b (T s)", "1 passed, 0 failed"]))
    check("nothing failed", test("--last-failed", "suite"),
          (0, "--last-failed: nothing failed in the last run of these paths: nothing to play\n"))
    check("with --watch", test("--last-failed", "--watch", "suite"),
          (2, "tapdeck-sim: --last-failed does not go with --watch: each round of a watch plays what changed\n"))


def merged_report(sim, work):
    suite = work / "shards"
    suite.mkdir()
    for name, text in {"a-call": PASSES, "b-fails": FAILS, "c-row": PASSES}.items():
        (suite / f"{name}.scenario").write_text(text)

    def run(*arguments):
        result = subprocess.run([sim, *arguments], capture_output=True, text=True, cwd=work)
        return result.returncode, without_times(result.stdout + result.stderr)

    common = ["--seed", "1", "-j", "2"]
    run("test", "shards", *common, "--out", "o", "--report", "whole")
    for index in (1, 2):
        run("test", "shards", *common, "--out", f"o{index}", "--shard", f"{index}/2", "--report", f"r{index}",
            "--junit", f"j{index}.xml")
    check("merge", run("merge", "--junit", "j.xml", "--report", "merged", "j2.xml", "r2", "r1", "j1.xml"),
          (0, "merged 2 files: 2 passed, 1 failed\nmerged 2 reports: 2 passed, 1 failed\n"
              f"report: {work}/merged/index.html\n"))

    def index_rows(folder):
        page = (work / folder / "index.html").read_text()
        return re.findall(r'<th scope="row"><a href="([^"]+)">([^<]+)</a>', page)

    # The merged index is the unsharded run's, row for row, link for link, and every link leads to a page.
    check("rows", index_rows("merged"), index_rows("whole"))
    check("row count", len(index_rows("merged")), 3)
    for link, name in index_rows("merged"):
        page = work / "merged" / link
        if not page.is_file() or f"{name}</" not in page.read_text():
            failures.append(f"the merged index links {name} to {link}, which is not its page")
        if not (page.parent / "../../index.html").resolve().is_file():
            failures.append(f"{link}'s link back to the index leads nowhere")

    # The split of three: a-call in the first shard, b-fails and c-row in the second.
    status, text = run("merge", "--report", "twice", "r1", "r2", "r2")
    check("a shard twice", (status, text), (2, "tapdeck-sim: r2 is given twice\n"))
    status, text = run("merge", "--report", "both", "r1", "whole")
    check("a shard and the whole", (status, text), (2, "tapdeck-sim: inputs of another run than r1 (test shards "
                                                       "--shard I/2):\n  whole: test shards\n"))
    check("a folder without --report", run("merge", "--junit", "x.xml", "j1.xml", "r1"),
          (2, "tapdeck-sim: r1 is a folder: report folders are merged with --report DIR\n"))
    check("not a report", run("merge", "--report", "nothing", "shards"),
          (2, "tapdeck-sim: cannot read shards/report.json (a report folder of tapdeck-sim test has it)\n"))


def help_language(sim):
    text = subprocess.run([sim, "help", "language"], capture_output=True, text=True).stdout
    check("help language", text.splitlines()[0], "Scenario: one command a line, '#' starts a comment.")
    markdown = subprocess.run([sim, "help", "language", "--markdown"], capture_output=True, text=True).stdout
    check("help language --markdown", markdown.splitlines()[0], "# The scenario language")


def main():
    sim = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch).resolve()
        last_failed(sim, work)
        merged_report(sim, work)
        help_language(sim)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
