#!/usr/bin/env bash
# The simulator's benchmark: a fixed minute of play at 1024x768, 1920x1080 and
# 320x240. Prints frame time (mean, median, 99th percentile, maximum), CPU
# time per frame, time to the first presented frame, peak resident memory,
# the music's CPU cost and the notes lost while the SoundFont loaded; and two
# fill probes timed between the frames of the same run, with the ratio of the
# mean frame to each, which means the same on any machine: the clear and the
# two blended, trilinear, full-screen background planes every play frame
# draws, and the one-pass floor (the clear and one opaque, trilinear,
# full-screen textured pass: the least any full-screen frame costs), and the
# time from the closing Esc to the end of the process. Then
# 1920x1080 again with the scene drawn at half the size (--render-scale 0.5).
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
soundfont="$(readlink -f /usr/share/sounds/sf2/default-GM.sf2 || true)"
echo "default SoundFont: ${soundfont:-none}"
case "$soundfont" in
  *FluidR3*) ;;
  *) echo "  (the memory figure is meant with FluidR3: scripts/deps.sh benchmark installs it)" ;;
esac
# Each run ends with Esc: the time from it to the end of the process (the
# best scores written on the way) is the way out a player waits for.
{ cat "$here/tools/sim/scripts/benchmark.sim"; echo "down ESCAPE"; } >benchmark.sim
for run in 1024x768 1920x1080 320x240 "1920x1080 --render-scale 0.5"; do
  # shellcheck disable=SC2086  # the size and its options
  set -- $run
  size="$1"; shift
  [ $# -eq 0 ] || echo "with $*:"
  rm -f scores.dat
  summary="$(./glimmaze-sim --size "$size" "$@" --summary --fill-probe --trace /dev/null benchmark.sim)"
  ended="$(date +%s%N)"
  grep -v "Esc pressed at" <<<"$summary"
  pressed="$(sed -n 's/^  Esc pressed at \([0-9]*\) ns$/\1/p' <<<"$summary")"
  if [ -n "$pressed" ]; then
    written="not written"
    [ -s scores.dat ] && written="written"
    echo "  Esc to the end of the process ms: $(( (ended - pressed) / 1000000 )) (best scores $written)"
  fi
done
