# shellcheck shell=bash
# Sourced by end-to-end tests of the real game: a copy of the game folder to
# run in, and waiting for the game's window and for its end.
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/lib/find_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/find_window.sh"

# Copies the game folder into a fresh temporary one, sets WORK.
make_work_folder() {
  WORK="$(mktemp -d)"
  cp -r "$(dirname "$1")"/. "$WORK"/
  rm -f "$WORK/scores.dat"
  # The player's settings of this run only, never the machine's.
  export XDG_CONFIG_HOME="$WORK/config"
}

# The game's visible full-screen window (prints its id), waiting up to 30 s.
main_window() {
  find_window '^Glimmaze$' 30
}

# A menu entry's value of key $2 (the first line that sets it).
entry_value() { sed -n "s/^$2=//p" "$1" | head -n 1; }

# A menu entry's command line as words in the array exec_argv: the string
# escapes first, then the quoting rule (the shell's own double quoting).
# shellcheck disable=SC2034  # filled by exec_words, read by the scripts that source this file
exec_argv=()
exec_words() {
  local line
  line="$(entry_value "$1" Exec)"
  line="${line//\\\\/\\}"
  eval "exec_argv=($line)"
}

# Kills the processes whose ids are given (empty ones skipped) and waits for
# this shell's children to end.
kill_all() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}

# Waits up to 20 s for process $1 (a child of this shell) to end; sets RC to
# its exit status, or to "running" (and kills it) when it did not end.
wait_end() {
  local pid="$1"
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    RC=running
    return
  fi
  wait "$pid"
  RC=$?
}

# Fails unless window $1 is, 2 s after it came up, the only visible one (a
# message box would be a second).
expect_only_window() {
  sleep 2
  local windows
  windows="$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort -u)"
  [ "$windows" = "$1" ] ||
    fail "a window besides the game's is up (an error message?): $(for w in $windows; do xdotool getwindowname "$w"; done)"
}

# "WxH+X+Y" of the window, once it has settled on the expected value (or the last seen).
geometry_of() {
  local g info
  info="$(xwininfo -id "$1" 2>/dev/null)" || return
  g="$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")x$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")"
  g="$g+$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' <<<"$info")"
  echo "$g+$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' <<<"$info")"
}
expect_geometry() {
  local wid="$1" want="$2" what="$3" got=""
  for _ in $(seq 1 50); do
    got="$(geometry_of "$wid")"
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$what: window is $got, not $want"
}

# Presses Esc in window $2 and waits for process $1 to end (wait_end sets RC).
press_escape() {
  xdotool windowfocus --sync "$2" 2>/dev/null || true
  xdotool key Escape
  wait_end "$1"
}

# Presses Esc in the game's window and expects exit status 0 and a written scores.dat.
end_with_escape() {
  local pid="$1" wid="$2"
  press_escape "$pid" "$wid"
  [ "$RC" = 0 ] || fail "Esc: exit status $RC"
  [ -f "$WORK/scores.dat" ] || fail "Esc: scores.dat not written"
}
