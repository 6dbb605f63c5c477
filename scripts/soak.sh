#!/usr/bin/env bash
# The soak test: hours of play, looking for what grows.
#
#   scripts/soak.sh [--sim-only | --game-only] [--minutes N] [--ticks N] [--size WxH] [--build DIR]
#
# The simulator plays --ticks ticks (144000 by default: an hour of play) at
# --size (320x240 by default). Its first minute shows every screen once: the enemies end a
# first game (a name entry, the best scores), and the autopilot visits each of
# the 20 layouts; then the autopilot plays every layout in turn for the rest,
# through lost lives and game overs (each name entry answered). The real game then plays --minutes minutes (20 by
# default) in a window under its own Xvfb, with keys sent by xdotool
# (walking, jumping, names typed at game overs, new games). Each samples
# itself between two frames, just after giving freed memory back (the game
# writes its samples to the file GLIMMAZE_USAGE names).
#
# Each prints its figures and fails (exit status 1) when
#   - resident memory grows by 2 MiB or more after the first minute of play
#     (the game: after its first game, ended by the enemies at about 45 s,
#     and its name entry: 90 s): the median of the samples of the five
#     minutes after it against the median of the last five minutes' (the
#     simulator samples every 10 s of play, the game every 5 s),
#   - the open files or the threads after that are not constant,
#   - the tune loops fewer than 25 times an hour of play (the tune lasts
#     126 s: an hour holds 28 loops), or a note of it is lost,
#   - the simulator misses a layout or a game over, or a program fails.
# The simulator takes about 30 minutes on a shared two-core machine, the game
# its --minutes; both run under nice. Exit status 2: a bad command line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
run_sim=1
run_game=1
minutes=20
ticks=144000
size=320x240

usage() {
  echo "usage: scripts/soak.sh [--sim-only | --game-only] [--minutes N] [--ticks N] [--size WxH] [--build DIR]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --sim-only) run_game=0 ;;
    --game-only) run_sim=0 ;;
    --minutes)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]{0,3}$ ]]; then usage; fi
      minutes="$2"; shift ;;
    --ticks)  # at least a minute of play, at most a day
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]{3,6}$ ]] || [ "$2" -lt 2400 ]; then usage; fi
      ticks="$2"; shift ;;
    --size)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]{1,3}x[1-9][0-9]{1,3}$ ]]; then usage; fi
      size="$2"; shift ;;
    --build) [ $# -ge 2 ] || usage; build="$(cd "$2" && pwd)"; shift ;;
    *) usage ;;
  esac
  shift
done
[ $((run_sim + run_game)) -gt 0 ] || usage

TICK_MS=25
FIRST_GAME_TICKS=1633     # the enemies reach a hero standing at the start: game over at tick 1633
MAX_GROWTH_KIB=2048
LOOPS_PER_HOUR=25
LAYOUTS=20
FIRST_MINUTE=2400         # ticks
USAGE_EVERY=400           # ticks between the simulator's usage samples
GAME_SAMPLE_EVERY=5       # seconds between the game's usage samples (its freed memory given back)
GAME_WARM_UP=90           # seconds: the game's first game, with its game over

work="$(mktemp -d)"
failed=0
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "  FAIL: $*"; failed=1; }
xd() { xdotool "$@" 2>/dev/null || true; }

