#!/bin/sh
# Whole-process comparison of `zento8 convert` (slot WAV: stereo, 96000 Hz,
# 24 bits, libsoxr at 24-bit precision) with ffmpeg's soxr resampler at its
# default 20-bit precision, with the same at 24 bits (the same filter as ours),
# and with ffmpeg's default resampler, side by side in one hyperfine run per
# source format; then peak memory on 30 minutes.
# libsoxr runs precisions above 20 bits on its double-precision engine and
# 20 bits or less on its single-precision one, so ffmpeg's default soxr does
# less work per sample than the 24-bit floor of the slot WAV needs.
# Usage: compare_resampler_with_ffmpeg.sh ZENTO8 WORK_DIR [RUNS]
# ZENTO8 should be a Release build without tests (build/release). The inputs
# (3 minutes of 44.1 kHz stereo as WAV, FLAC, MP3 and AAC; 30 minutes of WAV)
# are synthesised into WORK_DIR once with ffmpeg. Put WORK_DIR on tmpfs
# (/dev/shm) to compare the work: our write is complete only once fsynced and
# renamed over the old file, ffmpeg's is not, and on a shared disk that
# difference and its noise swamp the conversion.
# hyperfine's results go to convert-EXT.json in ZENTO_BENCH_RESULTS (or
# WORK_DIR), the peak memory to its figures.tsv; ZENTO_BENCH_QUICK=1 makes one
# run without warm-up on 10 s and 60 s inputs.
# Needs: hyperfine, ffmpeg (with libmp3lame and soxr), GNU time, python3.
set -eu
zento8=$1 work=$2 runs=${3:-10}
results=${ZENTO_BENCH_RESULTS:-$work}
short=180 long=1800 warmup=2
[ -n "${ZENTO_BENCH_QUICK:-}" ] && short=10 long=60 warmup=0 runs=1
mkdir -p "$work" "$results"
results=$(cd "$results" && pwd)
cd "$work"

ff="ffmpeg -nostdin -hide_banner -loglevel error -y"

# A tone, a sweep and pink noise, so that no encoder gets an easy ride.
make_wav() # seconds name
{
    [ -f "$2" ] || $ff -f lavfi -i "sine=f=440:r=44100:d=$1" -f lavfi -i "anoisesrc=c=pink:r=44100:d=$1:a=0.3" \
        -f lavfi -i "aevalsrc=0.3*sin(2*PI*(100+1000*t)*t):s=44100:d=$1" \
        -filter_complex "[0][1][2]amix=inputs=3,volume=1.5,pan=stereo|c0=c0|c1=0.8*c0" -c:a pcm_s16le "$2"
}

make_wav "$short" in3.wav
[ -f in3.flac ] || $ff -i in3.wav in3.flac
[ -f in3.mp3 ] || $ff -i in3.wav -c:a libmp3lame -b:a 192k in3.mp3
[ -f in3.m4a ] || $ff -i in3.wav -c:a aac -b:a 192k in3.m4a
make_wav "$long" in30.wav

for ext in wav flac mp3 m4a; do
    hyperfine --warmup "$warmup" --runs "$runs" --export-json "$results/convert-$ext.json" --export-markdown "result-$ext.md" \
        -n "zento8 $ext" "$zento8 convert in3.$ext a.wav" \
        -n "ffmpeg soxr $ext" "$ff -i in3.$ext -af aresample=96000:resampler=soxr -ac 2 -c:a pcm_s24le b.wav" \
        -n "ffmpeg soxr24 $ext" "$ff -i in3.$ext -af aresample=96000:resampler=soxr:precision=24 -ac 2 -c:a pcm_s24le b.wav" \
        -n "ffmpeg plain $ext" "$ff -i in3.$ext -ar 96000 -ac 2 -c:a pcm_s24le c.wav" >/dev/null
    # Ratios of wall and CPU (user + system) time against both ffmpeg runs.
    python3 - "$results/convert-$ext.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
z, s, s24, p = [r[k] for k in sorted(r, key=lambda k: ("zento8" not in k, "plain" in k, "soxr24" in k))]
cpu = lambda x: x["user"] + x["system"]
print(f'{z["command"]:>10}: wall {z["mean"]:.3f} s, cpu {cpu(z):.3f} s | '
      f'vs soxr: wall {z["mean"] / s["mean"]:.2f}, cpu {cpu(z) / cpu(s):.2f} | '
      f'vs soxr24: wall {z["mean"] / s24["mean"]:.2f}, cpu {cpu(z) / cpu(s24):.2f} | '
      f'vs plain: wall {z["mean"] / p["mean"]:.2f}, cpu {cpu(z) / cpu(p):.2f}')
PY
done

# Peak resident memory in MB, from GNU time; also written to figures.tsv.
peak_memory() # name command...
{
    name=$1
    shift
    /usr/bin/time -f "%M" -o peak.txt "$@" >/dev/null 2>&1
    mb=$(awk '{ printf "%.1f", $1 / 1024 }' peak.txt)
    echo "  $name: $mb MB"
    printf 'convert.peak_memory_MB.%s\t%s\n' "$name" "$mb" >>"$results/figures.tsv"
}

echo "peak memory, $((long / 60)) minutes of wav:"
peak_memory zento8 "$zento8" convert in30.wav a.wav
peak_memory ffmpeg_soxr $ff -i in30.wav -af aresample=96000:resampler=soxr -ac 2 -c:a pcm_s24le b.wav

rm -f a.wav b.wav c.wav peak.txt
