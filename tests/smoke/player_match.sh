#!/usr/bin/env bash
# A two-player match in the real window under openbox, played at a player's pace, each
# click made once (player_pace.sh): PLAYERS, SOUND off and on, START, the code, the same
# colours as the guess, the win, Enter and EXIT. Fails when the game lost a click it was
# reading the mouse for, or the match did not end as played.
# Usage: player_match.sh PATH_TO_HEXAVARION
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 200 "$@"
source "$here/x_session.sh"
source "$here/player_pace.sh"
work="$(mktemp -d)"
manager_pid=""
trap 'kill "$manager_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_openbox /dev/null

# The pointer outside the window as it opens: the game's stays where its start put it, in
# the middle (driver 320, 100), where the title is waited for.
park_pointer
BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" \
  "$game" --no-settings >"$work/stdout" 2>"$work/stderr" &
pid=$!
window="$(find_window "$pid" 90)" || { echo "no window"; cat "$work/stderr"; exit 1; }
pace_start "$work/clicks"
pace_wait_steady "$window" 30 160 100 || { echo "the title never stood still with the pointer shown"; kill "$pid"; exit 1; }
failed=""
pace_match "$window" || failed="the board did not stand still after START"
[ -n "$failed" ] || pace_won "$window" 30 || failed="no win shown after the code was entered and guessed"
xdotool key Return
title_stands "$window" "$work/title-again.png" || failed="${failed:-Enter did not bring the title back}"
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(pace_point 300 171) sleep 0.08 mousedown 1 sleep 0.12 mouseup 1
wait_end "$pid" 100
[ "$ended" != "still running" ] || { kill "$pid"; failed="${failed:-EXIT did not end the program}"; }
[ "$ended" = 0 ] || [ -n "$failed" ] || failed="EXIT ended the program with status $ended"
lost="$(pace_lost)" || failed="${failed:-a click was lost}"
if [ -n "$failed" ]; then
  echo "FAIL: $failed"
  [ -z "$lost" ] || echo "$lost"
  cat "$work/stderr"
  exit 1
fi
echo "$pace_count clicks at a player's pace, each taken; the match won, EXIT with status 0"
