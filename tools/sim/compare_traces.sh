#!/usr/bin/env bash
# Runs every simulator script (tools/sim/scripts/*.sim) with two builds of
# glimmaze-sim, each in a fresh copy of its own game folder, at two window
# sizes, and compares what they say byte for byte: the trace, the exit status
# and the scores file the script leaves (pictures are not compared: text is
# drawn with each system's fonts).
#
#   tools/sim/compare_traces.sh REFERENCE_GAME OTHER_GAME [RUNNER...]
#
# REFERENCE_GAME and OTHER_GAME are game folders holding glimmaze-sim (or
# glimmaze-sim.exe) and the data files; RUNNER prefixes the other one's
# command (e.g. wine for a Windows build). SCRIPTS (names without .sim)
# limits the scripts run; SIZES the window sizes (default 320x240 1024x768). Exit status: 0 when everything matches, 1 otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: $0 REFERENCE_GAME OTHER_GAME [RUNNER...]" >&2
  exit 2
fi
reference="$(cd "$1" && pwd)"
other="$(cd "$2" && pwd)"
shift 2
sizes="${SIZES:-320x240 1024x768}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sim_of() {  # game folder -> the simulator's file name in it
  if [ -f "$1/glimmaze-sim.exe" ]; then echo glimmaze-sim.exe; else echo glimmaze-sim; fi
}

# run GAME OUT SCRIPT SIZE [RUNNER...]: the script's trace, status and scores file in OUT.*
run() {
  local game="$1" out="$2" script="$3" size="$4" folder sim rc=0
  shift 4
  folder="$(mktemp -d "$work/game.XXXXXX")"
  cp -r "$game"/. "$folder"/
  rm -f "$folder/scores.dat" "$folder"/*.png
  cp "$script" "$folder/script.sim"
  sim="$(sim_of "$folder")"
  (cd "$folder" && "$@" "./$sim" --size "$size" --trace trace.txt script.sim >"$out.stdout" 2>"$out.stderr") ||
    rc=$?
  echo "exit $rc" >"$out.status"
  mv "$folder/trace.txt" "$out.trace" 2>/dev/null || : >"$out.trace"
  if [ -f "$folder/scores.dat" ]; then cp "$folder/scores.dat" "$out.scores"; else : >"$out.scores"; fi
  rm -rf "$folder"
}

failed=0
count=0
for script in "$here"/tools/sim/scripts/*.sim; do
  name="$(basename "$script" .sim)"
  if [ -n "${SCRIPTS:-}" ] && [[ " $SCRIPTS " != *" $name "* ]]; then continue; fi
  for size in $sizes; do
    run "$reference" "$work/ref" "$script" "$size" &
    run "$other" "$work/other" "$script" "$size" "$@" &
    wait
    lines="$(wc -l <"$work/ref.trace")"
    count=$((count + 1))
    if [ "$lines" -eq 0 ]; then
      echo "$name at $size: the reference wrote no trace" >&2
      cat "$work/ref.stderr" >&2
      failed=1
      continue
    fi
    same=1
    for part in status trace scores; do
      if ! cmp -s "$work/ref.$part" "$work/other.$part"; then
        same=0
        echo "$name at $size: the $part differs" >&2
        diff "$work/ref.$part" "$work/other.$part" | head -20 >&2 || true
      fi
    done
    if [ "$same" -eq 1 ]; then
      echo "$name at $size: $lines trace lines identical"
    else
      tail -5 "$work/other.stderr" >&2
      failed=1
    fi
  done
done
[ "$count" -gt 0 ] || { echo "compare_traces: no script matched SCRIPTS" >&2; exit 2; }
exit "$failed"
