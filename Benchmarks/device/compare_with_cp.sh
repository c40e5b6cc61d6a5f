#!/bin/sh
# Times `zento8 export` (reading every file back, and with --no-verify)
# against `cp -r` of the same WAV files, side by side, with hyperfine; each
# run writes into an empty folder. The export syncs the drive before it
# reports completion, so cp is followed by `sync -f` too.
# What each side writes: cp copies the 60 slot WAVs whole (2 304 104 bytes
# each, 138 MB); the export copies the 30 whole slots byte for byte and
# writes the 30 trimmed ones with 20 ms less audio and a plain 44-byte header
# (11 580 bytes fewer each, 0.25 % of the bytes), plus the settings file
# (about 24 kB) and 15 bank folders. The export also starts the tool, loads
# the data set and, unless --no-verify, reads every file back from the drive.
# Usage: compare_with_cp.sh ZENTO8 PROJECT_DIR WORK_DIR
# PROJECT_DIR must hold a data set; the benchmark program leaves one in
# DIR/zento8-device-bench/project when run with
#   ZENTO_BENCH_DATA_DIR=DIR ZENTO_BENCH_KEEP_DATA=1 zento8_benchmarks --benchmark_filter=FullDeviceSet
# The comparison runs in rounds (ZENTO_BENCH_ROUNDS, default 3), each with
# every command; hyperfine's results go to export-N.json in ZENTO_BENCH_RESULTS
# (or WORK_DIR), the median and spread over the rounds of each ratio, and the
# machine's load, to its figures.tsv (Benchmarks/hyperfine_rounds.py).
# ZENTO_BENCH_QUICK=1 makes one round of one run of each without warm-up.
# Without the benchmark program, Benchmarks/dataset/make_full_set.sh makes it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
zento8=$1 project=$2 work=$3
results=${ZENTO_BENCH_RESULTS:-$work}
runs=${ZENTO_BENCH_RUNS:-3} warmup=1 rounds=${ZENTO_BENCH_ROUNDS:-5}
[ -n "${ZENTO_BENCH_QUICK:-}" ] && runs=1 warmup=0 rounds=1
mkdir -p "$work" "$results"
rm -f "$results"/export-*.json "$results/export.load"

round=1
while [ "$round" -le "$rounds" ]; do
    cut -d' ' -f1-3 /proc/loadavg >>"$results/export.load"
    hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/export-$round.json" \
        -n "zento8 export" --prepare "rm -rf $work/drive; mkdir -p $work/drive" \
            "$zento8 --data-dir $project export $work/drive" \
        -n "zento8 export --no-verify" --prepare "rm -rf $work/drive; mkdir -p $work/drive" \
            "$zento8 --data-dir $project export --no-verify $work/drive" \
        -n "cp -r" --prepare "rm -rf $work/cp" \
            "cp -r $project/model/samples $work/cp && sync -f $work/cp"
    round=$((round + 1))
done

python3 "$here/../hyperfine_rounds.py" "$results" export \
    "export.verify=zento8 export/cp -r" "export.no_verify=zento8 export --no-verify/cp -r"
