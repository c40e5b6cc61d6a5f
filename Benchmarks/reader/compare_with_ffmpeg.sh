#!/bin/sh
# Times `zento8 convert` (slot WAV: stereo, 96000 Hz, 24 bits) against ffmpeg
# doing the same conversion, side by side in one hyperfine run per format, and
# measures peak memory on a 30-minute file.
# Usage: compare_with_ffmpeg.sh ZENTO8 WORK_DIR [RUNS]
# The inputs (3 minutes of 44.1 kHz stereo as WAV, FLAC, MP3 and AAC, and
# 30 minutes of WAV and MP3) are synthesised into WORK_DIR once with sox,
# lame and ffmpeg. Needs: hyperfine, sox, lame, ffmpeg, GNU time.
set -eu
zento8=$1 work=$2 runs=${3:-10}
mkdir -p "$work"
cd "$work"

# A tone, a sweep and pink noise, so no encoder gets an easy ride.
make_wav() # seconds name
{
    [ -f "$2" ] || sox -n -r 44100 -b 16 -c 2 "$2" synth "$1" sine 440 sine 100-12000 synth "$1" pinknoise mix gain -6
}

make_wav 180 in3.wav
[ -f in3.flac ] || sox in3.wav in3.flac
[ -f in3.mp3 ] || lame --quiet -b 192 in3.wav in3.mp3
[ -f in3.m4a ] || ffmpeg -loglevel error -i in3.wav -c:a aac -b:a 192k in3.m4a
make_wav 1800 in30.wav
[ -f in30.mp3 ] || lame --quiet -b 192 in30.wav in30.mp3

for ext in wav flac mp3 m4a; do
    hyperfine --warmup 2 --runs "$runs" --export-markdown "result-$ext.md" \
        -n "zento8 $ext" "$zento8 convert in3.$ext a.wav" \
        -n "ffmpeg $ext" "ffmpeg -y -loglevel error -i in3.$ext -ar 96000 -ac 2 -c:a pcm_s24le b.wav"
done

for ext in wav mp3; do
    echo "peak memory, 30 minutes of $ext:"
    /usr/bin/time -v "$zento8" convert "in30.$ext" a.wav 2>&1 >/dev/null | grep -E "Maximum resident|Elapsed"
    /usr/bin/time -v ffmpeg -y -loglevel error -i "in30.$ext" -ar 96000 -ac 2 -c:a pcm_s24le b.wav 2>&1 |
        grep -E "Maximum resident|Elapsed" | sed 's/^/  ffmpeg: /'
done

rm -f a.wav b.wav
