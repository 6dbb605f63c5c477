#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it from its game folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target Glimmaze GlimmazeUninst game glimmaze-sim
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the game on: run it under a virtual display with 'xvfb-run -s \"-screen 0 1280x720x24\" ./run.sh', or play a script headless with build/game/glimmaze-sim (see README.md)." >&2
  exit 1
fi
cd "$here/build/game"
exec ./Glimmaze
