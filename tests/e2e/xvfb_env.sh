# shellcheck shell=bash
# Sourced by end-to-end tests: starts an Xvfb of its own on a display number
# the server picks itself (-displayfd, so parallel tests never collide) and
# exports DISPLAY; the server is stopped when the test's shell exits.
# Further arguments go to Xvfb (for example "-extension GLX": a server
# without OpenGL).
start_xvfb() {
  local size="${1:-1280x720}" fifo number=""
  shift || true
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}
