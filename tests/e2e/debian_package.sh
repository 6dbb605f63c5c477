#!/usr/bin/env bash
# The Debian package, made and checked, then its life cycle on this system:
#   scripts/package.sh --no-build over the build; the package's file list and
#   fields; lintian (no error, no warning), appstreamcli validate --no-net,
#   desktop-file-validate on every menu entry, man renders the page without
#   a warning and names every option and key of --help.
#   As root: apt-get install ./….deb; the game started by its menu entry's
#   command line from another folder, as a player (nobody) with a home of
#   their own, under Xvfb: its window comes up alone, Esc ends it with 0 and
#   the best scores go to ~/.local/share/glimmaze/scores.dat, not into the
#   read-only game folder; apt-get purge leaves nothing of the package.
#   The package is purged whatever happens. Not root: the life cycle is
#   skipped (exit 77).
#
#   debian_package.sh BUILD_DIR SOURCE_DIR   (GLZ_DEB_VERSION: the expected version)
set -u
build="$1"
source="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/xvfb_env.sh
. "$here/xvfb_env.sh"
# shellcheck source=tests/e2e/game_env.sh
. "$here/game_env.sh"
export LC_ALL=C
work="$(mktemp -d)"
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ] && dpkg-query -W glimmaze >/dev/null 2>&1; then
    apt-get purge -y -q -o DPkg::Lock::Timeout=300 glimmaze >"$work/purge-on-exit.log" 2>&1 ||
      cat "$work/purge-on-exit.log" >&2
  fi
  [ -n "${XVFB_PID:-}" ] && { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT

# --- The package -----------------------------------------------------------
deb="$("$source/scripts/package.sh" --no-build "$build" 2>"$work/package.log" | tail -n 1)"
[ -f "$deb" ] || { cat "$work/package.log" >&2; fail "scripts/package.sh made no package"; }
[ "$(basename "$deb")" = "glimmaze_${GLZ_DEB_VERSION:?}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's name: $(basename "$deb")"

expected_files="./usr/games/glimmaze
./usr/lib/games/glimmaze/Enemy1.bmp
./usr/lib/games/glimmaze/First.jpg
./usr/lib/games/glimmaze/Glimmaze
./usr/lib/games/glimmaze/Hero.bmp
./usr/lib/games/glimmaze/LandScape.bmp
./usr/lib/games/glimmaze/SONAT_A1.MID
./usr/lib/games/glimmaze/Shadow.bmp
./usr/lib/games/glimmaze/board.bmp
./usr/lib/games/glimmaze/death.wav
./usr/lib/games/glimmaze/eat.wav
./usr/lib/games/glimmaze/game
./usr/lib/games/glimmaze/over.wav
./usr/lib/games/glimmaze/top.bmp
./usr/lib/games/glimmaze/wood.bmp
./usr/share/applications/Glimmaze/Glimmaze.desktop
./usr/share/applications/Glimmaze/Korvane.desktop
./usr/share/doc/glimmaze/changelog.Debian.gz
./usr/share/doc/glimmaze/copyright
./usr/share/icons/hicolor/128x128/apps/glimmaze.png
./usr/share/icons/hicolor/256x256/apps/glimmaze.png
./usr/share/icons/hicolor/32x32/apps/glimmaze.png
./usr/share/icons/hicolor/64x64/apps/glimmaze.png
./usr/share/lintian/overrides/glimmaze
./usr/share/man/man6/glimmaze.6.gz
./usr/share/metainfo/com.example.glimmaze.metainfo.xml"
listed="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)"
[ "$listed" = "$expected_files" ] || fail "the package's files differ:$(diff <(echo "$expected_files") <(echo "$listed"))"
owners="$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)"
[ "$owners" = "root/root" ] || fail "files not owned by root: $owners"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$GLZ_DEB_VERSION" ] || fail "Version: $(field Version)"
depends="$(field Depends)"
case "$depends" in
  *"timgm6mb-soundfont | sf2-soundfont-gm"*) ;;
  *) fail "no General MIDI SoundFont among the dependencies: $depends" ;;
esac
for library in libsdl2-2.0-0 libfluidsynth3 libjpeg62-turbo libgl1 libc6; do
  grep -q "\b$library\b" <<<"$depends" || fail "dpkg-shlibdeps did not find $library: $depends"
done

