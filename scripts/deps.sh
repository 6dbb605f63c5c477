#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: does nothing when everything is present. As root it runs
# apt-get; otherwise it prints the exact command and fails.
#   scripts/deps.sh           the Linux build
#   scripts/deps.sh windows   also the Windows cross build and Wine
#   scripts/deps.sh benchmark also FluidR3, the large General MIDI SoundFont
#                             whose peak memory the simulator's benchmark
#                             (tools/sim/benchmark.sh) is judged with; it
#                             becomes the system's default SoundFont
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl1 libegl-mesa0
  libjpeg62-turbo-dev libpng-dev
  libfreetype-dev libfontconfig-dev fonts-liberation
  libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev
  xvfb xauth xdotool x11-utils xfonts-base
  desktop-file-utils gtk-update-icon-cache
  clang libclang-rt-dev
  dpkg-dev lintian appstream man-db groff-base
  pulseaudio pulseaudio-utils x11-apps
  shellcheck
)
# dpkg-dev, lintian, appstream, man-db and groff-base make and check the
# Debian package (scripts/package.sh: dpkg-shlibdeps, dpkg-deb; its test:
# lintian, appstreamcli, man). pulseaudio and pulseaudio-utils give the sound
# device test a private sound server to stop and start; x11-apps has xwd,
# which reads a window's picture.
# The Windows build: mingw-w64 with posix threads (the win32-threads compilers
# have no std::thread), its zlib, Wine to run the tests, dpkg-dev for
# `apt-get source`, which fetches libjpeg-turbo and libpng to cross-build,
# NSIS for the setup, icoutils to read the programs' resources back, and
# python3 to read the setup's shortcuts.
if [ "${1:-}" = windows ]; then
  PACKAGES+=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine wine64 dpkg-dev googletest nsis icoutils python3
  )
fi

if [ "${1:-}" = benchmark ]; then
  PACKAGES+=(fluid-soundfont-gm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
