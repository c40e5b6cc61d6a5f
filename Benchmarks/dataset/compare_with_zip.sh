#!/bin/sh
# Times `zento8 backup` against `zip -9 -r` and `zento8 restore` against
# `unzip` on the same data set, side by side, with hyperfine.
# Usage: compare_with_zip.sh ZENTO8 PROJECT_DIR WORK_DIR
# PROJECT_DIR must hold a data set (model/, bankcollection/); the benchmark
# program leaves one in DIR/zento8-backup-bench/project when run with
#   ZENTO_BENCH_DATA_DIR=DIR ZENTO_BENCH_KEEP_DATA=1 zento8_benchmarks --benchmark_filter=Backup
# hyperfine's results go to backup.json and restore.json in ZENTO_BENCH_RESULTS
# (or WORK_DIR); ZENTO_BENCH_QUICK=1 makes one run of each without warm-up.
# Without the benchmark program, Benchmarks/dataset/make_full_set.sh makes it.
set -eu
zento8=$1 project=$2 work=$3
results=${ZENTO_BENCH_RESULTS:-$work}
runs=5 warmup=1
[ -n "${ZENTO_BENCH_QUICK:-}" ] && runs=1 warmup=0
mkdir -p "$work" "$results"
cd "$project"
"$zento8" --data-dir "$project" backup "$work/pkg.zip" >/dev/null

hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/backup.json" \
    -n "zento8 backup" "$zento8 --data-dir $project backup $work/pkg.zip" \
    -n "zip -9 -r" "rm -f $work/ref.zip; zip -q -9 -r $work/ref.zip model bankcollection"

hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/restore.json" \
    -n "zento8 restore" "$zento8 --data-dir $project restore $work/pkg.zip" \
    -n "unzip" "rm -rf $work/x; unzip -q -o $work/ref.zip -d $work/x"
ls -l "$work/pkg.zip" "$work/ref.zip"
