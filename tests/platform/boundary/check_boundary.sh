#!/usr/bin/env bash
# Fails when a source file outside the sdl back end includes a header of SDL2,
# FreeType, fontconfig or FluidSynth (those libraries are the sdl back end's
# own). Allowed: platform/sdl/, tests/platform/sdl/ (the back end's tests),
# and assets/ (the build-time generators: programs of their own that draw
# text into the generated pictures and never link the platform).
#
#   check_boundary.sh ROOT    exit 0: clean; 1: offending lines printed
set -euo pipefail
root="${1:?usage: check_boundary.sh ROOT}"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|[^>"]*/SDL[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|fluidsynth[^>"]*)[>"]|^[[:space:]]*#[[:space:]]*include[[:space:]]+FT_'
cd "$root"
found=$(grep -rEn --include='*.c' --include='*.cc' --include='*.cpp' --include='*.h' --include='*.hpp' \
          --exclude-dir=build --exclude-dir=.git "$pattern" . |
        grep -vE '^\./(platform/sdl|tests/platform/sdl|assets)/' || true)
if [ -n "$found" ]; then
  echo "SDL, FreeType, fontconfig and FluidSynth belong to platform/sdl; included elsewhere:"
  echo "$found"
  exit 1
fi
echo "boundary kept: no file outside platform/sdl includes SDL, FreeType, fontconfig or FluidSynth"