# Checks a file of "... rss_kib R files F threads N" samples, the first
# being the one after the first minute, $3 of them a minute; prints the
# figures. Even between two frames, a sample's resident memory depends on
# what the last frame drew: the OpenGL driver's memory in use after a frame
# moves by up to 30 MB with the picture. So the growth is the median of the
# last five minutes' samples less the median of the first five minutes'
# (runs shorter than ten minutes: overlapping halves).
check_usage() {
  local samples="$1" what="$2" window=$((5 * $3))
  [ -s "$samples" ] || { fail "$what: no usage samples"; return; }
  local count first_rss last_rss max_rss first_files first_threads
  count="$(wc -l <"$samples")"
  median_rss() { awk '{print $(NF-4)}' | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
  first_rss="$(head -n "$window" "$samples" | median_rss)"
  last_rss="$(tail -n "$window" "$samples" | median_rss)"
  max_rss="$(awk 'BEGIN{m=0}{if($(NF-4)>m)m=$(NF-4)}END{print m}' "$samples")"
  read -r first_files first_threads < <(awk 'NR==1{print $(NF-2),$NF}' "$samples")
  local files threads
  files="$(awk '{print $(NF-2)}' "$samples" | sort -un | tr '\n' ' ')"
  threads="$(awk '{print $NF}' "$samples" | sort -un | tr '\n' ' ')"
  echo "  resident memory, median of five minutes' samples: ${first_rss} KiB after the first minute;" \
       "${last_rss} KiB in the last five (growth $((last_rss - first_rss)) KiB, highest sample ${max_rss} KiB; $count samples)"
  echo "  open files: ${files}; threads: ${threads}"
  [ $((last_rss - first_rss)) -lt $MAX_GROWTH_KIB ] || fail "$what: resident memory grew by $((last_rss - first_rss)) KiB"
  [ "$files" = "$first_files " ] || fail "$what: open files changed ($files)"
  [ "$threads" = "$first_threads " ] || fail "$what: threads changed ($threads)"
}

# Checks the music's counts ("tunes N notes N lost N") after seconds of play.
check_music() {
  local counts="$1" seconds="$2" what="$3" tunes notes lost
  [ -s "$counts" ] || { fail "$what: no music counts"; return; }
  read -r _ tunes _ notes _ lost <"$counts"
  local loops=$((tunes - 1)) needed=$((seconds * LOOPS_PER_HOUR / 3600))
  echo "  music: $tunes starts ($loops loops; at least $needed wanted), $notes notes sent, $lost lost"
  [ "$tunes" -ge 1 ] || fail "$what: the tune never started"
  [ "$loops" -ge "$needed" ] || fail "$what: the tune looped $loops times"
  [ "$lost" -eq 0 ] || fail "$what: $lost notes lost"
}

copy_game() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -r "$build/game"/. "$1"/
  rm -f "$1/scores.dat"
}

