#!/usr/bin/env bash
# The real game where no window can be shown: with no display at all (SDL
# would fall back to its invisible offscreen driver) and with a video driver
# that does not exist, it says so in one line on standard error and ends with
# status 1, without a crash and without running unseen.
set -u
game="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$(dirname "$game")"/. "$work"/
rm -f "$work/scores.dat"
cd "$work" || { echo "cannot enter $work" >&2; exit 1; }

check_refused() {  # description, then env arguments
  local what="$1" rc lines
  shift
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" ./Glimmaze 2>"$work/err.txt"
  rc=$?
  [ "$rc" = 124 ] && fail "$what: the game ran on unseen"
  [ "$rc" = 1 ] || { cat "$work/err.txt" >&2; fail "$what: exit status $rc, not 1"; }
  lines="$(wc -l <"$work/err.txt")"
  [ "$lines" = 1 ] || { cat "$work/err.txt" >&2; fail "$what: $lines lines on standard error, not one"; }
  echo "$what: $(cat "$work/err.txt")"
}

check_refused "no display"
grep -q 'xvfb-run' "$work/err.txt" || fail "no display: the line does not say how to run under a virtual display"
check_refused "offscreen driver asked for" SDL_VIDEODRIVER=offscreen
check_refused "dummy driver asked for" SDL_VIDEODRIVER=dummy
check_refused "a driver that does not exist" SDL_VIDEODRIVER=nosuchdriver
check_refused "an X display that does not answer" DISPLAY=:987
[ ! -e "$work/scores.dat" ] || fail "a refused start wrote scores.dat"
echo "e2e no display: passed"
