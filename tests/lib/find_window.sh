# shellcheck shell=bash
# find_window PATTERN SECONDS [PID]: prints the id of the first visible window
# whose name matches PATTERN, waiting up to SECONDS; fails when none came up in
# time, or as soon as the process PID (the window's owner) has ended.
#
# xdotool search is asked again and again rather than with --sync: a search
# that meets a window closing while it reads the window's name dies of the X
# error (BadWindow), and --sync would end the wait with it. Programs starting
# under Wine open and close windows of their own just then.
find_window() {
  local pattern="$1" deadline=$((SECONDS + $2)) owner="${3:-}" wid
  while [ "$SECONDS" -lt "$deadline" ]; do
    wid="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)" || true
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    if [ -n "$owner" ] && ! kill -0 "$owner" 2>/dev/null; then
      return 1
    fi
    sleep 0.2
  done
  return 1
}
