# Shell helpers of the checks that run the game on an X server: finding its window and
# waiting for it to end. Sourced by the smoke tests and the Wine check.

# find_window PID SECONDS [xdotool search options]: prints the id of the first window named
# Hexavarion, looking every 0.2 s for up to SECONDS; status 1 and nothing printed when none
# came, or process PID ended first.
find_window() {
  local pid="$1" seconds="$2" window
  shift 2
  for _ in $(seq 1 $((seconds * 5))); do
    window="$(xdotool search "$@" --name '^Hexavarion$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# wait_end PID TENTHS: waits up to TENTHS tenths of a second for process PID (a child of this
# shell) to end; sets `ended` to its exit status, or to "still running".
wait_end() {
  local pid="$1"
  ended="still running"
  for _ in $(seq 1 "$2"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      ended=$?
      return 0
    fi
    sleep 0.1
  done
}

# wait_picture PID SECONDS: waits, looking every 0.5 s for up to SECONDS, until the screen is
# no longer all black (a frame was presented); status 1 when it stayed black, or process PID
# ended first.
wait_picture() {
  local pid="$1" seconds="$2" shot brightest
  shot="$(mktemp)"
  for _ in $(seq 1 $((seconds * 2))); do
    kill -0 "$pid" 2>/dev/null || break
    xwd -root -silent >"$shot"
    brightest="$(convert "xwd:$shot" -format '%[fx:maxima]' info:)"
    if [ "$brightest" != "0" ]; then rm -f "$shot"; return 0; fi
    sleep 0.5
  done
  rm -f "$shot"
  return 1
}
