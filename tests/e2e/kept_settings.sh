#!/usr/bin/env bash
# The player's settings across runs of the real game under Xvfb: started full
# screen, F11 gives a window; quit and start again, the game comes back in the
# same window. A window the player resized and M are kept too; an option on
# the command line wins for its run and is not saved; a damaged file gives
# the defaults and one line on standard error; a settings folder that cannot
# be written keeps nothing, says so once, and the game plays on;
# --reset-settings forgets the file.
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
settings="$XDG_CONFIG_HOME/glimmaze/settings.ini"
full=1600x900+0+0

# Starts the game with the given options, waits for its window at geometry
# $1; sets PID and WID.
start() {
  local want="$1"; shift
  : >err.txt
  ./Glimmaze "$@" 2>err.txt &
  PID=$!
  WID="$(main_window)"
  [ -n "$WID" ] || { kill "$PID"; fail "no window ($*)"; }
  expect_geometry "$WID" "$want" "at start ($*)"
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
}
key() { xdotool windowfocus --sync "$WID" 2>/dev/null || true; xdotool key "$1"; }
setting() { sed -n "s/^$1 = //p" "$settings"; }
no_stderr() { [ ! -s err.txt ] || fail "$1: the game wrote to stderr: $(cat err.txt)"; }

# No file: full screen, as designed; F11 gives the default window, kept.
start "$full"
[ ! -e "$settings" ] || fail "a settings file before any change"
key F11
expect_geometry "$WID" 1024x768+288+66 "after F11"
end_with_escape "$PID" "$WID"
no_stderr "F11"
{ [ "$(setting fullscreen)" = no ] && [ "$(setting window)" = 1024x768 ]; } ||
  fail "F11 to a window was not kept: $(cat "$settings")"

# It comes back in the same window. The player resizes it and presses M.
start 1024x768+288+66
xdotool windowsize "$WID" 700 500
expect_geometry "$WID" 700x500+288+66 "after resizing"
key m
for _ in $(seq 1 50); do [ "$(setting sound)" = off ] && break; sleep 0.1; done
end_with_escape "$PID" "$WID"
no_stderr "resize and M"
{ [ "$(setting window)" = 700x500 ] && [ "$(setting sound)" = off ]; } ||
  fail "the resized window or M was not kept: $(cat "$settings")"

# The resized window, centred; the command line wins and is not saved.
start 700x500+450+200
end_with_escape "$PID" "$WID"
kept="$(cat "$settings")"
start 800x600+400+150 --windowed=800x600
end_with_escape "$PID" "$WID"
start "$full" --fullscreen
end_with_escape "$PID" "$WID"
[ "$(cat "$settings")" = "$kept" ] || fail "an option was saved: $(cat "$settings")"

# A damaged file: the defaults for what cannot be read, one line on stderr.
printf 'fullscreen = no\nwindow = 99x99\n\001\002\377 binary\n' >"$settings"
start 1024x768+288+66
end_with_escape "$PID" "$WID"
{ [ "$(wc -l <err.txt)" = 1 ] && grep -q "settings.ini" err.txt; } ||
  fail "a damaged file: stderr is not one line about it: $(cat err.txt)"

# --reset-settings: the file goes, the defaults come back.
start "$full" --reset-settings
end_with_escape "$PID" "$WID"
[ ! -e "$settings" ] || fail "--reset-settings left the file"
no_stderr "--reset-settings"

# A settings folder that cannot be made (a file stands in its place).
rm -rf "$XDG_CONFIG_HOME"
echo "not a folder" >"$XDG_CONFIG_HOME"
start "$full"
key F11
expect_geometry "$WID" 1024x768+288+66 "F11 with nowhere to keep it"
key F11
expect_geometry "$WID" "$full" "F11 twice with nowhere to keep it"
kill -0 "$PID" 2>/dev/null || fail "the game ended when the settings could not be kept"
end_with_escape "$PID" "$WID"
{ [ "$(wc -l <err.txt)" = 1 ] && grep -q "settings not kept" err.txt; } ||
  fail "an unwritable folder: stderr is not one line about it: $(cat err.txt)"

cd / && rm -rf "$work"
echo "e2e kept settings: passed"
