#!/usr/bin/env bash
# A session recorded in the real window (the pointer moved, a menu item clicked, the close
# button) replays in the real window to the same end: same time, status, last frame and
# sounds, which the program compares itself. It was recorded with colour marks, which the
# recording states, so its replay has them whatever the command line says.
# Usage: record_window.sh PATH_TO_HEXAVARION
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 150 "$@"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp"
"$game" --no-settings --colour-marks --record="$work/session" &
pid=$!
source "$here/x_session.sh"
source "$here/player_pace.sh"
window="$(find_window "$pid" 30)" || { echo "no window"; kill "$pid"; exit 1; }
title_stands "$window" "$work/title.png" || { echo "the title menu never stood"; kill "$pid"; exit 1; }
# PLAYERS (driver units 300, 147) in the 960 x 720 window, taken once its number shows 2,
# then the pointer elsewhere and the close button: the window system hands them on in order.
pace_start "$work/clicks"
pace_click "$window" 300 147 "PLAYERS" "192 144 8 8"
pace_lost || { echo "the click on PLAYERS was not taken"; kill "$pid"; exit 1; }
xdotool mousemove --window "$window" --sync 200 300
python3 "$here/close_window.py" "$window"
wait "$pid" || { echo "the recording session ended with status $?"; exit 1; }
grep -q " buttons 1" "$work/session" || { echo "the click was not recorded:"; cat "$work/session"; exit 1; }
[ "$(sed -n 3p "$work/session")" = "colour-marks yes" ] || { echo "the colour marks were not stated:"; head -n 3 "$work/session"; exit 1; }
tail -n 2 "$work/session"
"$game" --no-settings --no-colour-marks --replay="$work/session" || { echo "the replay ended with status $?"; exit 1; }
echo "the recorded session replayed to the same end"
