#!/usr/bin/env python3
"""Prints, for each pair of benchmark cases, the other side's time over ours.

Pairs are cases named Group/Case/Ours and Group/Case/<other> (SDL, libpng,
Plain, ...). Above 1 we are faster. Reads Google Benchmark JSON output: a
file given as the argument, or standard input.

    sprite_bench --benchmark_format=json --benchmark_repetitions=5 > run.json
    bench/ratios.py run.json

With repetitions the medians are compared, else the single runs. Processor
time is used, so that other work on the machine counts less.
"""
import json
import sys


def times(benchmarks):
    """Case name -> processor time in nanoseconds, medians where present."""
    singles, medians = {}, {}
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    for entry in benchmarks:
        if entry.get("error_occurred"):
            continue
        value = entry["cpu_time"] * scale[entry.get("time_unit", "ns")]
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[entry["run_name"]] = value
        else:
            singles.setdefault(entry.get("run_name", entry["name"]), value)
    return {**singles, **medians}


def main():
    source = open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin
    measured = times(json.load(source)["benchmarks"])
    rows = []
    for name, ours in measured.items():
        case, _, side = name.rpartition("/")
        if side != "Ours":
            continue
        for other_name, other in measured.items():
            other_case, _, other_side = other_name.rpartition("/")
            if other_case == case and other_side != "Ours":
                rows.append((case, other_side, ours, other, other / ours))
    if not rows:
        print("no pairs found", file=sys.stderr)
        return 1
    width = max(len(row[0]) for row in rows)
    print(f"{'case':<{width}}  {'other':<7} {'ours ns':>10} {'other ns':>10}  other/ours")
    for case, side, ours, other, ratio in rows:
        print(f"{case:<{width}}  {side:<7} {ours:>10.1f} {other:>10.1f}  {ratio:>9.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
