#!/bin/sh
# Times `zento8 export` (reading every file back, and with --no-verify)
# against `cp -r` of the same WAV files, side by side, with hyperfine; each
# run writes into an empty folder. The export syncs the drive before it
# reports completion, so cp is followed by `sync -f` too.
# Usage: compare_with_cp.sh ZENTO8 PROJECT_DIR WORK_DIR
# PROJECT_DIR must hold a data set; the benchmark program leaves one in
# DIR/zento8-device-bench/project when run with
#   ZENTO_BENCH_DATA_DIR=DIR ZENTO_BENCH_KEEP_DATA=1 zento8_benchmarks --benchmark_filter=FullDeviceSet
# hyperfine's results go to export.json in ZENTO_BENCH_RESULTS (or WORK_DIR);
# ZENTO_BENCH_QUICK=1 makes one run of each without warm-up.
# Without the benchmark program, Benchmarks/dataset/make_full_set.sh makes it.
set -eu
zento8=$1 project=$2 work=$3
results=${ZENTO_BENCH_RESULTS:-$work}
runs=7 warmup=1
[ -n "${ZENTO_BENCH_QUICK:-}" ] && runs=1 warmup=0
mkdir -p "$work" "$results"

hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/export.json" \
    -n "zento8 export" --prepare "rm -rf $work/drive; mkdir -p $work/drive" \
        "$zento8 --data-dir $project export $work/drive" \
    -n "zento8 export --no-verify" --prepare "rm -rf $work/drive; mkdir -p $work/drive" \
        "$zento8 --data-dir $project export --no-verify $work/drive" \
    -n "cp -r" --prepare "rm -rf $work/cp" \
        "cp -r $project/model/samples $work/cp && sync -f $work/cp"
