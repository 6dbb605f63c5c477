#!/usr/bin/env bash
# Builds Glimmaze for 64-bit Windows on this Debian machine and leaves a
# complete game folder in build-windows/game/ (Glimmaze.exe, GlimmazeUninst.exe,
# game.exe, glimmaze-sim.exe and every data file), ready to copy to Windows.
#
#   1. installs what is missing (scripts/deps.sh windows; as root it runs apt-get)
#   2. once: cross-builds libjpeg-turbo and libpng from Debian's own source
#      packages and GoogleTest from /usr/src/googletest into a cache outside
#      the tree ($GLZ_WINDOWS_CACHE, default ~/.cache/glimmaze-windows)
#   3. builds the content generators natively (build-windows/host/): the
#      pictures, sounds, tune and meshes are the same files as on Linux
#   4. cross-builds every program, linked -static, into build-windows/
#   5. makes the setup build-windows/packages/Glimmaze-Setup-VERSION.exe with
#      NSIS (packaging/windows/glimmaze.nsi.in)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
triplet=x86_64-w64-mingw32
cache="${GLZ_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glimmaze-windows}"
prefix="$cache/$triplet"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
stamp="$prefix/.glimmaze-deps-1"

"$here/scripts/deps.sh" windows

cross_cmake() {  # source-dir build-dir [options...]
  local src="$1" bld="$2"
  shift 2
  cmake -S "$src" -B "$bld" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGLZ_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$bld.log" 2>&1 ||
    { cat "$bld.log" >&2; return 1; }
  cmake --build "$bld" -j"$jobs" --target install >>"$bld.log" 2>&1 || { tail -40 "$bld.log" >&2; return 1; }
}

# Debian's source packages, fetched through a deb-src entry that exists only
# while they are fetched (apt's lists are refreshed again afterwards). The
# entry is the main archive's only: the security archive serves no sources.
fetch_debian_sources() {  # dest package...
  local dest="$1"
  shift
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-windows: fetching Debian source packages needs root (apt-get update)" >&2
    return 1
  fi
  local entry=/etc/apt/sources.list.d/glimmaze-deb-src.sources
  awk 'NR > 1 && /^$/ { exit } { sub(/^Types: deb$/, "Types: deb-src"); print }' \
    /etc/apt/sources.list.d/debian.sources >"$entry"
  trap 'rm -f '"$entry"'; apt-get update -q >/dev/null 2>&1 || true' EXIT
  apt-get update -q >/dev/null
  (cd "$dest" && apt-get source -q "$@" >"$dest/apt-get-source.log" 2>&1) ||
    { cat "$dest/apt-get-source.log" >&2; return 1; }
  rm -f "$entry"
  apt-get update -q >/dev/null
  trap - EXIT
}

build_cross_deps() {
  echo "build-windows: cross-building libjpeg-turbo, libpng and GoogleTest into $prefix (once)"
  local work="$cache/work"
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  fetch_debian_sources "$work" libjpeg-turbo libpng1.6
  local jpeg png
  jpeg="$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)"
  png="$(find "$work" -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)"
  cross_cmake "$jpeg" "$work/build-jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  cross_cmake "$png" "$work/build-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include"
  cross_cmake /usr/src/googletest "$work/build-gtest" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
  rm -rf "$work"
  touch "$stamp"
}

[ -f "$stamp" ] || build_cross_deps

# The content generators, built and run natively.
host="$here/build-windows/host"
mkdir -p "$host"
cmake -S "$here" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j"$jobs" --target glimmaze_host_tools

# Every program for Windows.
cmake -S "$here" -B "$here/build-windows" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DGLZ_WINDOWS_PREFIX="$prefix" -DGLZ_HOST_TOOLS="$host/glimmaze-host-tools.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build-windows" -j"$jobs"
echo "build-windows: the game folder is $here/build-windows/game"
cmake --build "$here/build-windows" --target glimmaze_setup
echo "build-windows: the setup is $(ls "$here"/build-windows/packages/Glimmaze-Setup-*.exe)"
