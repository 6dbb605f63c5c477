#!/usr/bin/env bash
# The game's command line for real: help and version without any display,
# malformed lines refused with the usage on standard error (exit 2), a monitor
# that does not exist (exit 2), and --mute opening no audio device.
set -u
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"
# shellcheck source=tests/e2e/game_env.sh
. "$here/game_env.sh"

make_work_folder "$game"
work="$WORK"
cd "$work" || fail "no work folder"

# ---- without a display --------------------------------------------------------
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./Glimmaze "$@"; }

for help in --help -h; do
  nodisplay "$help" >out.txt 2>err.txt
  rc=$?
  [ "$rc" = 0 ] || fail "$help: exit $rc"
  [ ! -s err.txt ] || fail "$help wrote to stderr: $(cat err.txt)"
  for word in "--windowed[=WxH]" --fullscreen --display=N --mute --no-music --reset-settings --render-scale=F --help --version \
              Up Left Ctrl Space Shift ' P ' ' M ' F11 Esc; do
    grep -qF -- "$word" out.txt || fail "$help does not mention '$word'"
  done
done

nodisplay --version >out.txt 2>err.txt
rc=$?
if [ "$rc" != 0 ] || [ "$(cat out.txt)" != "Glimmaze ${GLZ_VERSION:?}" ] || [ -s err.txt ]; then
  fail "--version: exit $rc, '$(cat out.txt)'"
fi

# Malformed command lines: usage on stderr, nothing on stdout, exit 2.
while IFS='|' read -r args reason; do
  [ -n "$args" ] || continue
  # shellcheck disable=SC2086
  nodisplay $args >out.txt 2>err.txt
  rc=$?
  [ "$rc" = 2 ] || fail "'$args': exit $rc, not 2"
  [ ! -s out.txt ] || fail "'$args' wrote to stdout"
  grep -q "^Usage: Glimmaze" err.txt || fail "'$args': no usage on stderr"
  grep -q -- "$reason" err.txt || fail "'$args': stderr does not say '$reason': $(head -1 err.txt)"
done <<'CASES'
--bogus|unknown option '--bogus'
--windowed=800|--windowed takes WxH
--windowed=0x600|--windowed takes WxH
--windowed=800x600x2|--windowed takes WxH
--display=two|--display takes a monitor number
--display|--display needs a monitor number
--mute extra|unexpected argument 'extra'
--render-scale=2|--render-scale takes a number from 0.25 to 1
CASES

# ---- with a display: a monitor that does not exist ---------------------------------
start_xvfb 1280x720 || fail "no Xvfb"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
timeout 20 ./Glimmaze --display=3 >out.txt 2>err.txt
rc=$?
[ "$rc" = 2 ] || fail "--display=3 on one monitor: exit $rc, not 2"
grep -q "there is no monitor 3 (monitors found: 1" err.txt || fail "--display=3: $(cat err.txt)"

# ---- --mute: the audio device is never opened --------------------------------------
# SDL's disk audio driver creates its file when a device is opened. The run
# without --mute is the control: its tune and its eaten apple open the device.
play_a_little() {
  rm -f audio.raw
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./Glimmaze "$@" 2>>stderr.txt &
  local pid=$!
  local wid
  wid="$(main_window)"
  [ -n "$wid" ] || { kill "$pid"; fail "no window ($*)"; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 1
  xdotool key space
  xdotool keydown Up; sleep 0.3; xdotool keyup Up
  sleep 1
  end_with_escape "$pid" "$wid"
}
play_a_little
[ -e audio.raw ] || fail "the control run opened no audio device (the test cannot see one)"
play_a_little --mute
[ ! -e audio.raw ] || fail "--mute opened an audio device"
play_a_little --no-music
grep -q "Error" stderr.txt && fail "a box about the tune: $(grep Error stderr.txt)"

cd / && rm -rf "$work"
echo "e2e options: passed"
