#!/usr/bin/env bash
# The sound device goes away during play and comes back: a private
# PulseAudio server (its own socket, a null sink; no system daemon is
# touched) is killed while the game plays and started again. The game says
# so once each way, shows no box, keeps running and answering keys, and
# its stream is back on the server's list of playing streams.
#
#   sound_device.sh PATH/TO/Glimmaze
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/game_env.sh
source "$here/game_env.sh"
# shellcheck source=tests/e2e/xvfb_env.sh
source "$here/xvfb_env.sh"

if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
  fail "pulseaudio and pactl are needed (scripts/deps.sh installs them)"
fi

make_work_folder "$1"
PA_DIR="$(mktemp -d)"
PA_PID=""
GAME_PID=""
stop_all() {
  kill_all "$GAME_PID" "$PA_PID" "$XVFB_PID"
  rm -rf "$WORK" "$PA_DIR"
}
start_xvfb 1280x720
trap stop_all EXIT

# Everything of the server's stays in PA_DIR; clients find it by PULSE_SERVER.
export PULSE_RUNTIME_PATH="$PA_DIR/run" PULSE_STATE_PATH="$PA_DIR/state" PULSE_SERVER="unix:$PA_DIR/native"
export PULSE_COOKIE="$PA_DIR/cookie"
export SDL_AUDIODRIVER=pulseaudio
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm \
    -L "module-null-sink sink_name=glz_null" \
    -L "module-native-protocol-unix socket=$PA_DIR/native auth-anonymous=1" \
    >>"$PA_DIR/server.log" 2>&1 &
  PA_PID=$!
  for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$PA_DIR/server.log" >&2
  fail "the private PulseAudio server did not start"
}
# Waits up to 10 s for the game's stream on the server.
wait_stream() {
  for _ in $(seq 1 100); do
    [ "$(pactl list short sink-inputs 2>/dev/null | wc -l)" -ge 1 ] && return 0
    sleep 0.1
  done
  return 1
}

start_pulse
(cd "$WORK" && exec ./Glimmaze --windowed=640x480 2>"$WORK/err.txt") &
GAME_PID=$!
wid="$(main_window)"
[ -n "$wid" ] || fail "no window"
wait_stream || fail "the game's stream never played: $(cat "$WORK/err.txt")"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key space  # play

# The server goes away mid-game.
kill -9 "$PA_PID"
wait "$PA_PID" 2>/dev/null || true  # (bash reports the kill)
PA_PID=""
for _ in $(seq 1 50); do
  grep -q 'sound device is gone' "$WORK/err.txt" && break
  sleep 0.1
done
grep -q 'sound device is gone' "$WORK/err.txt" || fail "the loss was not noticed: $(cat "$WORK/err.txt")"
# Play on for a few seconds: the game keeps running and answering keys.
for _ in 1 2 3; do
  xdotool keydown Up
  sleep 0.5
  xdotool keyup Up
  sleep 0.5
done
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended without its server"

# The server comes back: the game finds it again.
start_pulse
wait_stream || fail "the stream did not come back: $(cat "$WORK/err.txt")"
for _ in $(seq 1 30); do
  grep -q 'sound device is back' "$WORK/err.txt" && break
  sleep 0.1
done
grep -q 'sound device is back' "$WORK/err.txt" || fail "the return was not said: $(cat "$WORK/err.txt")"
[ "$(grep -c 'sound device is gone' "$WORK/err.txt")" = 1 ] || fail "the loss was said more than once: $(cat "$WORK/err.txt")"
if grep -q 'message box' "$WORK/err.txt"; then fail "a box was shown: $(cat "$WORK/err.txt")"; fi

end_with_escape "$GAME_PID" "$wid"
GAME_PID=""
echo "sound device lost and back: $(tr '\n' ' ' < "$WORK/err.txt")"
