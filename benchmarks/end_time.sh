#!/usr/bin/env bash
# How long the program takes to end: from the window's close request (sent as a window
# manager's close button sends it), and from a click on EXIT, to the process's end, a few
# times each. Both start before the program's last frame, so they bound the time from that
# frame to the end. Run on a display (or under bash scripts/x_display.sh); the audio driver is SDL's
# choice unless SDL_AUDIODRIVER names one.
#   bash benchmarks/end_time.sh PATH_TO_HEXAVARION [runs, default 5]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
source "$here/measure.sh"
game="$1"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

one_run() {  # close|exit; prints the milliseconds from the request to the end
  BLASTER="${BLASTER:-A220 I5 D1}" "$game" --no-settings >/dev/null 2>"$work/stderr" &
  local pid=$! window
  window="$(window_named '^Hexavarion$' 20)"
  sleep 3  # the title menu is up and its music playing
  local started
  if [ "$1" = close ]; then
    started="$(python3 "$root/tests/smoke/close_window.py" --print-sent-ms "$window")"
  else
    # EXIT's menu line, in a 960 x 720 window: driver units (300, 170).
    xdotool mousemove --window "$window" 450 614
    sleep 0.3
    started="$(now_ms)"
    # In the background: xdotool itself takes a while to end after the click.
    xdotool click 1 &
  fi
  wait "$pid"
  local status=$?
  echo "$(($(now_ms) - started)) $status"
}

for way in close exit; do
  times=()
  for _ in $(seq 1 "$runs"); do
    read -r ms status < <(one_run "$way")
    times+=("$ms")
    [ "$status" -eq 0 ] || echo "($way: status $status)"
  done
  sorted="$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"
  echo "$way: from the request to the process's end, ms: $sorted(worst last)"
done