# --- Its checks --------------------------------------------------------------
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian"; }
grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian reported the above"
root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.example.glimmaze.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
for entry in "$root"/usr/share/applications/Glimmaze/*.desktop; do
  if ! report="$(desktop-file-validate "$entry" 2>&1)" || [ -n "$report" ]; then
    fail "$(basename "$entry"): $report"
  fi
done
page="$root/usr/share/man/man6/glimmaze.6.gz"
# man's own warnings (as lintian asks for them) must be none.
warnings="$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man warns about the page: $warnings"
MANWIDTH=80 man -l "$page" 2>/dev/null | col -b >"$work/page.txt"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS GAMEPAD FILES; do
  grep -q "^$heading" "$work/page.txt" || fail "the page has no $heading section"
done
# Every option and every key the game's --help lists is a tag of the page's
# OPTIONS or KEYS section (the lines indented by 7 columns, "Up / Down" two keys).
"$root/usr/lib/games/glimmaze/Glimmaze" --help >"$work/help.txt" || fail "--help"
section_tags() { sed -n "/^$1\$/,/^[A-Z]/p" "$work/page.txt" | sed -n 's/^       \([^ ].*\)$/\1/p'; }
page_options="$(section_tags OPTIONS | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,')"
page_keys="$(section_tags KEYS | sed 's/  .*//; s| / |\n|g')"
options="$(sed -n '/^Options:/,/^$/p' "$work/help.txt" | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,')"
help_tags() { sed -n "/^$1/,/^\$/p" "$work/help.txt" | sed -n 's/^  \(.*[^ ]\)  .*/\1/p' | sed 's| / |\n|g; s/ *$//'; }
keys="$(help_tags Keys:)"
pad_buttons="$(help_tags Gamepad)"
page_pad="$(section_tags GAMEPAD | sed 's/  .*//; s| / |\n|g')"
if [ "$(wc -l <<<"$options")" -lt 7 ] || [ "$(wc -l <<<"$keys")" -lt 12 ]; then
  fail "--help's options or keys not found"
fi
while read -r option; do
  grep -qxF -- "$option" <<<"$page_options" || fail "the manual page's OPTIONS do not have $option of --help"
done <<<"$options"
while read -r key; do
  grep -qxF -- "$key" <<<"$page_keys" || fail "the manual page's KEYS do not have $key of --help"
done <<<"$keys"
[ "$(wc -l <<<"$pad_buttons")" -ge 8 ] || fail "--help's gamepad buttons not found"
while read -r button; do
  grep -qxF -- "$button" <<<"$page_pad" || fail "the manual page's GAMEPAD does not have $button of --help"
done <<<"$pad_buttons"

if [ "$(id -u)" -ne 0 ]; then
  echo "debian package: checked; its install, start and purge need root: skipped"
  exit 77
fi

# --- Installed, played, purged ----------------------------------------------
# One such test at a time on this machine (other checkouts run it too).
exec 9>/run/lock/glimmaze-debian-package-test.lock
flock -w 900 9 || fail "another run of this test holds the machine's package for too long"
dpkg-query -W glimmaze >/dev/null 2>&1 && fail "a glimmaze package is installed on this system already: left alone"
# The package's folders on the system, before (the names only: the desktop's
# caches in them are rewritten by the install's triggers).
system_files() {
  find /usr/games /usr/lib/games /usr/share/applications /usr/share/icons/hicolor /usr/share/metainfo \
    /usr/share/man/man6 /usr/share/doc -maxdepth 4 2>/dev/null | grep -i glimmaze | sort
}
before="$(system_files)"
installed_here=1
apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install"; }
[ "$(dpkg-query -W -f '${Status}' glimmaze)" = "install ok installed" ] || fail "not installed"
package_files="$(dpkg -L glimmaze)"

player_home="$work/player home"
elsewhere="$work/elsewhere"
mkdir -p "$player_home" "$elsewhere"
chmod 0755 "$work"
chown nobody:nogroup "$player_home" "$elsewhere"
start_xvfb 1024x768 || fail "no Xvfb"
trap cleanup EXIT  # start_xvfb set a trap of its own
exec_words /usr/share/applications/Glimmaze/Glimmaze.desktop
[ "${exec_argv[0]}" = /usr/games/glimmaze ] || fail "the menu entry starts ${exec_argv[0]}"
(cd "$elsewhere" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env -i HOME="$player_home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy PATH=/usr/bin:/bin "${exec_argv[@]}") \
  2>"$work/game.err" &
pid=$!
wid="$(main_window)"
[ -n "$wid" ] || { cat "$work/game.err" >&2; fail "no game window"; }
expect_only_window "$wid"
press_escape "$pid" "$wid"
[ "$RC" = 0 ] || { cat "$work/game.err" >&2; fail "Esc: the game's exit status was $RC"; }
scores="$player_home/.local/share/glimmaze/scores.dat"
[ -f "$scores" ] || { cat "$work/game.err" >&2; fail "no scores.dat in the player's home"; }
[ "$(stat -c %U "$scores")" = nobody ] || fail "scores.dat is not the player's"
[ ! -e /usr/lib/games/glimmaze/scores.dat ] || fail "the game wrote into its installed folder"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the folder it was started from"

apt-get purge -y -q -o DPkg::Lock::Timeout=300 glimmaze >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge"; }
installed_here=0
dpkg-query -W -f '${Status}' glimmaze 2>/dev/null | grep -q installed && fail "still known to dpkg"
while read -r path; do
  [ -f "$path" ] || [ -L "$path" ] || continue
  fail "the purge left $path"
done <<<"$package_files"
[ ! -e /usr/lib/games/glimmaze ] || fail "the purge left /usr/lib/games/glimmaze"
after="$(system_files)"
[ "$after" = "$before" ] || fail "left on the system:$(diff <(echo "$before") <(echo "$after"))"
echo "debian package: made, checked, installed, played and purged"
