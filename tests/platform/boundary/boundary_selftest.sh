#!/usr/bin/env bash
# The boundary check catches each kind of forbidden include in each place it
# may hide, and lets the sdl back end's own files include them.
set -euo pipefail
check="$(dirname "${BASH_SOURCE[0]}")/check_boundary.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect() {  # expect PASS|FAIL FILE LINE
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$2")"
  printf '%s\n' "$3" > "$work/tree/$2"
  if bash "$check" "$work/tree" > /dev/null; then got=PASS; else got=FAIL; fi
  if [ "$got" != "$1" ]; then echo "expected $1, got $got: $2: $3"; fail=1; fi
}
expect FAIL glimmaze/game/a.cpp '#include <SDL.h>'
expect FAIL glimmaze/app/b.h '#include <SDL2/SDL.h>'
expect FAIL platform/app/c.cpp '  #  include "SDL_video.h"'
expect FAIL platform/headless/d.cpp '#include <ft2build.h>'
expect FAIL platform/posix/e.cpp '#include FT_FREETYPE_H'
expect FAIL tools/sim/f.cpp '#include <fontconfig/fontconfig.h>'
expect FAIL tests/glimmaze/g.cpp '#include <fluidsynth.h>'
expect FAIL uninstaller/h.hpp '#include <freetype/freetype.h>'
expect PASS platform/sdl/i.cpp '#include <SDL.h>'
expect PASS tests/platform/sdl/j.cpp '#include <SDL.h>'
expect PASS assets/pictures/m.cpp '#include <ft2build.h>'
expect FAIL tests/assets/n.cpp '#include <ft2build.h>'
expect PASS glimmaze/k.cpp '// SDL.h is not included here: #include <GL/gl.h>'
expect PASS glimmaze/l.cpp '#include "glimmaze/sdl_free.h"'
exit $fail
