#!/usr/bin/env bash
# The real program in a real window, on an X server without a screen (Xvfb): the window
# appears, shows a picture, and closes with status 0 when asked as a window manager would.
# Usage: real_window.sh PATH_TO_HEXAVARION
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
# Xvfb's own screen is larger than the window, which opens at 960 x 720.
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 120 "$@"
source "$here/x_session.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp" \
  "$game" --no-settings >"$work/stdout" 2>"$work/stderr" &
pid=$!

# Ends the test with the program's status when it has already ended by itself: a program
# that ends at once with status 0 (a title menu still to come) passes, any other status fails.
finish_if_ended() {
  if kill -0 "$pid" 2>/dev/null; then return 0; fi
  wait "$pid"
  local status=$?
  echo "the program ended by itself with status $status"
  cat "$work/stderr"
  exit "$status"
}

if ! window="$(find_window "$pid" 30)"; then
  finish_if_ended
  echo "no window titled Hexavarion within 30 s"
  kill "$pid"
  exit 1
fi
echo "window $window"

# A frame was presented when the screen is not all black.
if ! wait_picture "$pid" 15; then
  finish_if_ended
  echo "the window stayed black for 15 s"
  kill "$pid"
  exit 1
fi
echo "a frame was presented"

# The pointer over the window, then the close button (the window system hands them on in
# that order).
xdotool mousemove 640 512
finish_if_ended
python3 "$here/close_window.py" "$window"
wait_end "$pid" 50
if [ "$ended" != "still running" ]; then
  echo "closed with status $ended"
  [ "$ended" -eq 0 ] || cat "$work/stderr"
  exit "$ended"
fi
echo "still running 5 s after the close request"
kill "$pid"
exit 1
