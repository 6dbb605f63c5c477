#!/usr/bin/env bash
# A real game, played with xdotool for about a minute of game time (2000
# frames or more of the 25 ms frame timer), recorded
# (--record) and traced (--trace): walking, eating, a jump, a pause, F11 there
# and back, the window menu's About box, lives lost with Up held through the one-second pause, a game over
# whose name is typed a letter at a time over many frames, the best-scores
# table. The simulator's replay of the recording gives the game's trace line
# for line; so does the game's own --replay, which keys pressed meanwhile do
# not change, and which writes no scores. A second --replay is paused with P
# (its trace stands still) and ended with Esc.
#
#   replay.sh PATH/TO/Glimmaze PATH/TO/glimmaze-sim
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/game_env.sh
source "$here/game_env.sh"
# shellcheck source=tests/e2e/xvfb_env.sh
source "$here/xvfb_env.sh"

make_work_folder "$1"
cp "$2" "$WORK/"
GAME_PID=""
stop_all() {
  kill_all "$GAME_PID" "$XVFB_PID"
  if [ -n "${REPLAY_KEEP:-}" ]; then cp -r "$OUT" "$REPLAY_KEEP"; fi  # for a look at what failed
  rm -rf "$WORK"
}
start_xvfb 1280x720
trap stop_all EXIT
export SDL_AUDIODRIVER=dummy
OUT="$WORK/out"
mkdir -p "$OUT"

