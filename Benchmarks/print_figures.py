#!/usr/bin/env python3
"""Prints every figure of Benchmarks/goals.tsv against its goal, from the
results one run of scripts/bench left in RESULTS_DIR: benchmarks.json (the
benchmark program's JSON output), hyperfine's NAME.json files and figures.tsv.
Usage: print_figures.py GOALS_TSV RESULTS_DIR
Exit status 0 when every figure was measured (whether its goal holds or not),
1 when some figure is missing."""

import fnmatch
import json
import operator
import os
import re
import sys

COMPARISONS = {"<=": operator.le, "<": operator.lt, ">=": operator.ge, ">": operator.gt, "==": operator.eq}


def load_json(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def benchmark_values(results, pattern, field):
    """(label, value) for every benchmark whose name matches the pattern."""
    runs = (load_json(os.path.join(results, "benchmarks.json")) or {}).get("benchmarks", [])
    found = []
    for run in runs:
        if not fnmatch.fnmatchcase(run["name"], pattern) or run.get("error_occurred"):
            continue
        if field not in run:
            continue
        # The parts that tell the matches apart: arguments, not run options.
        label = re.sub(r"/(iterations:\d+|real_time|min_time:[\d.]+|repeats:\d+)", "", run["name"])
        found.append((label, float(run[field])))
    return found


def hyperfine_ratio(results, source):
    name, commands, kind = source.rsplit(":", 2) if source.count(":") >= 2 else (None, None, None)
    data = load_json(os.path.join(results, name + ".json")) if name else None
    if not data or "/" not in commands:
        return []
    first, second = commands.split("/", 1)
    by_command = {r["command"]: r for r in data["results"]}
    if first not in by_command or second not in by_command:
        return []
    time = (lambda r: r["mean"]) if kind == "wall" else (lambda r: r["user"] + r["system"])
    return [("", time(by_command[first]) / time(by_command[second]))]


def script_value(results, key):
    try:
        with open(os.path.join(results, "figures.tsv")) as f:
            values = dict(line.rstrip("\n").split("\t", 1) for line in f if "\t" in line)
    except OSError:
        return []
    return [("", float(values[key]))] if key in values else []


def measure(results, measured):
    kind, _, source = measured.partition(":")
    if kind == "bench":
        pattern, _, field = source.rpartition(":")
        return benchmark_values(results, pattern, field)
    if kind == "ratio":
        return hyperfine_ratio(results, source)
    if kind == "value":
        return script_value(results, source)
    raise ValueError("unknown source of a figure: " + measured)


def holds(value, goal):
    if goal in ("", "-"):
        return "—"
    op, _, limit = goal.partition(" ")
    return "yes" if COMPARISONS[op](value, float(limit)) else "NO"


def number(value):
    if value == 0 or 0.01 <= abs(value) < 1e6:
        return f"{value:.3g}" if abs(value) < 100 else f"{value:.0f}"
    return f"{value:.2e}"


def main():
    goals_path, results = sys.argv[1], sys.argv[2]
    rows, missing = [], 0

    with open(goals_path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            columns = (line.rstrip("\n").split("\t") + ["", "", ""])[:4]
            figure, measured, goal, unit = (c.strip() for c in columns)
            values = measure(results, measured)
            if not values:
                rows.append((figure, "missing", goal or "-", "NO"))
                missing += 1
            for label, value in values:
                name = f"{figure} [{label}]" if len(values) > 1 else figure
                rows.append((name, f"{number(value)} {unit}".strip(), goal or "-", holds(value, goal)))

    header = ("figure", "value", "goal", "holds")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(4)]
    for row in [header, tuple("-" * w for w in widths)] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(row, widths)).rstrip())

    with_goal = [r for r in rows if r[3] != "—"]
    print(f"\n{sum(r[3] == 'yes' for r in with_goal)} of {len(with_goal)} goals hold; {missing} figures missing.")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
