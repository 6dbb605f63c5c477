#!/usr/bin/env bash
# The real game under Xvfb: a borderless window covering the whole screen,
# real key presses reach it, and Esc ends it cleanly (exit 0) after the
# shutdown sequence has written the scores file.
set -u
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
cp -r "$(dirname "$game")"/. "$work"/
rm -f "$work/scores.dat"
start_xvfb 1280x720 || fail "no Xvfb"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

cd "$work" || { echo "cannot enter $work" >&2; exit 1; }
./Glimmaze 2>"$work/stderr.txt" &
pid=$!

wid="$(timeout 30 xdotool search --sync --onlyvisible --name '^Glimmaze$' | head -n 1)"
[ -n "$wid" ] || fail "no visible window named Glimmaze"

geometry="$(xwininfo -id "$wid")"
width="$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$geometry")"
height="$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$geometry")"
left="$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' <<<"$geometry")"
top="$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' <<<"$geometry")"
if ! { [ "$width" = 1280 ] && [ "$height" = 720 ] && [ "$left" = 0 ] && [ "$top" = 0 ]; }; then
  fail "window is ${width}x${height}+${left}+${top}, not the whole 1280x720 screen"
fi

xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1
# Space starts play; an arrow key held walks; Enter does nothing.
xdotool key space
xdotool keydown Up; sleep 0.5; xdotool keyup Up
xdotool key Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the game ended before Esc"

xdotool key Escape
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "Esc did not end the game"
fi
wait "$pid"
rc=$?
[ "$rc" = 0 ] || { cat "$work/stderr.txt" >&2; fail "exit status $rc"; }
[ -f "$work/scores.dat" ] || fail "the shutdown sequence did not write scores.dat"
[ "$(wc -l <"$work/scores.dat")" = 5 ] || fail "scores.dat does not hold five lines"
rm -rf "$work"
echo "e2e game window: passed"
