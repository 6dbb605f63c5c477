#!/usr/bin/env bash
# The setup's whole life cycle under Wine, in a Wine prefix of its own (made
# for the test and removed after it), on the display of scripts/test-windows.sh:
#   the programs' icon, manifest and version resource read back from the
#   .exe files; a silent install (/S) into %LOCALAPPDATA%\Programs\Glimmaze;
#   the five shortcuts where the "Shell Folders" key says, pointing at the
#   right programs with the install folder as working folder and the game's
#   icon; the entry of the installed programs' list; the game started as its
#   shortcut starts it, ended with Esc; a reinstall that keeps scores.dat;
#   the start menu's uninstaller shortcut removing the table's files and the
#   shortcuts; the registered uninstall command removing the rest. Then /D=
#   installs into another folder, and the registered command removes it again.
#
#   setup.sh SETUP.exe GAME_FOLDER VERSION MAKER WEB_SITE
set -euo pipefail
setup="$1"
game_folder="$2"
version="$3"
maker="$4"
web_site="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wine=/usr/lib/wine/wine64
# shellcheck source=tests/lib/find_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/find_window.sh"
: "${DISPLAY:?run from scripts/test-windows.sh}"

work="$(mktemp -d)"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log="$work/wine.log"
cleanup() {
  xdotool keyup Return >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
expect() {  # description, then a test
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what" >&2; failed=1; fi
}
stop() { echo "FAIL: $*" >&2; tail -20 "$log" >&2; exit 1; }

# --- The programs' resources, read back -------------------------------------
# Every program: the icon at every size, a manifest (as invoker, per-monitor
# DPI aware v2, Windows 10 and 11 among the supported), the version resource.
expected_sizes="16 24 32 48 64 128 256"
check_resources() {  # program label
  local manifest strings sizes text pair
  manifest="$(wrestool -x --raw -t 24 "$1" 2>/dev/null || true)"
  for text in 'level="asInvoker"' 'PerMonitorV2' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    expect "$2's manifest holds $text" grep -qF "$text" <<<"$manifest"
  done
  strings="$(wrestool -x --raw -t 16 "$1" 2>/dev/null | tr -d '\0' || true)"
  for pair in "ProductName:Glimmaze" "ProductVersion:$version" "FileVersion:$version" "CompanyName:$maker" "${3:-}"; do
    [ -n "$pair" ] || continue
    expect "$2's version resource: ${pair%%:*} ${pair#*:}" grep -qF "${pair%%:*}${pair#*:}" <<<"$strings"
  done
  wrestool -x -t 14 "$1" >"$work/icon.ico" 2>/dev/null || true
  sizes="$(icotool -l "$work/icon.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')"
  expect "$2's icon has the sizes $expected_sizes (has: $sizes)" [ "$sizes" = "$expected_sizes " ]
}
for exe in Glimmaze GlimmazeUninst game; do
  check_resources "$game_folder/$exe.exe" "$exe.exe" "OriginalFilename:$exe.exe"
done
check_resources "$setup" "the setup"

# --- A prefix of its own ----------------------------------------------------
"$wine" wineboot --init </dev/null >>"$log" 2>&1 || stop "wineboot"
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$log" 2>&1

winepath_u() { "$wine" winepath -u "$1" </dev/null 2>/dev/null | tr -d '\r' || true; }
winepath_w() { "$wine" winepath -w "$1" </dev/null 2>/dev/null | tr -d '\r' || true; }
reg_value() {  # key value: the value's data, "" when missing
  { "$wine" reg query "$1" /v "$2" </dev/null 2>/dev/null || true; } | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
absent() { for path; do [ ! -e "$path" ] || return 1; done; }
shell_folder() { winepath_u "$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' "$1")"; }
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimmaze'
programs="$(shell_folder Programs)"
desktop="$(shell_folder Desktop)"
local_app_data="$(shell_folder 'Local AppData')"
if [ ! -d "$programs" ] || [ ! -d "$desktop" ] || [ ! -d "$local_app_data" ]; then
  stop "no Shell Folders in the new prefix"
fi
install_dir="$local_app_data/Programs/Glimmaze"

# Runs a Windows program (Unix path) in a folder and answers every "Finished"
# window with Enter, until the program has ended and the command DONE (by
# default none) succeeds, for at most 5 minutes (an NSIS remover runs from a
# copy of itself in %TEMP%, slow on a busy machine). Sets FINISHED to how many
# windows were answered.
run_answering() {  # folder program [arguments...]
  local folder="$1" done="${DONE:-true}"
  shift
  (cd "$folder" && exec "$wine" "$@" </dev/null >>"$log" 2>&1) &
  local pid=$! ended=0
  FINISHED=0
  for _ in $(seq 1 600); do
    if xdotool search --onlyvisible --name '^Finished$' windowfocus --sync >/dev/null 2>&1; then
      FINISHED=$((FINISHED + 1))
      xdotool key Return >/dev/null 2>&1 || true
    elif ! kill -0 "$pid" 2>/dev/null && eval "$done"; then
      ended=1
      break
    fi
    sleep 0.5
  done
  kill -0 "$pid" 2>/dev/null && kill "$pid"
  wait "$pid" || true
  [ "$ended" = 1 ] || stop "$* did not finish"
}

# The names in folder $1 but its hidden ones, sorted, each followed by a
# space (as ls lists them); empty when there is no such folder.
entries() {
  find "$1" -mindepth 1 -maxdepth 1 ! -name '.*' -printf '%f\n' 2>/dev/null | LC_ALL=C sort | tr '\n' ' '
}

# --- A silent install into the default folder ---------------------------------
setup_dir="$(dirname "$setup")"
run_answering "$setup_dir" "$setup" /S
program_files="Glimmaze.exe GlimmazeUninst.exe game.exe"
data_files="Enemy1.bmp First.jpg Hero.bmp LandScape.bmp SONAT_A1.MID Shadow.bmp board.bmp death.wav eat.wav over.wav top.bmp wood.bmp"
expected="$(for name in $program_files $data_files GlimmazeRemove.exe; do echo "$name"; done | LC_ALL=C sort | tr '\n' ' ')"
found="$(entries "$install_dir")"
expect "the install folder %LOCALAPPDATA%\\Programs\\Glimmaze holds the game (holds: $found)" [ "$found" = "$expected" ]
for name in $program_files $data_files; do
  cmp -s "$game_folder/$name" "$install_dir/$name" || expect "$name installed as built" false
done
install_dir_w="$(winepath_w "$install_dir")"
check_resources "$install_dir/GlimmazeRemove.exe" "the setup's remover"

# The shortcuts.
found="$(entries "$programs/Glimmaze")"
expect "the start menu's Glimmaze folder holds the three shortcuts (holds: $found)" \
  [ "$found" = "Glimmaze.lnk GlimmazeUninst.lnk Korvane.url " ]
check_link() {  # link program
  local fields
  fields="$(python3 "$here/read_shortcut.py" "$1" 2>&1)" || { expect "$1 is a shell link: $fields" false; return; }
  expect "$(basename "$1") starts $2" grep -qxF "target=$install_dir_w\\$2" <<<"$fields"
  expect "$(basename "$1") starts in the install folder" grep -qxF "workdir=$install_dir_w" <<<"$fields"
  expect "$(basename "$1") has the game's icon" grep -qxF "icon=$install_dir_w\\Glimmaze.exe" <<<"$fields"
}
check_link "$programs/Glimmaze/Glimmaze.lnk" Glimmaze.exe
check_link "$programs/Glimmaze/GlimmazeUninst.lnk" GlimmazeUninst.exe
check_link "$desktop/Glimmaze.lnk" Glimmaze.exe
for url in "$programs/Glimmaze/Korvane.url" "$desktop/Korvane.url"; do
  expect "$url opens $web_site" grep -qxF "URL=$web_site" <(tr -d '\r' <"$url" 2>/dev/null)
done

# The entry of the installed programs' list.
for pair in "DisplayName=Glimmaze" "DisplayVersion=$version" "Publisher=$maker" \
  "InstallLocation=$install_dir_w" "DisplayIcon=$install_dir_w\\Glimmaze.exe,0" \
  "UninstallString=\"$install_dir_w\\GlimmazeRemove.exe\""; do
  value="$(reg_value "$uninstall_key" "${pair%%=*}")"
  expect "the list's entry: ${pair%%=*} is ${pair#*=} (is: $value)" [ "$value" = "${pair#*=}" ]
done
size="$(reg_value "$uninstall_key" EstimatedSize)"
expect "the list's entry has a size ($size)" [ "$((size))" -gt 1000 ]

# --- The game, as its shortcut starts it; Esc ends it -------------------------
# (--no-music: Wine here has no MIDI synthesizer, whose "Error opening Mapper"
# box would stand in the way.)
(cd "$install_dir" && exec "$wine" Glimmaze.exe --no-music </dev/null >>"$log" 2>&1) &
pid=$!
wid="$(find_window '^Glimmaze$' 60 "$pid")" || true
[ -n "$wid" ] || { kill "$pid"; stop "the game's window did not come up"; }
sleep 2
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key Escape
for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; stop "Esc did not end the game"; }
status=0
wait "$pid" || status=$?
expect "Esc ends the game with status 0 (was $status)" [ "$status" -eq 0 ]
expect "the game wrote scores.dat into the install folder" [ -f "$install_dir/scores.dat" ]

# --- A reinstall replaces the programs and keeps scores.dat -------------------
printf 'Tester\t1234\nB\t50\nC\t40\nD\t30\nE\t20\n' >"$install_dir/scores.dat"
cp "$install_dir/scores.dat" "$work/scores.before"
echo damaged >"$install_dir/Glimmaze.exe"
run_answering "$setup_dir" "$setup" /S
expect "the reinstall replaced Glimmaze.exe" cmp -s "$game_folder/Glimmaze.exe" "$install_dir/Glimmaze.exe"
expect "the reinstall kept scores.dat" cmp -s "$work/scores.before" "$install_dir/scores.dat"

# --- The start menu's uninstaller shortcut ------------------------------------
fields="$(python3 "$here/read_shortcut.py" "$programs/Glimmaze/GlimmazeUninst.lnk")"
run_answering "$(winepath_u "$(sed -n 's/^workdir=//p' <<<"$fields")")" \
  "$(winepath_u "$(sed -n 's/^target=//p' <<<"$fields")")"
expect "the uninstaller showed its Finished window" [ "$FINISHED" -ge 1 ]
found="$(entries "$install_dir")"
expect "the uninstaller left only itself, the launcher and the setup's remover (left: $found)" \
  [ "$found" = "GlimmazeRemove.exe GlimmazeUninst.exe game.exe " ]
expect "the start menu's Glimmaze folder is gone" [ ! -e "$programs/Glimmaze" ]
expect "the desktop's shortcuts are gone" absent "$desktop/Glimmaze.lnk" "$desktop/Korvane.url"

# --- The registered uninstall command removes the rest ------------------------
# Runs the list entry's quiet uninstall command; it goes on in a copy of
# itself, so it is done once the folder $1 has no remover left and the entry is gone.
remove_rest() {
  local command remover
  command="$(reg_value "$uninstall_key" QuietUninstallString)"
  remover="$(sed -n 's/^"\(.*\)".*/\1/p' <<<"$command")"
  [ -n "$remover" ] || stop "no QuietUninstallString: $command"
  DONE="absent '$1/GlimmazeRemove.exe' && [ -z \"\$(reg_value '$uninstall_key' DisplayName)\" ]" \
    run_answering "$work" "$(winepath_u "$remover")" /S
}
remove_rest "$install_dir"
expect "the registered uninstall command showed the Finished window" [ "$FINISHED" -ge 1 ]
expect "the install folder is gone (left: $(entries "$install_dir"))" [ ! -e "$install_dir" ]
expect "the list's entry is gone" [ -z "$(reg_value "$uninstall_key" DisplayName)" ]

# --- /D= installs into another folder ------------------------------------------
other_w='C:\Games\Glimmaze'
run_answering "$setup_dir" "$setup" /S "/D=$other_w"
other="$(winepath_u "$other_w")"
expect "/D= installs into $other_w" [ -f "$other/Glimmaze.exe" ]
expect "the list's entry names it" [ "$(reg_value "$uninstall_key" InstallLocation)" = "$other_w" ]
echo "notes" >"$other/notes.txt"
remove_rest "$other"
found="$(entries "$other")"
expect "removing it leaves only the player's own file (left: $found)" [ "$found" = "notes.txt " ]
expect "and no shortcut" absent "$programs/Glimmaze" "$desktop/Glimmaze.lnk" "$desktop/Korvane.url"
expect "and no entry" [ -z "$(reg_value "$uninstall_key" DisplayName)" ]

[ "$failed" -eq 0 ] || { tail -20 "$log" >&2; exit 1; }
echo "setup life cycle: passed"
