#!/bin/sh
# Times `zento8 backup` against `zip -9 -r` and `zento8 restore` against
# `unzip` on the same data set, side by side, with hyperfine.
# Usage: compare_with_zip.sh ZENTO8 PROJECT_DIR WORK_DIR
# PROJECT_DIR must hold a data set (model/, bankcollection/); the benchmark
# program leaves one in DIR/zento8-backup-bench/project when run with
#   ZENTO_BENCH_DATA_DIR=DIR ZENTO_BENCH_KEEP_DATA=1 zento8_benchmarks --benchmark_filter=Backup
# The comparisons run in rounds (ZENTO_BENCH_ROUNDS, default 3); hyperfine's
# results go to backup-N.json and restore-N.json in ZENTO_BENCH_RESULTS (or
# WORK_DIR), the median and spread over the rounds of each ratio, and the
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
rm -f "$results"/backup-*.json "$results"/restore-*.json "$results/backup.load" "$results/restore.load"
cd "$project"
"$zento8" --data-dir "$project" backup "$work/pkg.zip" >/dev/null

round=1
while [ "$round" -le "$rounds" ]; do
    cut -d' ' -f1-3 /proc/loadavg >>"$results/backup.load"
    hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/backup-$round.json" \
        -n "zento8 backup" "$zento8 --data-dir $project backup $work/pkg.zip" \
        -n "zip -9 -r" "rm -f $work/ref.zip; zip -q -9 -r $work/ref.zip model bankcollection"

    cut -d' ' -f1-3 /proc/loadavg >>"$results/restore.load"
    hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/restore-$round.json" \
        -n "zento8 restore" "$zento8 --data-dir $project restore $work/pkg.zip" \
        -n "unzip" "rm -rf $work/x; unzip -q -o $work/ref.zip -d $work/x"
    round=$((round + 1))
done

ls -l "$work/pkg.zip" "$work/ref.zip"
rounds_py="$here/../hyperfine_rounds.py"
python3 "$rounds_py" "$results" backup "backup=zento8 backup/zip -9 -r"
python3 "$rounds_py" "$results" restore "restore=zento8 restore/unzip"
