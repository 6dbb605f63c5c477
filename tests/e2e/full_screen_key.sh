#!/usr/bin/env bash
# F11 on the real game under Xvfb: --windowed=800x600 opens a centred 800 x 600
# window; F11 makes it cover the screen, F11 again gives the window back; a
# game started full screen becomes a centred 1024 x 768 window. On a 1280 x 720
# screen the default window (F11, or --windowed alone) is the 4 : 3 window of
# 90 % of the screen's height, centred, and a given size larger than the
# screen shrinks to the same 90 % with one line on standard error. The game
# keeps running throughout and ends cleanly with Esc. Every run starts without
# saved settings.
set -u
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"
# shellcheck source=tests/e2e/game_env.sh
. "$here/game_env.sh"

make_work_folder "$game"
work="$WORK"
start_xvfb 1600x900 || fail "no Xvfb"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
cd "$work" || fail "no work folder"

run() {
  local first="$1" second="$2"; shift 2
  rm -rf "$XDG_CONFIG_HOME"  # every run as the first: no settings kept by the last
  ./Glimmaze "$@" 2>>stderr.txt &
  local pid=$!
  local wid
  wid="$(main_window)"
  [ -n "$wid" ] || { kill "$pid"; fail "no window ($*)"; }
  expect_geometry "$wid" "$first" "at start ($*)"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key space
  xdotool key F11
  expect_geometry "$wid" "$second" "after F11 ($*)"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key F11
  expect_geometry "$wid" "$first" "after F11 twice ($*)"
  kill -0 "$pid" 2>/dev/null || fail "the game ended ($*)"
  end_with_escape "$pid" "$wid"
}

run 800x600+400+150 1600x900+0+0 --windowed=800x600
run 1600x900+0+0 1024x768+288+66
[ ! -s stderr.txt ] || fail "the game wrote to stderr on 1600x900: $(cat stderr.txt)"

# A 1280 x 720 screen: 90 % of its height is 648.
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null
start_xvfb 1280x720 || fail "no 1280x720 Xvfb"
run 1280x720+0+0 864x648+208+36
run 864x648+208+36 1280x720+0+0 --windowed
[ ! -s stderr.txt ] || fail "the default window wrote to stderr: $(cat stderr.txt)"
run 1152x648+64+36 1280x720+0+0 --windowed=1920x1080
if ! { [ "$(wc -l <stderr.txt)" = 1 ] && grep -q "1920x1080 .*1152x648" stderr.txt; }; then
  fail "a window too large for the screen: stderr is not one line naming both sizes: $(cat stderr.txt)"
fi

cd / && rm -rf "$work"
echo "e2e full-screen key: passed"
