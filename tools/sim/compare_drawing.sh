#!/usr/bin/env bash
# Plays a script twice, drawn the straightforward way and the game's way, with
# a shot every EVERY ticks, and compares every pair of shots with picture-diff
# and the two traces byte for byte. A developer's check of the drawing, slow
# at large sizes; the picture test does the same on a short script.
#
#   tools/sim/compare_drawing.sh [SCRIPT [SIZE [EVERY [BUILD]]]]
#   (defaults: tools/sim/scripts/benchmark.sim 1024x768 20 ./build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${4:-$here/build}" && pwd)"
script="$(realpath "${1:-$here/tools/sim/scripts/benchmark.sim}")"
size="${2:-1024x768}"
every="${3:-20}"
cmake --build "$build" -j2 --target glimmaze-sim picture-diff >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for mode in reference game; do
  mkdir -p "$work/$mode"
  cp -r "$build/game"/. "$work/$mode"/
  rm -f "$work/$mode/scores.dat"
done
# Every "tick N" becomes ticks of at most EVERY, each followed by a shot.
awk -v every="$every" '
  $1 == "tick" { n = ($2 == "" ? 1 : $2)
                 while (n > 0) { k = (n < every ? n : every); print "tick " k; print "shot shot" (++s) ".png"; n -= k }
                 next }
  { print }' "$script" >"$work/shots.sim"
(cd "$work/reference" && ./glimmaze-sim --straightforward --size "$size" --trace trace.jsonl "$work/shots.sim")
(cd "$work/game" && ./glimmaze-sim --size "$size" --trace trace.jsonl "$work/shots.sim")
cmp "$work/reference/trace.jsonl" "$work/game/trace.jsonl" && echo "traces identical"
for shot in "$work/reference"/shot*.png; do
  name="$(basename "$shot")"
  line="$("$build/tools/sim/picture-diff" "$shot" "$work/game/$name")" || true  # its line says OUTSIDE
  echo "$name: $line"
done | sort -t' ' -k2 -n -r >"$work/report"
head -5 "$work/report"
# Shots outside the tolerance by a few pixels only sort below the head.
tail -n +6 "$work/report" | grep OUTSIDE || true
grep -c "within tolerance" "$work/report" | sed 's/$/ shots within tolerance/'
! grep -q OUTSIDE "$work/report"
