#!/usr/bin/env python3
"""Sums up rounds of one side-by-side comparison: hyperfine's NAME-1.json,
NAME-2.json, ... in RESULTS_DIR, each holding every command of the comparison.
For each pair A/B it takes the ratio of the median wall times within each
round (the commands of a round ran within seconds of each other), and writes
the median, lowest and highest of these ratios over the rounds, with the
number of rounds, to figures.tsv as KEY.median, KEY.min, KEY.max, KEY.rounds;
the load averages the compare script noted (NAME.load, one line per round)
go there as NAME.load.median and NAME.load.max. A table of it is printed.
Usage: hyperfine_rounds.py RESULTS_DIR NAME KEY=A/B [KEY=A/B ...]"""

import glob
import json
import os
import re
import statistics
import sys


def main():
    results, name, pairs = sys.argv[1], sys.argv[2], sys.argv[3:]
    rounds = []

    for path in sorted(glob.glob(os.path.join(results, name + "-*.json")),
                       key=lambda p: int(re.search(r"-(\d+)\.json$", p).group(1))):
        with open(path) as f:
            rounds.append({r["command"]: statistics.median(r["times"]) for r in json.load(f)["results"]})

    if not rounds:
        print(f"hyperfine_rounds.py: no rounds of {name} in {results}", file=sys.stderr)
        return 1

    lines = []
    print(f"{name}: {len(rounds)} rounds; ratio of median wall times per round")

    for pair in pairs:
        key, _, commands = pair.partition("=")
        first, second = commands.split("/", 1)
        ratios = [r[first] / r[second] for r in rounds if first in r and second in r]

        if not ratios:
            continue

        median = statistics.median(ratios)
        lines += [f"{key}.median\t{median:.4f}", f"{key}.min\t{min(ratios):.4f}",
                  f"{key}.max\t{max(ratios):.4f}", f"{key}.rounds\t{len(ratios)}"]
        print(f"  {first} / {second}: median {median:.3f}, {min(ratios):.3f} to {max(ratios):.3f}"
              f"  ({', '.join(f'{x:.3f}' for x in ratios)})")

    for command in rounds[0]:
        times = [r[command] * 1000 for r in rounds if command in r]
        print(f"  {command}: median of round medians {statistics.median(times):.1f} ms"
              f" ({min(times):.1f} to {max(times):.1f})")

    try:
        with open(os.path.join(results, name + ".load")) as f:
            loads = [float(line.split()[0]) for line in f if line.strip()]
        if loads:
            lines += [f"{name}.load.median\t{statistics.median(loads):.2f}", f"{name}.load.max\t{max(loads):.2f}"]
            print(f"  load average (1 min) at the rounds: {', '.join(f'{x:.2f}' for x in loads)}")
    except OSError:
        pass

    with open(os.path.join(results, "figures.tsv"), "a") as f:
        f.writelines(line + "\n" for line in lines)

    return 0


if __name__ == "__main__":
    sys.exit(main())
