#!/usr/bin/env bash
# Records what the game does and makes, so a change meant to leave both alone
# can be checked byte for byte.
#
#   tools/check_no_change.sh record  OUT [BUILD]   write a record into OUT
#   tools/check_no_change.sh compare REF [BUILD]   record again, diff against REF
#
# A record holds, for every simulator script (tools/sim/scripts/*.sim) at two
# window sizes, the trace and a PNG shot after every `tick` line (a copy of the
# script with `shot` lines added), and the sha256 of every generated file in
# BUILD/game and BUILD/generated (programs excepted). BUILD defaults to ./build
# and must already be built (glimmaze-sim and the game's data). SCRIPTS (a
# space-separated list of script names without .sim) limits the scripts run.
# Exit status: 0 when compare finds no difference, 1 otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
out="${2:-}"
build="$(cd "${3:-$here/build}" && pwd)"
sizes="320x240 1024x768"
if [ "$mode" != record ] && [ "$mode" != compare ] || [ -z "$out" ]; then
  echo "usage: $0 record|compare DIR [BUILD]" >&2
  exit 2
fi

record() {  # $1: folder to fill
  local dest="$1" work script name size copy
  mkdir -p "$dest"
  dest="$(cd "$dest" && pwd)"
  # Generated files: everything but executables and the scores file.
  (cd "$build" && find game generated -type f ! -name scores.dat -print0 | sort -z |
     while IFS= read -r -d '' f; do
       if head -c 4 "$f" | grep -q $'^\x7fELF'; then continue; fi
       sha256sum "$f"
     done) > "$dest/generated.sha256"
  for script in "$here"/tools/sim/scripts/*.sim; do
    name="$(basename "$script" .sim)"
    if [ -n "${SCRIPTS:-}" ] && [[ " $SCRIPTS " != *" $name "* ]]; then continue; fi
    for size in $sizes; do
      work="$(mktemp -d)"
      cp -r "$build/game"/. "$work"/
      rm -f "$work/scores.dat" "$work"/*.png
      copy="$work/with_shots.sim"
      awk '{ print } /^[ \t]*tick/ { n++; printf "shot shot_%04d.png\n", n }' "$script" > "$copy"
      rc=0
      (cd "$work" && ./glimmaze-sim --size "$size" --trace "$dest/$name.$size.trace" "$copy" \
         > "$dest/$name.$size.stdout" 2> "$dest/$name.$size.stderr") || rc=$?
      echo "exit $rc" >> "$dest/$name.$size.stdout"
      (cd "$work" && { sha256sum shot_*.png 2>/dev/null || true; }) > "$dest/$name.$size.shots.sha256"
      if [ -f "$work/scores.dat" ]; then sha256sum < "$work/scores.dat" > "$dest/$name.$size.scores.sha256"; fi
      rm -rf "$work"
      echo "recorded $name at $size"
    done
  done
}

if [ "$mode" = record ]; then
  record "$out"
else
  now="$(mktemp -d)"
  trap 'rm -rf "$now"' EXIT
  record "$now/record" > /dev/null
  if diff -r "$out" "$now/record"; then
    echo "no change: $(find "$out" -mindepth 1 -maxdepth 1 | wc -l) files identical"
  else
    echo "CHANGED (see the diff above)"
    exit 1
  fi
fi
