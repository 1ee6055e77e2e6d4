#!/usr/bin/env python3
"""The speed figures of a tapdeck_bench run, from its JSON output (medians of the repetitions).

    build/release/bench/tapdeck_bench --benchmark_out=bench.json --benchmark_out_format=json
    python3 bench/figures.py bench.json          # wall clock
    python3 bench/figures.py --cpu bench.json    # the process's CPU time, steadier on a shared machine
"""
import json
import sys


def medians(path, clock):
    with open(path) as file:
        run = json.load(file)
    result = {}
    for row in run["benchmarks"]:
        if row.get("aggregate_name") != "median":
            continue
        name = row["run_name"].split("/repeats:")[0]
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row["time_unit"]]
        result[name] = {"us": row[clock] * scale, "allocs": row.get("allocs_per_favourite"),
                        "new": row.get("new_per_favourite")}
    return result


def main():
    args = sys.argv[1:]
    clock = "real_time"
    if args and args[0] == "--cpu":
        clock = "cpu_time"
        args = args[1:]
    if len(args) != 1:
        sys.exit("usage: figures.py [--cpu] BENCH.json")
    m = medians(args[0], clock)

    def us(name, n):
        row = m.get(f"{name}/{n}")
        return row["us"] if row else float("nan")

    print("| benchmark | " + " | ".join(f"N={n}" for n in (10, 50, 1000, 10000)) + " |")
    print("|---|---|---|---|---|")
    names = sorted({key.split("/")[0] for key in m if "/" in key})
    for name in names:
        cells = []
        for n in (10, 50, 1000, 10000):
            row = m.get(f"{name}/{n}")
            if not row:
                cells.append("")
                continue
            text = f"{row['us']:.1f} µs"
            if row["allocs"] is not None:
                text += f" ({row['allocs']:.1f} allocs, {row['new']:.1f} new /fav)"
            cells.append(text)
        print(f"| {name} | " + " | ".join(cells) + " |")
    print()
    flat = (us("BM_Present", 10000) / 10000) / (us("BM_Present", 50) / 50)
    print(f"BM_Present/50: {us('BM_Present', 50) / 1000:.3f} ms (target <= 0.3)")
    print(f"per-favourite cost, N=10000 over N=50: {flat:.2f} (target <= 1.2)")
    for n in (50, 10000):
        parts = us("BM_FavouritesRead", n) + us("BM_AddressBookReads", n) + us("BM_ThumbnailHeaders", n)
        print(f"BM_Present over its parts at {n}: {us('BM_Present', n) / parts:.2f} (target <= 1.1)")
    for n in (50, 10000):
        floor = us("BM_FavouritesRead", n) / us("BM_PropertyListFloor", n)
        print(f"BM_FavouritesRead over BM_PropertyListFloor at {n}: {floor:.2f} (target <= 1.5)")
    for n in (50, 10000):
        row = m.get(f"BM_Present/{n}")
        if row and row["allocs"] is not None:
            print(f"heap allocations per favourite in BM_Present/{n}: {row['allocs']:.1f} in all, "
                  f"{row['new']:.1f} by operator new (target <= 15)")


if __name__ == "__main__":
    main()
