#!/usr/bin/env bash
# The simulator's benchmark: a fixed minute of play at 1024x768, 1920x1080 and
# 320x240. Prints frame time (mean, median, 99th percentile, maximum), CPU
# time per frame, time to the first presented frame, peak resident memory,
# the music's CPU cost and the notes lost while the SoundFont loaded; and the
# fill probe (the clear and the two blended, trilinear, full-screen background
# planes every play frame draws), timed between the frames of the same run,
# with the ratio of the mean frame to it, which means the same on any machine.
# A benchmark, not a test: it judges nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$here/build"
if [ ! -x "$build/game/glimmaze-sim" ]; then
  "$here/scripts/deps.sh"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target glimmaze-sim
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/game"/. "$work"/
rm -f "$work/scores.dat"
cd "$work"
for size in 1024x768 1920x1080 320x240; do
  ./glimmaze-sim --size "$size" --summary --fill-probe --trace /dev/null "$here/tools/sim/scripts/benchmark.sim"
done
