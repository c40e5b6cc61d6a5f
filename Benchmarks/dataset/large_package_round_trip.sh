#!/bin/sh
# One-off, not part of CI: backup and restore of a data set whose package is
# larger than 4 GB (zip64), every slot longer than 1 GB, with `unzip -t` on
# the package and a byte-for-byte comparison of the restored samples.
# Needs ffmpeg for the signal and about 4 x SLOTS GB free in WORK_DIR (samples, package, the restore's
# work folder); WORK_DIR is deleted at the end unless KEEP=1.
# Usage: large_package_round_trip.sh ZENTO8 WORK_DIR [SLOTS (default 6)]
set -eu
zento8=$1 work=$2 slots=${3:-6}
project=$work/project
mkdir -p "$work"
df -h "$work"

# 30 minutes of 96 kHz, 24-bit stereo (1.04 GB): two tones and a little noise.
ffmpeg -v error -y -f lavfi -i "aevalsrc=0.4*sin(n*0.002)+0.2*sin(n*0.013)+0.01*random(0)|0.3*sin(n*0.002)+0.2*sin(n*0.011)+0.01*random(1):s=96000:d=1800" \
    -c:a pcm_s24le "$work/source.wav"

i=0
while [ "$i" -lt "$slots" ]; do
    bank=$((i / 4 + 1))
    slot=$(echo ABCD | cut -c$((i % 4 + 1)))
    "$zento8" --data-dir "$project" assign "$bank" "$slot" "$work/source.wav" >/dev/null
    i=$((i + 1))
done
rm -f "$work/source.wav"
(cd "$project/model/samples" && md5sum ./* | sort) >"$work/before.md5"
du -sh "$project/model/samples"

echo "== backup"
/usr/bin/time -f "backup: %e s wall, %M KB peak" "$zento8" --data-dir "$project" backup "$work/pkg.zip"
ls -l "$work/pkg.zip"
echo "== unzip -t"
unzip -t -q "$work/pkg.zip"
echo "== restore"
/usr/bin/time -f "restore: %e s wall, %M KB peak" "$zento8" --data-dir "$project" restore "$work/pkg.zip"
(cd "$project/model/samples" && md5sum ./* | sort) >"$work/after.md5"
cmp "$work/before.md5" "$work/after.md5" && echo "restored samples identical"

[ "${KEEP:-0}" = 1 ] || rm -rf "$work"
