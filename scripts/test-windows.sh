#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs the test
# suite's Windows binaries under Wine, on an Xvfb display of its own.
#
# One Wine session serves every test: the prefix (build-windows/wine/) is made
# once, its X11 driver set to unmanaged windows (closing a dialog then waits
# for no window manager), and wineserver with Wine's services is started
# before the tests with its output going to build-windows/wine.log. Services
# started from inside a test would otherwise inherit ctest's pipe, and ctest
# would wait for them forever; a fresh session per test costs seconds each.
# Extra arguments go to ctest (e.g. -R test_board).
#
# Then, when no arguments were given, every simulator script runs through
# glimmaze-sim.exe under Wine and through the native glimmaze-sim (built in
# build-windows/host/), and their traces must be the same bytes
# (tools/sim/compare_traces.sh; SCRIPTS and SIZES limit what is compared).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-windows"
"$here/scripts/build-windows.sh"

export WINEPREFIX="$build/wine"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko (the prefix would offer to download them); nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
log="$build/wine.log"
: >"$log"

# The display.
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >>"$log" 2>&1 &
xvfb_pid=$!
# shellcheck disable=SC2317  # run by the trap below
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
number=""
read -r -t 30 number <"$fifo" || true
rm -f "$fifo"
[ -n "$number" ] || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

# The prefix, once; then the session every test shares.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows: making the Wine prefix $WINEPREFIX"
  "$wine" wineboot --init </dev/null >>"$log" 2>&1
  wineserver -w
fi
{
  wineserver -p
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  "$wine" wineboot
} </dev/null >>"$log" 2>&1

status=0
if ! (cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"); then
  # A test program that failed without printing a line never reached its
  # main: under Wine a process can fail to start on a busy machine
  # (STATUS_DLL_INIT_FAILED). Those tests, and only those, run once more;
  # any other failure stands.
  unstarted="$(awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; state = "" }
    /^Output:$/ { state = "head"; next }
    state == "head" && /^-+$/ { state = "body"; lines = 0; next }
    state == "body" && /^<end of output>$/ { state = "done"; next }
    state == "body" { lines++ }
    state == "done" && /^Test Failed\.$/ && lines == 0 { print name }
  ' "$build/Testing/Temporary/LastTest.log" | sort -u)"
  failed="$(sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | sort -u || true)"
  if [ -n "$unstarted" ] && [ "$unstarted" = "$failed" ]; then
    echo "test-windows: these test programs never started; running them once more: $(paste -sd' ' <<<"$unstarted")"
    # shellcheck disable=SC2001  # every name, one per line, escaped for the pattern
    pattern="^($(sed 's/[][().*+?^$|\\]/\\&/g' <<<"$unstarted" | paste -sd'|'))\$"
    (cd "$build" && ctest --output-on-failure --timeout 600 -R "$pattern") || status=1
  else
    status=1
  fi
fi

if [ $# -gt 0 ]; then
  echo "test-windows: ctest was given arguments: the traces are not compared"
  exit "$status"
fi
echo "test-windows: the Windows simulator's traces against the native one's"
cmake --build "$build/host" -j"$(nproc)" --target glimmaze-sim >/dev/null
"$here/tools/sim/compare_traces.sh" "$build/host/game" "$build/game" "$wine" || status=1
exit "$status"
