#!/usr/bin/env bash
# Fuzzes one reader for a chosen time: scripts/fuzz.sh NAME SECONDS
# NAME: bmp dib jpeg wav smf scores sim_script replay settings sf2 (harnesses in fuzz/, built by
# the normal build where clang++ is present). New inputs go to
# build/fuzz/found/NAME; crashes to build/fuzz/crashes/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:?usage: scripts/fuzz.sh NAME SECONDS}"
seconds="${2:-60}"
bin="$here/build/fuzz/fuzz_$name"
[ -x "$bin" ] || { echo "no $bin: build first (needs clang++: scripts/deps.sh installs it)" >&2; exit 1; }
mkdir -p "$here/build/fuzz/found/$name" "$here/build/fuzz/crashes"
cd "$here/build/fuzz"
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
  "$bin" -max_total_time="$seconds" -malloc_limit_mb=64 -timeout=2 -artifact_prefix="$PWD/crashes/${name}-" \
  "$PWD/found/$name" "$PWD/seeds/$name" "$here/fuzz/corpus/$name"  # absolute: a harness may change folder
