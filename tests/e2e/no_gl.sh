#!/usr/bin/env bash
# The real game on an X server without OpenGL (no GLX): one box
# "ChoosePixelFormat failed" (a native box, its own process), then the game
# runs on without a picture and Esc ends it with status 0; a signal while the
# box is open ends the game and the box with it.
set -u
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"
# shellcheck source=tests/e2e/game_env.sh
. "$here/game_env.sh"

start_xvfb 1280x720 -extension GLX || fail "no Xvfb"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
make_work_folder "$game"
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT

# The box's process: the game's child, waited for up to 30 s.
box_process() {
  local child=""
  for _ in $(seq 1 300); do
    child="$(pgrep -P "$1" | head -n 1)"
    [ -n "$child" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  echo "$child"
}

(cd "$WORK" && exec ./Glimmaze 2>"$WORK/err.txt") &
pid=$!
box="$(box_process "$pid")"
[ -n "$box" ] || { cat "$WORK/err.txt" >&2; fail "no box process (the game ended)"; }
grep -qx '\[message box\] Glimmaze: ChoosePixelFormat failed' "$WORK/err.txt" ||
  { cat "$WORK/err.txt" >&2; fail "the box is not on standard error"; }
# The box is closed (its process ends, as after OK; under Xvfb without a
# window manager SDL's box never finishes mapping, so it cannot be clicked).
sleep 1
kill "$box"
for _ in $(seq 1 100); do kill -0 "$box" 2>/dev/null || break; sleep 0.1; done
kill -0 "$box" 2>/dev/null && fail "the box did not close"
sleep 1
kill -0 "$pid" 2>/dev/null || { wait_end "$pid"; fail "the game ended after the box (status $RC)"; }
wid="$(main_window)"
end_with_escape "$pid" "$wid"
[ "$(grep -c 'message box' "$WORK/err.txt")" = 1 ] || { cat "$WORK/err.txt" >&2; fail "more than one box"; }
echo "no GL: one box, then ran without a picture, Esc ended it"

# SIGTERM while the box is open: the game ends (status 0, scores written), the box too.
rm -f "$WORK/scores.dat"
(cd "$WORK" && exec ./Glimmaze 2>"$WORK/err.txt") &
pid=$!
box="$(box_process "$pid")"
[ -n "$box" ] || fail "no box process the second time"
kill -TERM "$pid"
wait_end "$pid"; rc="$RC"
[ "$rc" = 0 ] || { cat "$WORK/err.txt" >&2; fail "SIGTERM during the box: exit status $rc"; }
[ -f "$WORK/scores.dat" ] || fail "SIGTERM during the box: scores.dat not written"
sleep 0.5
kill -0 "$box" 2>/dev/null && { kill "$box"; fail "the box outlived its game"; }
echo "no GL: SIGTERM during the box ended the game and the box"
# Killed outright (SIGKILL) while the box is open: the box goes with it.
(cd "$WORK" && exec ./Glimmaze 2>"$WORK/err.txt") &
pid=$!
box="$(box_process "$pid")"
[ -n "$box" ] || fail "no box process the third time"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
for _ in $(seq 1 50); do kill -0 "$box" 2>/dev/null || break; sleep 0.1; done
kill -0 "$box" 2>/dev/null && { kill "$box"; fail "the box outlived its killed game"; }
echo "no GL: the box ended with its killed game"
echo "e2e no GL: passed"
