#!/usr/bin/env bash
# The real window under Xvfb, with no window manager and under openbox: after each
# fullscreen switch (Alt+Enter, twice) and after resizes, the screenshot of the window shows
# the whole picture, 4:3, letterboxed in the window's real size, as the window first showed
# it; a resize below 320x240 does not hold. Then the clean ends: the window destroyed from
# outside ends the program with status 0 and one line on standard error, SIGTERM with 143,
# SIGINT with 130; and so does the display's connection lost, status 0 and one line.
# Usage: window_managers.sh PATH_TO_HEXAVARION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/x_session.sh"
source "$here/../../scripts/x_display.sh"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
if ! command -v openbox >/dev/null; then
  echo "openbox is not installed (scripts/test.sh installs it)"
  exit 1
fi
status=0
for manager in none openbox; do
  echo "== window manager: $manager"
  timeout 300 bash "$x_display_script" bash "$here/window_managers_on_display.sh" "$game" "$manager" || status=1
done

# The display's connection lost: an X server of its own, ended under the program.
echo "== the display lost"
work="$(mktemp -d)"
start_display
DISPLAY="$x_display" BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" "$game" --no-settings >/dev/null 2>"$work/stderr" &
game_pid=$!
window="$(DISPLAY="$x_display" find_window "$game_pid" 90)"
DISPLAY="$x_display" title_stands "$window" "$work/title.png" || echo "the title menu never stood before the display went"
stop_display
wait_end "$game_pid" 50
if [ "$ended" = "still running" ]; then
  kill "$game_pid"
  echo "FAIL: still running 5 s after the display was lost"
  status=1
else
  code=$ended
  lines="$(wc -l <"$work/stderr")"
  echo "display lost: status $code, standard error: $(cat "$work/stderr")"
  if [ "$code" -ne 0 ] || [ "$lines" -ne 1 ]; then
    echo "FAIL: the display lost gave status $code and $lines lines on standard error"
    status=1
  fi
fi
rm -rf "$work"
exit "$status"
