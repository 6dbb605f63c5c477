#!/usr/bin/env bash
# The benchmark refuses bad use with a message and exit status 2 before it
# builds or runs anything.
#
#   tests/scripts/benchmark_bad_use_test.sh
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
failed=0
expect() {  # $1: a part of the message; the rest: the benchmark's arguments
  local want="$1" out status
  shift
  out="$("$here/tools/sim/benchmark.sh" "$@" 2>&1)"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "benchmark.sh $*: exit status $status, said: $out (wanted 2 and \"$want\")"
    failed=1
  fi
}
expect "wants a readable SoundFont file" --soundfont /nonexistent/default.sf2
expect "wants a readable SoundFont file" --soundfont
expect "wants a readable SoundFont file" --soundfont "$here"
expect "usage:" 1024x768
exit "$failed"
