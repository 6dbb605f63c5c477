#!/usr/bin/env bash
# The real game on a display, started as a user might on a less kind machine:
# ended by a signal, started from another folder, without a sound device,
# with a picture missing (its box also on standard error).
set -u
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"
# shellcheck source=tests/e2e/game_env.sh
. "$here/game_env.sh"

start_xvfb 1280x720 || fail "no Xvfb"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
make_work_folder "$game"
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT

# SIGTERM, SIGINT and SIGHUP: the shutdown of Esc (scores.dat written), status 0.
for sig in TERM INT HUP; do
  rm -f "$WORK/scores.dat"
  (cd "$WORK" && exec ./Glimmaze 2>"$WORK/err.txt") &
  pid=$!
  [ -n "$(main_window)" ] || fail "SIG$sig: no window"
  sleep 0.5
  kill -s "$sig" "$pid"
  wait_end "$pid"; rc="$RC"
  [ "$rc" = 0 ] || { cat "$WORK/err.txt" >&2; fail "SIG$sig: exit status $rc, not 0"; }
  if ! { [ -f "$WORK/scores.dat" ] && [ "$(wc -l <"$WORK/scores.dat")" = 5 ]; }; then
    fail "SIG$sig: scores.dat not written"
  fi
  echo "SIG$sig: ended with status 0, scores.dat written"
done

# Started from another folder: the game works in its own folder, no box.
rm -f "$WORK/scores.dat"
elsewhere="$(mktemp -d)"
(cd "$elsewhere" && exec "$WORK/Glimmaze" 2>"$WORK/err.txt") &
pid=$!
wid="$(main_window)"
[ -n "$wid" ] || fail "other folder: no window"
sleep 1
end_with_escape "$pid" "$wid"
if grep -q 'message box' "$WORK/err.txt"; then cat "$WORK/err.txt" >&2; fail "other folder: a message box was shown"; fi
[ -z "$(ls -A "$elsewhere")" ] || fail "other folder: files were written into the working folder"
rmdir "$elsewhere"
echo "other folder: started in the game's own folder"

# No sound device: one line names it, no box, the game plays on.
rm -f "$WORK/scores.dat"
(cd "$WORK" && SDL_AUDIODRIVER=nosuchdevice exec ./Glimmaze 2>"$WORK/err.txt") &
pid=$!
wid="$(main_window)"
[ -n "$wid" ] || fail "no sound device: no window"
sleep 3  # the tune has been started (and the SoundFont loaded) by now
end_with_escape "$pid" "$wid"
[ "$(grep -c 'no sound device' "$WORK/err.txt")" = 1 ] || { cat "$WORK/err.txt" >&2; fail "no sound device: not said once"; }
if grep -q 'message box' "$WORK/err.txt"; then cat "$WORK/err.txt" >&2; fail "no sound device: a box was shown"; fi
echo "no sound device: $(cat "$WORK/err.txt")"

# A missing picture: its box is drawn in the window and written to standard error.
rm -f "$WORK/scores.dat"
mv "$WORK/board.bmp" "$WORK/board.bmp.away"
(cd "$WORK" && exec ./Glimmaze 2>"$WORK/err.txt") &
pid=$!
wid="$(main_window)"
[ -n "$wid" ] || fail "missing picture: no window"
for _ in $(seq 1 100); do grep -q 'message box' "$WORK/err.txt" && break; sleep 0.1; done
[ "$(cat "$WORK/err.txt")" = "[message box] Board: Can't load image" ] ||
  { cat "$WORK/err.txt" >&2; fail "missing picture: the box is not one line on standard error"; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Return  # closes the box
sleep 0.5
end_with_escape "$pid" "$wid"
mv "$WORK/board.bmp.away" "$WORK/board.bmp"
echo "missing picture: box on standard error"
echo "e2e unkind start: passed"
