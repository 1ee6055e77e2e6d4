#!/usr/bin/env python3
"""Two builds of tapdeck_bench, side by side in one run: the two programs take turns (A B, then B A, ...)
for a number of rounds, each run giving the median of its repetitions, and the figures are the medians
over the rounds of each program's time and of the ratio B/A of the two runs of a round, so that a
machine whose speed drifts during the run moves both alike.

    bench/side_by_side.py BEFORE/tapdeck_bench AFTER/tapdeck_bench [--rounds N] [--cpu] [FILTER]

FILTER is a --benchmark_filter (default: presenting and tapping at 50 and 10,000 favourites). --cpu
takes the process's CPU time rather than the wall clock: steadier on a shared machine.
"""
import argparse
import json
import statistics
import subprocess
import tempfile

DEFAULT_FILTER = "BM_(Present|Tap)/(50|10000)/"


def run(program, pattern, clock):
    """One run of a program: {benchmark name: median time in µs}."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        done = subprocess.run([program, f"--benchmark_filter={pattern}", f"--benchmark_out={out.name}",
                               "--benchmark_out_format=json"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise SystemExit(f"{program} failed ({done.returncode}):\n{done.stderr}")
        rows = json.load(open(out.name))["benchmarks"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    return {row["run_name"].split("/repeats:")[0]: row[clock] * scale[row["time_unit"]]
            for row in rows if row.get("aggregate_name") == "median"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("filter", nargs="?", default=DEFAULT_FILTER)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", action="store_true")
    args = parser.parse_args()
    clock = "cpu_time" if args.cpu else "real_time"

    times = {"before": [], "after": []}
    for round_number in range(args.rounds):
        order = ["before", "after"] if round_number % 2 == 0 else ["after", "before"]
        for which in order:
            times[which].append(run(getattr(args, which), args.filter, clock))

    names = sorted(times["before"][0], key=lambda name: (name.split("/")[0], int(name.split("/")[1])))
    print(f"{args.rounds} rounds, {clock}, medians in µs")
    print("| benchmark | before | after | after / before |")
    print("|---|---|---|---|")
    for name in names:
        before = [r[name] for r in times["before"]]
        after = [r[name] for r in times["after"]]
        ratio = statistics.median(a / b for a, b in zip(after, before))
        print(f"| {name} | {statistics.median(before):,.1f} | {statistics.median(after):,.1f} | {ratio:.3f} |")


if __name__ == "__main__":
    main()
