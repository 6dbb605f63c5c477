#!/usr/bin/env bash
# The whole life cycle of an install, under its own Xvfb, with HOME and the
# XDG folders in a temporary folder (whose name holds a space):
#   cmake --install to $HOME/.local; the layout; every menu entry valid; a
#   second install keeps scores.dat; the game started by its menu entry's
#   command line from another folder; the uninstaller started as its entry
#   says removes exactly the install's files and entries (and the user's
#   desktop shortcuts), the empty menu folder too, and nothing else; started
#   again from a folder with no game files, it deletes nothing at all.
set -u
build="$1"
cmake="${2:-cmake}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"
# shellcheck source=tests/e2e/game_env.sh
. "$here/game_env.sh"
export LC_ALL=C

root="$(mktemp -d)"
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$root"' EXIT
export HOME="$root/home of tester"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
unset XDG_DATA_DIRS
prefix="$HOME/.local"
game_folder="$prefix/lib/glimmaze"
menu="$XDG_DATA_HOME/applications"
desktop="$HOME/Desktop"
mkdir -p "$XDG_CONFIG_HOME" "$menu" "$desktop" "$HOME/Documents" "$root/elsewhere"
# shellcheck disable=SC2016  # the file's own $HOME, expanded by its reader
echo 'XDG_DESKTOP_DIR="$HOME/Desktop"' >"$XDG_CONFIG_HOME/user-dirs.dirs"

# The user's own files, which must all stay; stale caches, to be refreshed.
echo "photo" >"$desktop/photo.jpg"
echo "notes" >"$HOME/Documents/notes.txt"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$menu/other.desktop"
echo "stale" >"$menu/mimeinfo.cache"
mkdir -p "$prefix/share/icons/hicolor/48x48/apps"
echo "other" >"$prefix/share/icons/hicolor/48x48/apps/other.png"
echo "stale" >"$prefix/share/icons/hicolor/icon-theme.cache"

logs="$root/logs"
mkdir -p "$logs"
# Every path under the temporary folder but the logs and the desktop's cache
# folder (the toolkits' own font and shader caches).
tree() { (cd "$root" && find . -mindepth 1 -not -path "./logs*" -not -path "./home of tester/.cache*" | sort); }
stale() { cmp -s "$1" <(echo stale); }

# --- Install --------------------------------------------------------------
"$cmake" --install "$build" --prefix "$prefix" >"$logs/install.log" 2>&1 || { cat "$logs/install.log"; fail "install"; }

expected_install="bin/glimmaze
lib/glimmaze/Enemy1.bmp
lib/glimmaze/First.jpg
lib/glimmaze/Glimmaze
lib/glimmaze/GlimmazeUninst
lib/glimmaze/Hero.bmp
lib/glimmaze/LandScape.bmp
lib/glimmaze/SONAT_A1.MID
lib/glimmaze/Shadow.bmp
lib/glimmaze/board.bmp
lib/glimmaze/death.wav
lib/glimmaze/eat.wav
lib/glimmaze/game
lib/glimmaze/over.wav
lib/glimmaze/top.bmp
lib/glimmaze/wood.bmp
share/applications/Glimmaze/Glimmaze.desktop
share/applications/Glimmaze/GlimmazeUninst.desktop
share/applications/Glimmaze/Korvane.desktop
share/icons/hicolor/128x128/apps/glimmaze.png
share/icons/hicolor/256x256/apps/glimmaze.png
share/icons/hicolor/32x32/apps/glimmaze.png
share/icons/hicolor/64x64/apps/glimmaze.png"
installed="$(cd "$prefix" && find . -type f | sed 's|^\./||' |
  grep -v -e '^share/applications/other.desktop$' -e '^share/applications/mimeinfo.cache$' \
    -e '^share/icons/hicolor/48x48/' -e '^share/icons/hicolor/icon-theme.cache$' | sort)"
[ "$installed" = "$(sort <<<"$expected_install")" ] ||
  fail "installed files differ:$(diff <(sort <<<"$expected_install") <(echo "$installed"))"
for size in 32 64 128 256; do
  cmp -s "$build/generated/icons/glimmaze-$size.png" "$prefix/share/icons/hicolor/${size}x${size}/apps/glimmaze.png" ||
    fail "the ${size} px menu icon is not the generated one"
done
stale "$menu/mimeinfo.cache" && fail "the install left the menu's MIME cache stale"
stale "$prefix/share/icons/hicolor/icon-theme.cache" && fail "the install left the icon cache stale"

# --- The menu entries -----------------------------------------------------
for entry in "$menu/Glimmaze/"*.desktop; do
  report="$(desktop-file-validate "$entry" 2>&1)" || fail "$(basename "$entry") is not valid: $report"
  [ -z "$report" ] || fail "$(basename "$entry"): $report"
done
value() { entry_value "$@"; }
[ "$(value "$menu/Glimmaze/Glimmaze.desktop" Categories)" = "Game;ArcadeGame;" ] || fail "the game's categories"
[ "$(value "$menu/Glimmaze/Glimmaze.desktop" Icon)" = glimmaze ] || fail "the game's icon"

entry_path() { local p; p="$(value "$1" Path)"; echo "${p//\\\\/\\}"; }
[ "$(entry_path "$menu/Glimmaze/GlimmazeUninst.desktop")" = "$game_folder" ] || fail "the uninstaller's working folder"

# --- A second install replaces the files and keeps the scores -------------
printf 'Tester\t1234\nB\t50\nC\t40\nD\t30\nE\t20\n' >"$game_folder/scores.dat"
echo "damaged" >"$game_folder/wood.bmp"
"$cmake" --install "$build" --prefix "$prefix" >"$logs/install.log" 2>&1 || { cat "$logs/install.log"; fail "second install"; }
cmp -s "$build/game/wood.bmp" "$game_folder/wood.bmp" || fail "the second install did not replace wood.bmp"
grep -q "^Tester	1234" "$game_folder/scores.dat" || fail "the second install lost scores.dat"

