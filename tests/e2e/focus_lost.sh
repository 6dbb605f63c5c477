#!/usr/bin/env bash
# Another window takes the keyboard while the hero walks with Up held, and Up
# is released over there, where the game cannot see it. The game lets the
# key go and pauses: its picture stands still. Space resumes: it moves again.
# On the title screen losing the keyboard changes nothing: Space still starts.
#
#   focus_lost.sh PATH/TO/Glimmaze
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/game_env.sh
source "$here/game_env.sh"
# shellcheck source=tests/e2e/xvfb_env.sh
source "$here/xvfb_env.sh"

make_work_folder "$1"
OTHER_PID=""
GAME_PID=""
stop_all() {
  kill_all "$GAME_PID" "$OTHER_PID" "$XVFB_PID"
  rm -rf "$WORK"
}
start_xvfb 1280x720
trap stop_all EXIT
export SDL_AUDIODRIVER=dummy

# The game's picture, as the X server holds it.
picture() { xwd -silent -id "$wid" | md5sum; }
# True when the picture changes within about a second.
moving() {
  local first
  first="$(picture)"
  for _ in $(seq 1 10); do
    sleep 0.1
    [ "$(picture)" != "$first" ] && return 0
  done
  return 1
}

(cd "$WORK" && exec ./Glimmaze --windowed=640x480 2>"$WORK/err.txt") &
GAME_PID=$!
wid="$(main_window)"
[ -n "$wid" ] || fail "no window"
xmessage -geometry +700+0 "another program" &
OTHER_PID=$!
other="$(timeout 30 xdotool search --sync --onlyvisible --class xmessage | head -n 1)"
[ -n "$other" ] || fail "no other window"

# On the title screen: the focus goes and comes back, and Space starts play.
xdotool windowfocus --sync "$other"
sleep 0.3
xdotool windowfocus --sync "$wid"
xdotool key space
sleep 0.5
moving || fail "Space after a focus change on the title did not start play"

# Walking with Up held; the keyboard goes to the other window, Up is let go there.
xdotool keydown Up
sleep 0.5
xdotool windowfocus --sync "$other"
xdotool keyup Up
sleep 0.3
if moving; then fail "the game did not pause when it lost the keyboard"; fi

# Back in the game: Space resumes, and the hero no longer walks by itself.
xdotool windowfocus --sync "$wid"
sleep 0.2
if moving; then fail "the game resumed by itself"; fi
xdotool key space
moving || fail "Space did not resume"

end_with_escape "$GAME_PID" "$wid"
GAME_PID=""
echo "focus lost during play: paused, keys let go; Space resumed"
