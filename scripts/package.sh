#!/usr/bin/env bash
# Builds the Debian package build/packages/glimmaze_VERSION_ARCH.deb from the
# install rules of the build (the install component "debian", the layout of
# Debian's games: install/CMakeLists.txt), the way debhelper would:
#   1. builds the game in build/ (installing what is missing, as ./test.sh);
#      --no-build takes the build as it is
#   2. installs the component into a staging folder with --prefix /usr,
#      stripping the programs; compresses the manual page and the changelog
#   3. the dependencies: dpkg-shlibdeps over the programs, plus a General MIDI
#      SoundFont (timgm6mb-soundfont, or any package that provides
#      sf2-soundfont-gm) and the fonts the on-screen text asks for
#   4. the control file and md5sums, and dpkg-deb (files owned by root)
# Prints the package's path on its last line.
#
#   scripts/package.sh [--no-build] [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_first=1
if [ "${1:-}" = --no-build ]; then
  build_first=0
  shift
fi
build="$(realpath -m "${1:-$here/build}")"

if [ "$build_first" = 1 ]; then
  "$here/scripts/deps.sh"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target Glimmaze game glz_menu_icons
fi
cache_value() {  # the value of a variable in the build's CMakeCache.txt
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version="$(cache_value GLZ_DEB_VERSION)"
control_in="$(cache_value GLZ_DEB_CONTROL)"
if [ -z "$version" ] || [ ! -f "$control_in" ]; then
  echo "package: $build is not a configured build of the game" >&2
  exit 1
fi
arch="$(dpkg --print-architecture)"
out="$build/packages"
deb="$out/glimmaze_${version}_${arch}.deb"
stage="$build/package-stage"
rm -rf "$stage"
mkdir -p "$stage/DEBIAN" "$out"

# The time every file of the package carries: the release's.
release_date="$(cache_value GLZ_DEB_RELEASE_DATE)"
[ -n "$release_date" ] || { echo "package: no release date in $build" >&2; exit 1; }
SOURCE_DATE_EPOCH="$(date -u -d "$release_date 12:00" +%s)"
export SOURCE_DATE_EPOCH

# Stripped as dh_strip does: no symbols, no compiler notes.
DESTDIR="$stage" cmake --install "$build" --component debian --prefix /usr --strip >"$build/package-install.log" 2>&1 ||
  { cat "$build/package-install.log" >&2; exit 1; }
for program in "$stage/usr/lib/games/glimmaze/Glimmaze" "$stage/usr/lib/games/glimmaze/game"; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
gzip -9n "$stage/usr/share/man/man6/glimmaze.6" "$stage/usr/share/doc/glimmaze/changelog.Debian"
# Permissions as a package has them, whatever the umask: programs 0755, the rest 0644.
find "$stage/usr" -type d -exec chmod 0755 {} +
find "$stage/usr" -type f -exec chmod 0644 {} +
programs=("$stage/usr/lib/games/glimmaze/Glimmaze" "$stage/usr/lib/games/glimmaze/game")
chmod 0755 "${programs[@]}" "$stage/usr/games/glimmaze"

# dpkg-shlibdeps wants a source tree: a debian/control of one binary package.
shlib_work="$(mktemp -d)"
trap 'rm -rf "$shlib_work"' EXIT
mkdir -p "$shlib_work/debian"
printf 'Source: glimmaze\n\nPackage: glimmaze\nArchitecture: any\n' >"$shlib_work/debian/control"
shlibs="$(cd "$shlib_work" && dpkg-shlibdeps -O "${programs[@]}" 2>"$shlib_work/shlibdeps.log")" ||
  { cat "$shlib_work/shlibdeps.log" >&2; exit 1; }
shlibs="${shlibs#shlibs:Depends=}"
[ -n "$shlibs" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
depends="$shlibs, timgm6mb-soundfont | sf2-soundfont-gm, fonts-liberation"

size="$(du -sk --apparent-size "$stage/usr" | cut -f1)"
sed -e "s/{{ARCH}}/$arch/" -e "s/{{SIZE}}/$size/" -e "s/{{DEPENDS}}/$depends/" "$control_in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
rm -rf "$stage"
echo "$deb"