soak_sim() {
  local dir="$work/sim"
  local visit=$(((FIRST_MINUTE - FIRST_GAME_TICKS) / LAYOUTS)) per_layout=$(((ticks - FIRST_MINUTE) / LAYOUTS))
  copy_game "$dir"
  {
    echo "# The soak. The first minute of play shows every screen: a first game ended"
    echo "# by the enemies (the name entry, the best scores) and each layout in turn."
    for i in $(seq 1 $((ticks / 1000 + 1))); do echo "name soak $i"; done
    # One step, then standing at the start: the enemies take the three lives.
    printf 'down SPACE\nup SPACE\ntick 2\ndown UP\ntick\nup UP\ntick 470\n'
    printf 'down SPACE\nup SPACE\ntick 400\ndown SPACE\nup SPACE\ntick 760\n'
    for layout in $(seq 1 $LAYOUTS); do
      printf 'down SPACE\nup SPACE\nlayout %d\nauto %d\n' "$layout" "$visit"
    done
    echo "auto $((FIRST_MINUTE - FIRST_GAME_TICKS - visit * LAYOUTS))"
    echo "# The rest: the autopilot plays each layout in turn, through lost lives and game overs."
    for layout in $(seq 1 $LAYOUTS); do
      printf 'down SPACE\nup SPACE\nlayout %d\nauto %d\n' "$layout" "$per_layout"
    done
    echo "auto $((ticks - FIRST_MINUTE - per_layout * LAYOUTS))"
  } >"$dir/soak.sim"
  echo "simulator: $ticks ticks at $size"
  local start end status=0
  start="$(date +%s.%N)"
  (cd "$dir" && GLIMMAZE_MUSIC_COUNTS="$dir/music.txt" nice -n 10 ./glimmaze-sim --size "$size" \
     --usage "$dir/usage.txt" --trace /dev/stdout soak.sim 2>"$dir/err.txt" | python3 -c '
import json, sys
layouts, overs, played, over, ticks = set(), 0, 0, 0, 0
d = {"score": 0}
for line in sys.stdin:
    try:
        d = json.loads(line)
    except ValueError:  # cut short: the tick count tells
        break
    ticks = d["tick"]
    if not d["splash"]:
        layouts.add(d["level"])
    if d["over"] and not over:
        overs += 1
    over = d["over"]
print(ticks, overs, len(layouts), d["score"])
' >"$dir/tally.txt") || status=$?
  end="$(date +%s.%N)"
  [ "$status" -eq 0 ] || fail "simulator: exit status $status ($(tail -n 3 "$dir/err.txt"))"
  local played overs layouts score
  read -r played overs layouts score <"$dir/tally.txt" || true
  echo "  $played ticks in $(awk "BEGIN{printf \"%.0f s (%.0f ticks/s)\", $end - $start, ${played:-0} / ($end - $start)}");" \
       "$overs game overs; $layouts layouts played; last score $score"
  [ "${played:-0}" -eq "$ticks" ] || fail "simulator: played ${played:-0} of $ticks ticks"
  [ "${overs:-0}" -ge 1 ] || fail "simulator: no game over"
  [ "${layouts:-0}" -eq $LAYOUTS ] || fail "simulator: ${layouts:-0} of $LAYOUTS layouts played"
  awk -v first=$FIRST_MINUTE '$2 >= first' "$dir/usage.txt" >"$dir/usage-after.txt"
  check_usage "$dir/usage-after.txt" simulator $((FIRST_MINUTE / USAGE_EVERY))
  check_music "$dir/music.txt" $((ticks * TICK_MS / 1000)) simulator
}

soak_game() {
  local dir="$work/game" seconds=$((minutes * 60))
  copy_game "$dir"
  # shellcheck source=tests/e2e/xvfb_env.sh
  source "$here/tests/e2e/xvfb_env.sh"
  start_xvfb 1024x768
  trap cleanup EXIT  # (start_xvfb set its own)
  pids+=("$XVFB_PID")
  echo "game: $minutes minutes in a window under Xvfb"
  (cd "$dir" && SDL_AUDIODRIVER=dummy GLIMMAZE_MUSIC_COUNTS="$dir/music.txt" GLIMMAZE_USAGE="$dir/usage-all.txt" \
     exec nice -n 10 ./Glimmaze \
     --windowed=640x480 2>"$dir/err.txt") &
  local game=$!
  pids+=("$game")
  local wid
  wid="$(timeout 30 xdotool search --sync --onlyvisible --name '^Glimmaze$' | head -n 1)" || true
  [ -n "$wid" ] || { fail "game: no window"; return; }
  xd windowfocus --sync "$wid"
  local begin now keys=(Up Up Up Left Right Down)
  begin="$(date +%s)"
  RANDOM=25
  # The first game shows every screen: standing at the start, the hero loses
  # its lives to the enemies (about 45 s; Space goes on after each), then the
  # name entry takes a name. The samples begin after it.
  while now="$(date +%s)"; [ $((now - begin)) -lt $((GAME_WARM_UP - 10)) ]; do
    xd key space
    sleep 1.5
  done
  xd type --delay 50 soak
  xd key Return
  while now="$(date +%s)"; [ $((now - begin)) -lt "$seconds" ]; do
    kill -0 "$game" 2>/dev/null || break
    # A round: Space (a new game, or play on after a lost life), some
    # walking and jumping, then a name typed and Enter (a name entry after a
    # game over takes it; in play these keys do nothing).
    xd key space
    for _ in 1 2 3 4 5 6; do
      local key="${keys[RANDOM % ${#keys[@]}]}"
      xd keydown "$key"
      [ $((RANDOM % 3)) -ne 0 ] || xd key ctrl
      sleep "0.$((RANDOM % 9 + 1))"
      xd keyup "$key"
    done
    xd type --delay 50 soak
    xd key Return
  done
  kill -0 "$game" 2>/dev/null || fail "game: ended by itself ($(tail -n 3 "$dir/err.txt"))"
  xd key Escape
  local rc=running
  for _ in $(seq 1 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if ! kill -0 "$game" 2>/dev/null; then rc=0; wait "$game" || rc=$?; fi
  [ "$rc" = 0 ] || fail "game: Esc ended it with $rc"
  local names=0
  [ -f "$dir/scores.dat" ] && names="$(grep -ac soak "$dir/scores.dat" || true)"
  awk -v first=$GAME_WARM_UP '$2 >= first' "$dir/usage-all.txt" >"$dir/usage.txt" 2>/dev/null || true
  echo "  names typed into the best scores: $names"
  check_usage "$dir/usage.txt" game $((60 / GAME_SAMPLE_EVERY))
  check_music "$dir/music.txt" "$seconds" game
}

if [ ! -x "$build/game/glimmaze-sim" ] || [ ! -x "$build/game/Glimmaze" ]; then
  echo "build the game and the simulator first (./test.sh, or cmake --build build)" >&2
  exit 2
fi
[ "$run_sim" -eq 1 ] && soak_sim
[ "$run_game" -eq 1 ] && soak_game
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED"
  exit 1
fi
echo "soak: passed"
