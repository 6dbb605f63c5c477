#!/usr/bin/env bash
# Glimmaze.exe's window under Wine on the 1280 x 1024 display of
# scripts/test-windows.sh: the default window (--windowed without a size) and
# a window asked larger than the screen (--windowed=1600x1200) both lie wholly
# on the screen, title bar included; the large one is reduced to 1152 x 864
# (90 % of the screen, its shape kept) with one line on standard error, the
# default one stays 1024 x 768 and says nothing. Esc ends each run.
# Needs the Wine session of scripts/test-windows.sh (WINEPREFIX, DISPLAY).
#
#   game_window.sh PATH/TO/Glimmaze.exe
set -euo pipefail
game="$1"
wine=/usr/lib/wine/wine64
# shellcheck source=tests/lib/find_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/find_window.sh"
: "${WINEPREFIX:?run from scripts/test-windows.sh}" "${DISPLAY:?run from scripts/test-windows.sh}"
work="$(mktemp -d)"
trap 'xdotool keyup Escape >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp -r "$(dirname "$game")"/. "$work"/
rm -f "$work/scores.dat"
screen="$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p')"
screen_w="${screen%x*}" screen_h="${screen#*x}"

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Runs the game with $1, checks its window against the client size $2 (WxH)
# and the number of stderr lines $3, then ends it with Esc.
check() {
  local option="$1" client="$2" lines="$3" wid="" info x y w h
  (cd "$work" && exec "$wine" ./Glimmaze.exe --mute "$option" </dev/null >"$work/out.txt" 2>"$work/err.txt") &
  local pid=$!
  wid="$(find_window '^Glimmaze$' 60 "$pid")" || true
  if [ -z "$wid" ]; then
    fail "$option: no window"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return
  fi
  sleep 2  # the window settles at its place
  info="$(xwininfo -id "$wid")"
  x="$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' <<<"$info")"
  y="$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' <<<"$info")"
  w="$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")"
  h="$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")"
  echo "$option: window ${w}x${h}+${x}+${y} on ${screen}"
  if ! { [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]; }; then
    fail "$option: the window ${w}x${h}+${x}+${y} leaves the ${screen} screen"
  fi
  # The frame adds at most a title bar and borders to the client size.
  local cw="${client%x*}" ch="${client#*x}"
  if ! { [ "$w" -ge "$cw" ] && [ "$w" -le $((cw + 40)) ] && [ "$h" -ge "$ch" ] && [ "$h" -le $((ch + 80)) ]; }; then
    fail "$option: the window ${w}x${h} does not hold a ${client} client area"
  fi
  # Esc on the focused window, pressed again every 5 s (four times at most)
  # while the game goes on: a window another program opened meanwhile (Wine's,
  # another test's) may have taken the focus, and the key with it.
  local status=0 press
  for press in 1 2 3 4; do
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key Escape >/dev/null 2>&1 || true
    xdotool keyup Escape >/dev/null 2>&1 || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.1
    done
    echo "$option: Esc press $press did not end the game yet"
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$option: Esc did not end the game"
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$option: exit status $status"
  local got
  got="$(grep -c . "$work/err.txt" || true)"
  [ "$got" = "$lines" ] || fail "$option: $got lines on stderr, not $lines: $(cat "$work/err.txt")"
}

check --windowed 1024x768 0
check --windowed=1600x1200 1152x864 1
grep -q "1600x1200.*1152x864" "$work/err.txt" || fail "the reduction is not said: $(cat "$work/err.txt")"
[ "$failed" -eq 0 ] && echo "ok: both windows lie on the screen at their sizes"
exit "$failed"
