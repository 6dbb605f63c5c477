#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test: the
# Linux build's, then the Windows build's under Wine (scripts/test-windows.sh;
# GLZ_SKIP_WINDOWS=1 leaves those out).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)"
status=0
(cd "$here/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600) || status=1
if [ "${GLZ_SKIP_WINDOWS:-0}" = 1 ]; then
  echo "test: the Windows build's tests are left out (GLZ_SKIP_WINDOWS=1)"
else
  "$here/scripts/test-windows.sh" || status=1
fi
exit "$status"
