#!/usr/bin/env bash
# Games played at once in one game folder keep each other's best scores.
#
# Real simulator runs share a copy of the game folder. A run can be held
# after it has read "scores.dat" and before it writes it: its trace goes into
# a pipe that this script stops reading once the first byte has come, so the
# run stops when the pipe is full, long before its end. Then:
#   1. two games, each to its own best score, ending in either order: both
#      scores are in the table;
#   2. a hundred short games started at once: the table is whole (five
#      well-formed lines) and holds what it held before.
#
#   scores_shared.sh GAME_FOLDER SCRIPTS_FOLDER
set -euo pipefail
# One rendering thread per run: a hundred runs at once stay light.
export LP_NUM_THREADS=1
game="$1"
scripts="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

WORK="$(mktemp -d)"
declare -a held_pids=() held_fds=()
cleanup() {
  for pid in "${held_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$game"/. "$WORK"/
rm -f "$WORK/scores.dat"
cd "$WORK"

# Starts a run of script $1 (its trace into a pipe named $2) and waits until
# it has read the scores: sets HELD_PID and HELD_FD (the pipe's read end).
start_held() {
  local script="$1" pipe="$2"
  mkfifo "$pipe"
  ./glimmaze-sim --size 64x48 --trace "$pipe" "$script" >/dev/null 2>&1 &
  HELD_PID=$!
  exec {HELD_FD}<"$pipe"
  # The first trace line is written after the start-up, which read the table.
  dd bs=1 count=1 <&"$HELD_FD" >/dev/null 2>&1
  held_pids+=("$HELD_PID")
  held_fds+=("$HELD_FD")
}

# Lets the run go on to its end; fails unless it ends with status 0.
release() {
  local pid="$1" fd="$2" rc=0
  cat <&"$fd" >/dev/null
  exec {fd}<&-
  wait "$pid" || rc=$?
  [ "$rc" = 0 ] || fail "a run ended with status $rc"
}

# A game over whose score places with the name $1: the given script, named.
named_game() {
  sed "s/^name .*/name $1/" "$scripts/game_over_name.sim"
}
named_game One > one.sim
# The second walks the first column, eating its apples, then waits for the
# creatures, resuming after each lost life.
{
  echo "name Two"
  sed -n '/^down SPACE/,/^up UP/p' "$scripts/walk_column.sim"
  for _ in 1 2 3 4; do printf 'tick 500\ndown SPACE\nup SPACE\n'; done
  echo "tick 120"
} > two.sim

well_formed() {
  [ "$(wc -l < scores.dat)" = 5 ] || return 1
  LC_ALL=C grep -qvP '^[^\t\r\n]*\t-?[0-9]+\r$' scores.dat && return 1
  return 0
}

for first in one two; do
  second=$([ "$first" = one ] && echo two || echo one)
  rm -f scores.dat ./*.pipe
  start_held "$second.sim" "$second.pipe"
  ./glimmaze-sim --size 64x48 "$first.sim" >/dev/null 2>&1 || fail "$first.sim did not run"
  first_line="$(grep -m1 "^${first^}"$'\t' scores.dat)" || fail "$first's score is not in the table"
  release "$HELD_PID" "$HELD_FD"
  held_pids=()
  well_formed || fail "the table is malformed: $(od -c scores.dat | head)"
  grep -qxF "$first_line" scores.dat || fail "$first ended first and its score was lost: $(tr '\r\t\n' ' : ' < scores.dat)"
  grep -q "^${second^}"$'\t' scores.dat || fail "$second ended last and its score is missing: $(tr '\r\t\n' ' : ' < scores.dat)"
  echo "ok: $first ended first, both scores kept: $(tr '\r\t\n' ' : ' < scores.dat)"
done

# A hundred short games started at once: each reads the table, plays a few
# ticks and writes it, all of them over one another.
printf 'Ann\t50\r\nBob\t40\r\nCy\t30\r\nDee\t20\r\nEd\t10\r\n' > scores.dat
cp scores.dat before.dat
printf 'down SPACE\nup SPACE\ntick 5\ndown ESCAPE\ntick\n' > short.sim
pids=()
for _ in $(seq 1 100); do
  ./glimmaze-sim --size 64x48 short.sim >/dev/null 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || fail "a short run ended with status $?"
done
well_formed || fail "the table is malformed after a hundred games at once: $(od -c scores.dat | head)"
cmp -s scores.dat before.dat || fail "a hundred games at once changed the table: $(tr '\r\t\n' ' : ' < scores.dat)"
leftovers="$(find . -name 'scores.dat.*' | wc -l)"
[ "$leftovers" = 0 ] || fail "$leftovers temporary files left beside the table"
echo "ok: a hundred games at once leave the table whole"
