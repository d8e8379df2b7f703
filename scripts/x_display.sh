#!/usr/bin/env bash
# The one way the checks and the benchmarks reach an X server: an Xvfb server of their own,
# a 1280 x 1024 screen at 24 bits (HEXAVARION_XVFB_SCREEN for another), no TCP, on the first
# free display number, never reset: by default an X server starts over whenever its last
# client leaves, which would undo what a check set up between two programs (the pointer put
# somewhere with xdotool goes back to the middle of the screen as xdotool ends).
#
#   bash scripts/x_display.sh COMMAND [ARGUMENT]...
#       runs COMMAND with DISPLAY set to a new server, ends the server after it, and ends
#       with COMMAND's status.
#   source scripts/x_display.sh, then:
#       rerun_on_display [--timeout SECONDS] "$@"
#                               at the top of a script that needs a server: runs the script
#                               again on a new one (within SECONDS), ending with its status;
#                               returns at once when it already runs on one of its own
#       on_own_display          true when the script runs on a server of its own
#       start_display           starts a server: sets x_display (":N") and x_server_pid
#       stop_display            ends the server start_display started
x_display_script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/x_display.sh"

start_display() {
  local ready
  ready="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "${HEXAVARION_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$ready" 2>/dev/null &
  x_server_pid=$!
  # Xvfb writes its display number once it takes connections.
  for _ in $(seq 1 200); do
    if [ -n "$(tr -d '[:space:]' <"$ready")" ]; then
      x_display=":$(tr -d '[:space:]' <"$ready")"
      rm -f "$ready"
      return 0
    fi
    kill -0 "$x_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$ready"
  echo "x_display.sh: Xvfb did not start (is it installed?)" >&2
  kill "$x_server_pid" 2>/dev/null
  return 1
}

stop_display() {
  kill "$x_server_pid" 2>/dev/null
  wait "$x_server_pid" 2>/dev/null
  return 0
}

on_own_display() { [ -n "${HEXAVARION_OWN_DISPLAY:-}" ] && [ "$HEXAVARION_OWN_DISPLAY" = "${DISPLAY:-}" ]; }

rerun_on_display() {
  on_own_display && return 0
  local limit=()
  if [ "${1:-}" = --timeout ]; then
    limit=(timeout "$2")
    shift 2
  fi
  exec "${limit[@]}" bash "$x_display_script" bash "$0" "$@"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ $# -gt 0 ] || { echo "usage: x_display.sh COMMAND [ARGUMENT]..." >&2; exit 2; }
  start_display || exit 1
  trap stop_display EXIT
  # The command's own signals (a timeout's TERM) end the server too.
  trap 'exit 143' TERM
  trap 'exit 130' INT
  DISPLAY="$x_display" HEXAVARION_OWN_DISPLAY="$x_display" "$@"
fi
