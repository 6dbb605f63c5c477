#!/usr/bin/env bash
# GlimmazeUninst.exe under Wine: started in a game folder, it deletes the
# table's files there, the start menu's Glimmaze shortcuts (and the folder,
# once empty) and the desktop's, and nothing else; its "Finished" window is
# answered with Enter. Needs the Wine session of scripts/test-windows.sh
# (WINEPREFIX, DISPLAY).
#
#   uninstaller.sh PATH/TO/GlimmazeUninst.exe
set -euo pipefail
uninstaller="$1"
wine=/usr/lib/wine/wine64
: "${WINEPREFIX:?run from scripts/test-windows.sh}" "${DISPLAY:?run from scripts/test-windows.sh}"

# A folder of the shell's, as the registry's "Shell Folders" key names it, as
# a path of this machine.
shell_folder() {
  local value
  value="$("$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v "$1" \
    </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p")"
  [ -n "$value" ] || { echo "no \"$1\" in the Shell Folders key" >&2; exit 1; }
  "$wine" winepath -u "$value" </dev/null 2>/dev/null | tr -d '\r'
}
desktop="$(shell_folder Desktop)"
programs="$(shell_folder Programs)"
work="$(mktemp -d)"
trap 'rm -rf "$work" "$programs/Glimmaze" "$desktop/photo-of-the-test.jpg"' EXIT

# The table, verbatim: entry 12 is the Windows program.
table=(board.bmp death.wav eat.wav Enemy1.bmp First.jpg Hero.bmp LandScape.bmp Tunewright.dll SONAT_A1.MID
  top.bmp wood.bmp Glimmaze.exe scores.dat over.wav Shadow.bmp)
game="$work/Games/Glimmaze"
mkdir -p "$game" "$programs/Glimmaze" "$desktop"
for name in "${table[@]}" notes.txt Glimmaze; do echo x >"$game/$name"; done
cp "$uninstaller" "$game/GlimmazeUninst.exe"
for name in Glimmaze.lnk GlimmazeUninst.lnk Korvane.url; do echo x >"$programs/Glimmaze/$name"; done
for name in Glimmaze.lnk Korvane.url photo-of-the-test.jpg; do echo x >"$desktop/$name"; done

(cd "$game" && exec "$wine" GlimmazeUninst.exe </dev/null >"$work/uninstaller.log" 2>&1) &
pid=$!
# Enter on the visible "Finished" window until the program ends: it ends
# only once that window is closed. The key goes to the focused window, not to
# the window found: xdotool stops short of the key's release when its window
# is gone by then, and the X server would keep Return down for the next test
# (its autorepeat then presses it in the next window that takes the focus).
trap 'xdotool keyup Return >/dev/null 2>&1 || true; rm -rf "$work" "$programs/Glimmaze" "$desktop/photo-of-the-test.jpg"' EXIT
seen=0
for _ in $(seq 1 120); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  if xdotool search --onlyvisible --name '^Finished$' windowfocus --sync >/dev/null 2>&1; then
    seen=1
    xdotool key Return >/dev/null 2>&1 || true
  fi
  sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid" 2>/dev/null || true
  echo "FAIL: the uninstaller did not end: its \"Finished\" window was not there to answer" >&2
  cat "$work/uninstaller.log" >&2
  exit 1
fi
status=0
wait "$pid" || status=$?

failed=0
expect() {  # description, then a test
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what" >&2; failed=1; fi
}
expect "exit status 0 (was $status)" [ "$status" -eq 0 ]
expect "its \"Finished\" window showed" [ "$seen" -eq 1 ]
# shellcheck disable=SC2012  # plain names we made, listed for the message
left="$(cd "$game" && ls | sort | tr '\n' ' ')"
expect "only the user's files and the uninstaller stay in the game folder (left: $left)" \
  [ "$left" = "Glimmaze GlimmazeUninst.exe notes.txt " ]
expect "the start menu's Glimmaze folder is gone" [ ! -e "$programs/Glimmaze" ]
expect "the desktop's Glimmaze.lnk is gone" [ ! -e "$desktop/Glimmaze.lnk" ]
expect "the desktop's Korvane.url is gone" [ ! -e "$desktop/Korvane.url" ]
expect "the desktop's other files stay" [ -e "$desktop/photo-of-the-test.jpg" ]
[ "$failed" -eq 0 ] || { cat "$work/uninstaller.log" >&2; exit 1; }
