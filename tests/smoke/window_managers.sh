#!/usr/bin/env bash
# The real window under Xvfb, with no window manager and under openbox: after each
# fullscreen switch (Alt+Enter, twice) and after resizes, the screenshot of the window shows
# the whole picture, 4:3, letterboxed in the window's real size, as the window first showed
# it; a resize below 320x240 does not hold. Then the clean ends: the window destroyed from
# outside ends the program with status 0 and one line on standard error, SIGTERM with 143,
# SIGINT with 130.
# Usage: window_managers.sh PATH_TO_HEXAVARION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
if ! command -v openbox >/dev/null; then
  echo "openbox is not installed (scripts/test.sh installs it)"
  exit 1
fi
status=0
for manager in none openbox; do
  echo "== window manager: $manager"
  timeout 200 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$here/window_managers_on_display.sh" "$game" "$manager" || status=1
done
exit "$status"
