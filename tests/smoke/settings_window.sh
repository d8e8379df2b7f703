#!/usr/bin/env bash
# The kept settings in the real window under openbox: the full screen chosen with Alt+Enter is
# kept for the next start, and the window chosen there (its size, its place) for the one
# after; F12 saves a screenshot in the Pictures folder with one line; a settings file that is
# not understood is told of in one line, the game starts as without it and writes it anew; a
# kept place where no display is leaves the window in the middle.
# The settings and the pictures are in folders of the test's own, never the user's.
# Usage: settings_window.sh PATH_TO_HEXAVARION
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 280 "$@"
source "$here/x_session.sh"
command -v openbox >/dev/null || { echo "openbox is not installed (scripts/test.sh installs it)"; exit 1; }
begin_check
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
settings="$XDG_CONFIG_HOME/hexavarion/settings.conf"

start_openbox "$work/openbox.log"
kept() { grep -v '^#' "$settings" 2>/dev/null | tr '\n' ' '; }

start_game() {
  "$game" >/dev/null 2>"$work/stderr" &
  game_pid=$!
  if ! window="$(find_window "$game_pid" 90)"; then
    fail "no window within 90 s: $(cat "$work/stderr")"
    kill "$game_pid" 2>/dev/null
    game_pid=""
    return 1
  fi
  # The title menu drawn (the window is where the window manager put it once it shows).
  title_stands "$window" "$work/title.png" || fail "the title menu never stood: $(cat "$work/stderr")"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
}

close_game() {
  python3 "$here/close_window.py" "$window"
  wait_end "$game_pid" 50
  [ "$ended" = 0 ] || fail "the close button gave status $ended"
  [ "$ended" = "still running" ] || game_pid=""
}

echo "== the first start, with nothing kept: Alt+Enter to the full screen"
start_game || exit 1
[ "$(window_size)" = "960 720" ] || fail "the first start's window is $(window_size)"
xdotool key --window "$window" alt+Return
wait_for_size 1280 1024 || fail "Alt+Enter did not reach the full screen: $(window_size)"
close_game
echo "kept: $(kept)"
grep -qx 'fullscreen=yes' "$settings" || fail "the full screen was not kept"

echo "== the second start: on the full screen; Alt+Enter to a window, moved, made larger; F12"
start_game || exit 1
wait_for_size 1280 1024 || fail "the second start is not on the full screen: $(window_size)"
xdotool key --window "$window" alt+Return
wait_for_size 960 720 || fail "Alt+Enter did not bring the window back: $(window_size)"
# The close button only once the window has its new size and place (and the game was told of
# both before it), and once the screenshot has been said.
xdotool windowsize "$window" 800 600
wait_for_size 800 600 || fail "the window was not made 800x600: $(window_size)"
placed_at="$(window_place)"
xdotool windowmove "$window" 40 30
for _ in $(seq 1 30); do [ "$(window_place)" != "$placed_at" ] && break; sleep 0.1; done
xdotool key --window "$window" F12
for _ in $(seq 1 50); do grep -q 'screenshot saved' "$work/stderr" && break; sleep 0.1; done
close_game
echo "kept: $(kept)"
[ "$(kept)" = "fullscreen=no window-size=800x600 window-place=40,30 colour-marks=no " ] ||
  fail "the window was not kept as left: $(kept)"
shots=("$XDG_PICTURES_DIR"/Hexavarion/hexavarion-*.png)
if [ "${#shots[@]}" = 1 ] && [ -f "${shots[0]}" ] && [ "$(identify -format '%wx%h' "${shots[0]}")" = 1600x1200 ] &&
   [ "$(cat "$work/stderr")" = "hexavarion: screenshot saved: ${shots[0]}" ]; then
  echo "F12: ${shots[0]##*/}"
else
  fail "F12 gave ${shots[*]} and said: $(cat "$work/stderr")"
fi

echo "== the third start: in that window, at that place"
start_game || exit 1
[ "$(window_size)" = "800 600" ] || fail "the third start's window is $(window_size)"
close_game
[ "$(kept)" = "fullscreen=no window-size=800x600 window-place=40,30 colour-marks=no " ] ||
  fail "the third start moved or changed the window: $(kept)"

echo "== a settings file that is not understood"
printf 'fullscreen=perhaps\n' >"$settings"
start_game || exit 1
[ "$(window_size)" = "960 720" ] || fail "with a bad settings file the window is $(window_size)"
close_game
said="$(cat "$work/stderr")"
echo "said: $said"
[ "$(wc -l <"$work/stderr")" = 1 ] && [[ "$said" == "hexavarion: the settings file $settings is not understood"* ]] ||
  fail "a bad settings file was told of as: $said"
grep -qx 'fullscreen=no' "$settings" || fail "the bad settings file was not written anew: $(kept)"

echo "== a kept place where no display is (one since unplugged): the middle of the screen"
printf 'window-place=6000,4000\n' >"$settings"
start_game || exit 1
read -r x y < <(window_place)
echo "the window at $x,$y"
[ "$x" -gt 0 ] && [ "$x" -lt 1280 ] && [ "$y" -gt 0 ] && [ "$y" -lt 1024 ] || fail "the window opened off the screen, at $x,$y"
close_game

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
