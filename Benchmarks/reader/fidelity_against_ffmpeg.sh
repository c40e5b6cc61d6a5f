#!/bin/sh
# Compares what `zento8 convert` makes of compressed files (slot WAV: stereo,
# 96000 Hz, 24 bits) with ffmpeg's own gapless float decode of the same files:
# length, first frame above -12 dBFS and the signal-to-noise ratio of our
# output against ffmpeg's (without the last 1024 frames).
#   - a LAME MP3 and an ffmpeg AAC .m4a of 10.000 s at 44.1 kHz: ffmpeg's
#     decode is resampled with soxr at 24-bit precision, like ours; the slot
#     must hold 960000 frames and start where ffmpeg's starts;
#   - an AAC .m4a at 96 kHz: nothing is resampled, so the ratio measures the
#     decoder path alone (a 16-bit path stays near 96 dB).
# Usage: fidelity_against_ffmpeg.sh ZENTO8 WORK_DIR
# The figures also go to figures.tsv in ZENTO_BENCH_RESULTS (or WORK_DIR).
# Needs: ffmpeg (with soxr), lame, python3.
set -eu
zento8=$1 work=$2
results=${ZENTO_BENCH_RESULTS:-$work}
mkdir -p "$work" "$results"
results=$(cd "$results" && pwd)
cd "$work"

ff="ffmpeg -nostdin -hide_banner -loglevel error -y"

# Cosines from frame 0 (loud at once), a glide and a little noise, peaking
# near -3 dBFS: below full scale, so that no decoder needs to clip.
for rate in 44100 96000; do
    [ -f "src$rate.wav" ] || $ff -f lavfi -i \
        "aevalsrc=0.4*cos(2*PI*441*t)+0.2*sin(2*PI*(100+1500*t)*t)+0.05*(random(0)-0.5)|0.35*cos(2*PI*662*t)+0.2*sin(2*PI*(3000-1000*t)*t):s=$rate:d=10" \
        -c:a pcm_s16le "src$rate.wav"
done

[ -f lame.mp3 ] || lame --quiet -b 192 src44100.wav lame.mp3
[ -f aac.m4a ] || $ff -i src44100.wav -c:a aac -b:a 192k aac.m4a
[ -f aac96.m4a ] || $ff -i src96000.wav -c:a aac -b:a 256k aac96.m4a

for f in lame.mp3 aac.m4a aac96.m4a; do
    "$zento8" convert "$f" ours.wav >/dev/null
    $ff -i "$f" -af aresample=96000:resampler=soxr:precision=24 -ac 2 -f f32le -c:a pcm_f32le ref.raw
    python3 - "$f" ours.wav ref.raw "$results/figures.tsv" <<'PY'
import array, math, sys, wave

name, ours_path, ref_path, figures_path = sys.argv[1:5]
with wave.open(ours_path, "rb") as w:
    raw = w.readframes(w.getnframes())
ours = [int.from_bytes(raw[i:i + 3], "little", signed=True) / 8388608.0 for i in range(0, len(raw), 3)]
ref = array.array("f")
ref.frombytes(open(ref_path, "rb").read())

def first_loud(v):
    return next((i // 2 for i, x in enumerate(v) if abs(x) > 0.25), -1)

# The last frames are left out: ffmpeg's input to its resampler goes on into
# the encoder's padding, ours ends with the audio, so the filters' tails differ.
n = min(len(ours), len(ref)) - 2 * 1024
signal = sum(x * x for x in ref[:n])
noise = sum((a - b) ** 2 for a, b in zip(ours[:n], ref[:n]))
snr = 10 * math.log10(signal / noise) if noise > 0 else float("inf")
print(f"{name}: slot {len(ours) // 2} frames (expected 960000), ffmpeg {len(ref) // 2}; "
      f"first loud frame {first_loud(ours)} (ffmpeg {first_loud(ref)}); SNR {snr:.1f} dB")
with open(figures_path, "a") as figures:
    figures.write(f"fidelity.{name}.length_error_frames\t{abs(len(ours) // 2 - 960000)}\n")
    figures.write(f"fidelity.{name}.onset_error_frames\t{abs(first_loud(ours) - first_loud(ref))}\n")
    figures.write(f"fidelity.{name}.snr_dB\t{snr:.1f}\n")
PY
done

rm -f ours.wav ref.raw