# The game's last traced frame's value of field $1 (the trace is flushed
# every second, and its last line may be cut short by the flush: the line
# before it then tells).
last() { tail -n 2 "$OUT/game.trace" 2>/dev/null | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" | tail -n 1; }
# Waits (up to 120 s) until field $1 of the last frame is $2.
wait_for() {
  for _ in $(seq 1 1200); do
    [ "$(last "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the game's $1 never became $2 (last line: $(tail -n 1 "$OUT/game.trace"))"
}

# Waits until the game has run $1 more frames.
wait_frames() {
  local until=$(($(last tick) + $1))
  for _ in $(seq 1 1200); do
    [ "$(last tick)" -ge "$until" ] && return 0
    sleep 0.1
  done
  fail "the game stopped at frame $(last tick)"
}

(cd "$WORK" && exec ./Glimmaze --windowed=640x480 --record "$OUT/game.replay" --trace "$OUT/game.trace" \
   2>"$OUT/game.err") &
GAME_PID=$!
wid="$(main_window)"
[ -n "$wid" ] || fail "no window"
xdotool windowfocus --sync "$wid"
sleep 0.5
xdotool key space                       # start
wait_for splash 0
# Before the enemies come near: a pause, a jump, F11 there and back, the
# window menu's About box (play goes on behind it); each waits for the game
# to show it (the trace is flushed every second), so a slow machine plays
# the same game.
xdotool key p; wait_for paused 1
xdotool key p; wait_for paused 0
xdotool keydown ctrl; wait_for jumping 1; xdotool keyup ctrl
wait_for jumping 0
xdotool key F11; sleep 1                 # full screen and back to the window
wid="$(main_window)"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key F11; sleep 1
wid="$(main_window)"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key alt+space; sleep 0.5
xdotool key a; sleep 1                   # About
xdotool key Return; sleep 0.5            # its OK (at play Enter does nothing)
xdotool keydown Up; sleep 1.2; xdotool keyup Up       # walk the first column, eating
xdotool keydown Left; sleep 0.4; xdotool keyup Left   # turn
xdotool keydown Up; sleep 0.6; xdotool keyup Up
# Three lives lost, Up held each time until a second after the catch.
for lives in 2 1 0; do
  xdotool keydown Up
  wait_for lives "$lives"
  sleep 1.5
  xdotool keyup Up
  [ "$lives" = 0 ] && break
  wait_frames 300                        # the lost life's screen stays until Space
  xdotool key space
done
wait_for over 1
sleep 1
for letter in B o b; do                  # the name, slowly
  xdotool type --delay 300 "$letter"
  sleep 0.4
done
xdotool key Return
# The best-scores table, for 200 frames and until the game has run 2000:
# the steps above timed by the clock give fewer frames on a busy machine.
shown="$(last tick)"
wait_frames $((shown < 1800 ? 2000 - shown : 200))
press_escape "$GAME_PID" "$wid"
GAME_PID=""
[ "$RC" = 0 ] || fail "the recorded game ended with $RC"

rec="$OUT/game.replay"
head -n 1 "$rec" | grep -qx '# Glimmaze replay' || fail "no replay header: $(head -n 1 "$rec")"
grep -qx '# size 640x480' "$rec" || fail "the header has not the window's size"
for line in 'down SPACE' 'down UP' 'up UP' 'down CTRL' 'down P' 'down F11' 'down ALT+SPACE' 'dialog down A' \
            'dialog tick.*' 'dialog text B' \
            'dialog text o' 'dialog down RETURN' 'down ESCAPE'; do
  grep -qx "$line" "$rec" || fail "the recording lacks a line '$line'"
done
frames="$(($(wc -l <"$OUT/game.trace") - 1))"
[ "$frames" -ge 1800 ] || fail "only $frames frames recorded"
grep -q '"jumping":1' "$OUT/game.trace" || fail "no jump in the trace"
grep -q '"paused":1' "$OUT/game.trace" || fail "no pause in the trace"
grep -q '"best":\[\["Bob",' "$OUT/game.trace" || fail "Bob is not first in the table"
[ "$(sed -n 's/.*"score":\([0-9]*\).*/\1/p' "$OUT/game.trace" | sort -n | tail -n 1)" -gt 0 ] || fail "nothing eaten"

# The simulator's replay, in a game folder without scores (the recording
# brings the table it started with).
rm -f "$WORK/scores.dat"
(cd "$WORK" && ./glimmaze-sim --trace "$OUT/sim.trace" "$rec" 2>"$OUT/sim.err") ||
  fail "the simulator's replay failed: $(cat "$OUT/sim.err")"
cmp "$OUT/game.trace" "$OUT/sim.trace" ||
  fail "the simulator's replay differs from the game: $(diff "$OUT/game.trace" "$OUT/sim.trace" | head -n 4)"

# The game's own replay, with keys pressed meanwhile: the same trace, no scores.
rm -f "$WORK/scores.dat"
(cd "$WORK" && exec ./Glimmaze --replay "$rec" --trace "$OUT/replay.trace" 2>"$OUT/replay.err") &
GAME_PID=$!
wid="$(main_window)"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
for key in Up Left space ctrl m a Return; do
  xdotool key "$key"
  sleep 0.3
done
for _ in $(seq 1 1200); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait_end "$GAME_PID"
GAME_PID=""
[ "$RC" = 0 ] || fail "--replay ended with $RC: $(cat "$OUT/replay.err")"
cmp "$OUT/game.trace" "$OUT/replay.trace" ||
  fail "--replay differs from the game: $(diff "$OUT/game.trace" "$OUT/replay.trace" | head -n 4)"
[ ! -e "$WORK/scores.dat" ] || fail "--replay wrote scores"

# P pauses the replay (its trace stands still), P again resumes, Esc ends it.
(cd "$WORK" && exec ./Glimmaze --replay "$rec" --trace "$OUT/paused.trace" 2>"$OUT/paused.err") &
GAME_PID=$!
wid="$(main_window)"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1
xdotool key p
sleep 1.5                                 # the trace is flushed every second
before="$(wc -l <"$OUT/paused.trace")"
sleep 1.5
[ "$(wc -l <"$OUT/paused.trace")" = "$before" ] || fail "P did not pause the replay"
xdotool key p
sleep 1.5
[ "$(wc -l <"$OUT/paused.trace")" -gt "$before" ] || fail "P did not resume the replay"
press_escape "$GAME_PID" "$wid"
GAME_PID=""
[ "$RC" = 0 ] || fail "Esc: --replay ended with $RC"
[ "$(wc -l <"$OUT/paused.trace")" -lt "$(wc -l <"$OUT/game.trace")" ] || fail "Esc did not end the replay early"
[ ! -e "$WORK/scores.dat" ] || fail "--replay wrote scores"
# The recording cut short at bytes across it (a game killed): each replays
# without an error, and its trace, up to its last line (a dialog left open by
# the cut is answered with Esc), is the game's.
size="$(wc -c <"$rec")"
for part in 1 3 5 7 9 11; do
  head -c "$((size * part / 13 + part))" "$rec" >"$OUT/cut.replay"
  (cd "$WORK" && ./glimmaze-sim --trace "$OUT/cut.trace" "$OUT/cut.replay" 2>"$OUT/cut.err") ||
    fail "a recording cut at $part/13 failed: $(cat "$OUT/cut.err")"
  n="$(($(wc -l <"$OUT/cut.trace") - 1))"
  cmp -s <(head -n "$n" "$OUT/cut.trace") <(head -n "$n" "$OUT/game.trace") ||
    fail "a recording cut at $part/13 replays otherwise"
done

# Replays the game refuses before its window opens: exit status 2 and the reason.
sed 's/^# format 1$/# format 9/' "$rec" >"$OUT/other.replay"
printf 'tick\n' >"$OUT/script.sim"
for c in "$OUT/none.replay|cannot read the replay" "$OUT/other.replay|is a replay of format 9; this version replays format 1" \
         "$OUT/script.sim|not a replay"; do
  file="${c%%|*}"
  rc=0
  (cd "$WORK" && ./Glimmaze --replay "$file" >/dev/null 2>"$OUT/refused.err") || rc=$?
  [ "$rc" = 2 ] || fail "--replay $file: exit status $rc, not 2"
  grep -qF -- "${c#*|}" "$OUT/refused.err" || fail "--replay $file: $(cat "$OUT/refused.err")"
done
sed 's/^# game .*/# game 0.0.1/' "$rec" >"$OUT/old.replay"
(cd "$WORK" && ./glimmaze-sim --trace "$OUT/old.trace" "$OUT/old.replay" 2>"$OUT/old.err") || fail "another version's replay failed"
grep -q "warning: .*recorded by Glimmaze 0.0.1" "$OUT/old.err" || fail "no warning for another version: $(cat "$OUT/old.err")"
cmp -s "$OUT/game.trace" "$OUT/old.trace" || fail "another version's header changed the replay"

echo "recorded $frames frames; the simulator's replay and --replay give the game's trace; P paused, Esc ended"