# The starter passes the game's options on (no display needed for these).
version="$(cd "$root/elsewhere" && "$prefix/bin/glimmaze" --version 2>&1)" || fail "glimmaze --version failed: $version"
[ "$version" = "Glimmaze ${GLZ_VERSION:?}" ] || fail "glimmaze --version printed: $version"

# --- The game from its menu entry, started in another folder --------------
start_xvfb 1024x768 || fail "no Xvfb"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
exec_words "$menu/Glimmaze/Glimmaze.desktop"
(cd "$root/elsewhere" && exec "${exec_argv[@]}") 2>"$logs/game.err" &
pid=$!
wid="$(main_window)"
[ -n "$wid" ] || { cat "$logs/game.err" >&2; fail "no game window"; }
expect_only_window "$wid"
press_escape "$pid" "$wid"
[ "$RC" = 0 ] || { cat "$logs/game.err" >&2; fail "Esc: the game's exit status was $RC"; }
[ ! -s "$logs/game.err" ] || { cat "$logs/game.err" >&2; fail "the game reported an error"; }
[ -z "$(ls -A "$root/elsewhere")" ] || fail "the game wrote into the folder it was started from"
grep -q "^Tester	1234" "$game_folder/scores.dat" || fail "the game did not keep its scores in its folder"

# --- The uninstaller, as its menu entry starts it -------------------------
# The user has put the game and the makers' link on the desktop (and kept
# the shortcut names of older copies).
cp "$menu/Glimmaze/Glimmaze.desktop" "$menu/Glimmaze/Korvane.desktop" "$desktop/"
echo "x" >"$desktop/Glimmaze.lnk"
echo "x" >"$desktop/Korvane.url"

# Starts the uninstaller as entry says, in folder (the entry's own when
# empty), presses Enter on its "Finished" dialog and checks that it ends.
run_uninstaller() {
  local folder="${2:-$(entry_path "$1")}" status=""
  exec_words "$1"
  (cd "$folder" && exec "${exec_argv[@]}") >"$logs/uninstaller.log" 2>&1 &
  local upid=$!
  for _ in $(seq 1 120); do
    xdotool search --onlyvisible --name '^Finished$' windowfocus --sync key Return >/dev/null 2>&1
    sleep 0.5
    kill -0 "$upid" 2>/dev/null || { wait "$upid"; status=$?; break; }
  done
  [ -n "$status" ] || { kill "$upid"; cat "$logs/uninstaller.log" >&2; fail "the Finished dialog was not answered"; }
  [ "$status" = 0 ] || fail "the uninstaller's exit status is $status"
}

uninstaller_entry="$logs/GlimmazeUninst.desktop"
cp "$menu/Glimmaze/GlimmazeUninst.desktop" "$uninstaller_entry"  # the entry goes with the run
echo "stale" >"$menu/mimeinfo.cache"
echo "stale" >"$prefix/share/icons/hicolor/icon-theme.cache"
before="$(tree)"
run_uninstaller "$uninstaller_entry"
after="$(tree)"

p="./home of tester/.local"
expected_removed="$p/bin/glimmaze
$p/lib/glimmaze/Enemy1.bmp
$p/lib/glimmaze/First.jpg
$p/lib/glimmaze/Glimmaze
$p/lib/glimmaze/Hero.bmp
$p/lib/glimmaze/LandScape.bmp
$p/lib/glimmaze/SONAT_A1.MID
$p/lib/glimmaze/Shadow.bmp
$p/lib/glimmaze/board.bmp
$p/lib/glimmaze/death.wav
$p/lib/glimmaze/eat.wav
$p/lib/glimmaze/over.wav
$p/lib/glimmaze/scores.dat
$p/lib/glimmaze/top.bmp
$p/lib/glimmaze/wood.bmp
$p/share/applications/Glimmaze
$p/share/applications/Glimmaze/Glimmaze.desktop
$p/share/applications/Glimmaze/GlimmazeUninst.desktop
$p/share/applications/Glimmaze/Korvane.desktop
$p/share/icons/hicolor/128x128/apps/glimmaze.png
$p/share/icons/hicolor/256x256/apps/glimmaze.png
$p/share/icons/hicolor/32x32/apps/glimmaze.png
$p/share/icons/hicolor/64x64/apps/glimmaze.png
./home of tester/Desktop/Glimmaze.desktop
./home of tester/Desktop/Glimmaze.lnk
./home of tester/Desktop/Korvane.desktop
./home of tester/Desktop/Korvane.url"
removed="$(comm -23 <(echo "$before") <(echo "$after"))"
added="$(comm -13 <(echo "$before") <(echo "$after"))"
[ "$removed" = "$(sort <<<"$expected_removed")" ] ||
  fail "the uninstaller removed other than expected:$(diff <(sort <<<"$expected_removed") <(echo "$removed"))"
[ -z "$added" ] || fail "the uninstaller added: $added"
stale "$menu/mimeinfo.cache" && fail "the menu's MIME cache was not refreshed"
stale "$prefix/share/icons/hicolor/icon-theme.cache" && fail "the icon cache was not refreshed"

# --- Started again from a folder without game files: nothing goes ---------
before="$(tree)"
run_uninstaller "$uninstaller_entry" "$HOME/Documents"
[ "$(tree)" = "$before" ] || fail "a run from a folder without game files changed: $(diff <(echo "$before") <(tree))"

echo "e2e install cycle: passed"
