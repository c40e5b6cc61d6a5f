#!/bin/sh
# Makes the benchmark data set without the benchmark program: 15 banks of four
# 4-second slots (96 kHz, 24-bit stereo, two tones and a little noise, about
# 138 MB), the same content as Benchmarks/BenchmarkDataSet.h, through
# `zento8 assign`. Needs ffmpeg for the signals.
# Usage: make_full_set.sh ZENTO8 PROJECT_DIR [SECONDS_PER_SLOT (default 4)]
set -eu
zento8=$1 project=$2 seconds=${3:-4}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$project"

seed=0
for bank in $(seq 1 15); do
    for slot in A B C D; do
        f1=$(echo "0.002 + 0.0005 * $seed" | bc -l)
        f2=$(echo "0.013 + 0.0003 * $seed" | bc -l)
        tone="0.4*sin(n*$f1)+0.2*sin(n*$f2)"
        ffmpeg -v error -y -f lavfi -i "aevalsrc=$tone+0.01*random(0)|0.8*($tone)+0.01*random(1):s=96000:d=$seconds" \
            -c:a pcm_s24le "$scratch/b${bank}$slot.wav"
        "$zento8" --data-dir "$project" assign "$bank" "$slot" "$scratch/b${bank}$slot.wav" >/dev/null
        seed=$((seed + 1))
    done
done
du -sh "$project/model/samples"
