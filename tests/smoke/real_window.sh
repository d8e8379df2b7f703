#!/usr/bin/env bash
# The real program in a real window, on an X server without a screen (Xvfb): the window
# appears, shows a picture, and closes with status 0 when asked as a window manager would.
# Usage: real_window.sh PATH_TO_HEXAVARION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
# Xvfb's own screen is larger than the window, which opens at 960 x 720.
exec timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$here/real_window_on_display.sh" "$game"
