#!/usr/bin/env bash
# game.exe under Wine: it hands the makers' address to the shell once
# (ShellExecuteA "open") and ends without waiting. Wine passes an https
# address to winebrowser, which starts the first of the browsers its
# registry key names: here a stand-in that writes down what it was given.
# Needs the Wine session of scripts/test-windows.sh (WINEPREFIX, DISPLAY).
#
#   launcher.sh PATH/TO/game.exe
set -euo pipefail
launcher="$1"
wine=/usr/lib/wine/wine64
: "${WINEPREFIX:?run from scripts/test-windows.sh}" "${DISPLAY:?run from scripts/test-windows.sh}"
key='HKCU\Software\Wine\WineBrowser'
work="$(mktemp -d)"
restore() {
  "$wine" reg delete "$key" /v Browsers /f </dev/null >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap restore EXIT

cat >"$work/browser" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
STANDIN
chmod +x "$work/browser"
"$wine" reg add "$key" /v Browsers /d "$work/browser" /f </dev/null >/dev/null 2>&1

start=$(date +%s)
status=0
(cd "$work" && "$wine" "$launcher" </dev/null >"$work/launcher.log" 2>&1) || status=$?
took=$(($(date +%s) - start))
for _ in $(seq 1 100); do
  [ -s "$work/opened" ] && break
  sleep 0.1
done
sleep 1  # a second opening would have come by now

failed=0
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status" >&2; failed=1; }
opened="$(cat "$work/opened" 2>/dev/null || true)"
if [ "$opened" = "https://www.example.com/" ]; then
  echo "ok: the browser was given the makers' address once"
else
  echo "FAIL: the browser was given: '$opened'" >&2
  failed=1
fi
[ "$took" -lt 30 ] || { echo "FAIL: the launcher took $took s (it waits for the browser?)" >&2; failed=1; }
[ "$failed" -eq 0 ] || { cat "$work/launcher.log" >&2; exit 1; }
