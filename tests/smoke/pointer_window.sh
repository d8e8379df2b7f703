#!/usr/bin/env bash
# The pointer the game puts reaches the real pointer after the window moved under it, in the
# real window under openbox: PLAYERS clicked (the menu parks the pointer right of its items),
# the window moved 40 px with the pointer at rest, a click where the pointer rests: the real
# pointer is parked where the first click put it, in the window as it now stands, not left
# where the move took it.
# Usage: pointer_window.sh PATH_TO_HEXAVARION
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 200 "$@"
source "$here/x_session.sh"
source "$here/player_pace.sh"
command -v openbox >/dev/null || { echo "openbox is not installed (scripts/test.sh installs it)"; exit 1; }
begin_check
start_openbox "$work/openbox.log"

# pointer_in_window: the real pointer's place in the window's coordinates.
pointer_in_window() {
  local X Y SCREEN WINDOW wx wy
  eval "$(xdotool getmouselocation --shell)"
  read -r wx wy < <(window_place)
  echo "$((X - wx)) $((Y - wy))"
}
# wait_pointer_not_at "X Y" SECONDS: until the real pointer has left window point X Y;
# wait_pointer_at "X Y" SECONDS: until it is there. Status 1 when it did not come to pass.
wait_pointer_not_at() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$(pointer_in_window)" != "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_pointer_at() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$(pointer_in_window)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

park_pointer
BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" \
  "$game" --no-settings >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
window="$(find_window "$game_pid" 90)" || { fail "no window within 90 s"; cat "$work/stderr"; exit 1; }
title_stands "$window" "$work/title.png" || { fail "the title menu never stood"; exit 1; }

# PLAYERS clicked, and taken: its number shows 2 once the menu reads the mouse again.
clicked="$(pace_point 300 147)"
pace_start "$work/pictures"
pace_click "$window" 300 147 "PLAYERS" "192 144 8 8"
pace_lost >/dev/null || { fail "the click on PLAYERS was not taken"; exit 1; }
wait_pointer_not_at "$clicked" 5 || { fail "PLAYERS clicked at window $clicked: the pointer was not parked"; exit 1; }
parked="$(pointer_in_window)"
echo "PLAYERS clicked at window $clicked: the pointer parked at window $parked"

read -r x y < <(window_place)
xdotool windowmove --sync "$window" $((x + 40)) $((y + 40))
rested="$(pointer_in_window)"
echo "the window moved from $x,$y to $(window_place | tr ' ' ','): the pointer at rest at window $rested"
[ "$rested" != "$parked" ] || { fail "the move left the pointer where it was in the window"; exit 1; }

xdotool mousedown 1 sleep 0.12 mouseup 1
if wait_pointer_at "$parked" 5; then
  echo "clicked where it rests: the pointer parked at window $parked again"
else
  fail "clicked where it rests: the pointer stayed at window $(pointer_in_window), not parked at $parked"
fi
kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(cat "$work/stderr")"

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
