#!/usr/bin/env bash
# The simulator's benchmark: a fixed minute of play at 1024x768, 1920x1080 and
# 320x240. Prints frame time (mean, median, 99th percentile, maximum), CPU
# time per frame, time to the first presented frame, peak resident memory
# (from a run of its own, without the probes below), the music's CPU cost and
# the notes lost while the SoundFont loaded; and two
# fill probes timed between the frames of the same run, with the ratio of the
# mean frame to each, which means the same on any machine: the clear and the
# two blended, trilinear, full-screen background planes every play frame
# draws, and the one-pass floor (the clear and one opaque, trilinear,
# full-screen textured pass: the least any full-screen frame costs), and the
# time from the closing Esc to the end of the process. Then
# 1920x1080 again with the scene drawn at half the size (--render-scale 0.5).
# A benchmark, not a test: it judges nothing.
#
#   tools/sim/benchmark.sh [--soundfont FILE]
#
# --soundfont FILE: the runs see FILE as the system's default SoundFont
# (/usr/share/sounds/sf2/default-GM.sf2) through a bind mount in a mount
# namespace of their own (root only), so the machine's stays as it is.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
default_sf2=/usr/share/sounds/sf2/default-GM.sf2
own_sf2=""
if [ "${1:-}" = --soundfont ]; then
  own_sf2="$(readlink -f "${2:-}" || true)"
  if [ -z "${2:-}" ] || [ ! -f "$own_sf2" ] || [ ! -r "$own_sf2" ]; then
    echo "benchmark: --soundfont wants a readable SoundFont file" >&2; exit 2
  fi
  if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null; then
    echo "benchmark: --soundfont mounts the file over $default_sf2 in a private mount namespace: run it as root (with unshare)" >&2; exit 2
  fi
  if [ ! -e "$default_sf2" ]; then
    echo "benchmark: --soundfont needs a system default SoundFont to stand in for ($default_sf2 is missing)" >&2; exit 2
  fi
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: $0 [--soundfont FILE]" >&2; exit 2; }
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
soundfont="${own_sf2:-$(readlink -f "$default_sf2" || true)}"
echo "default SoundFont: ${soundfont:-none}"
case "$soundfont" in
  *FluidR3*) ;;
  *) echo "  (the memory figure is meant with FluidR3: scripts/deps.sh benchmark installs it, or --soundfont FILE)" ;;
esac
# Each run ends with Esc: the time from it to the end of the process (the
# best scores written on the way) is the way out a player waits for.
{ cat "$here/tools/sim/scripts/benchmark.sim"; echo "down ESCAPE"; } >benchmark.sim
# The simulator with the given arguments, seeing the SoundFont given.
sim() {
  if [ -n "$own_sf2" ]; then
    # shellcheck disable=SC2016  # expanded by the inner shell
    unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$own_sf2" "$default_sf2" ./glimmaze-sim "$@"
  else
    ./glimmaze-sim "$@"
  fi
}
for run in 1024x768 1920x1080 320x240 "1920x1080 --render-scale 0.5"; do
  # shellcheck disable=SC2086  # the size and its options
  set -- $run
  size="$1"; shift
  [ $# -eq 0 ] || echo "with $*:"
  # The game alone first, for its memory: the probes' drawing costs the
  # driver memory of its own (their shaders, their full-window passes).
  rm -f scores.dat
  peak="$(sim --size "$size" "$@" --summary --trace /dev/null benchmark.sim | grep "peak resident memory")"
  rm -f scores.dat
  summary="$(sim --size "$size" "$@" --summary --fill-probe --trace /dev/null benchmark.sim)"
  ended="$(date +%s%N)"
  grep -v "Esc pressed at" <<<"$summary" | sed "s/^  peak resident memory.*/$peak/"
  pressed="$(sed -n 's/^  Esc pressed at \([0-9]*\) ns$/\1/p' <<<"$summary")"
  if [ -n "$pressed" ]; then
    written="not written"
    [ -s scores.dat ] && written="written"
    echo "  Esc to the end of the process ms: $(( (ended - pressed) / 1000000 )) (best scores $written)"
  fi
done
