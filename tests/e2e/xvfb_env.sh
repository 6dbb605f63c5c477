# Sourced by end-to-end tests: starts an Xvfb of its own on a free display
# and exports DISPLAY; the server is stopped when the test's shell exits.
start_xvfb() {
  local size="${1:-1280x720}" n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      XVFB_DISPLAY=":$n"
      break
    fi
  done
  Xvfb "$XVFB_DISPLAY" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
  for _ in $(seq 1 100); do
    if xdpyinfo -display "$XVFB_DISPLAY" >/dev/null 2>&1; then
      export DISPLAY="$XVFB_DISPLAY"
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start on $XVFB_DISPLAY" >&2
  return 1
}
