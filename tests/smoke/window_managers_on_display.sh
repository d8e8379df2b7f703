#!/usr/bin/env bash
# The part of window_managers.sh that runs with DISPLAY set to the Xvfb server.
# Usage: window_managers_on_display.sh PATH_TO_HEXAVARION none|openbox
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/x_session.sh"
game="$1"
manager="$2"
begin_check
convert=/usr/bin/convert

[ "$manager" = openbox ] && start_openbox "$work/openbox.log"

start_game() {  # [OPTION]...
  BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" \
    "$game" --no-settings "$@" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  # A sanitized build on a busy machine can take a while to open its window.
  if ! window="$(find_window "$game_pid" 90)"; then
    fail "no window within 90 s"
    cat "$work/stderr"
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
    return 1
  fi
  # The title menu, drawn once its pointer is shown, is still from then on.
  title_stands "$window" "$work/title.png" || { fail "the title menu never stood"; return 1; }
}


# picture_of_window OUT MODE NAME: the window's picture area, cut from its screenshot and
# brought to 96x72 in OUT: the largest 4:3 rectangle in the middle of the window, as a player
# would find it. The bars beside or above it must be black: a bar that is not is a failure,
# or with MODE quiet only said in bars_lit.
picture_of_window() {
  local out="$1" mode="$2" bar
  bars_lit=""
  read -r w h < <(window_size)
  local pw=$w ph=$h
  if [ $((w * 3)) -gt $((h * 4)) ]; then pw=$((h * 4 / 3)); else ph=$((w * 3 / 4)); fi
  local px=$(((w - pw) / 2)) py=$(((h - ph) / 2))
  import -window "$window" "$work/window.png" 2>/dev/null
  $convert "$work/window.png" -crop "${pw}x${ph}+${px}+${py}" +repage -resize '96x72!' "$out"
  if [ "$px" -gt 1 ]; then
    bar="$($convert "$work/window.png" -crop "$((px - 1))x${h}+0+0" -format '%[fx:maxima]' info:)"
    [ "$bar" = "0" ] || bars_lit+="the bar left of the picture is not black ($bar) "
  fi
  if [ "$py" -gt 1 ]; then
    bar="$($convert "$work/window.png" -crop "${w}x$((py - 1))+0+0" -format '%[fx:maxima]' info:)"
    [ "$bar" = "0" ] || bars_lit+="the bar above the picture is not black ($bar) "
  fi
  [ "$mode" = quiet ] && return 0
  [ -z "$bars_lit" ] || fail "$3: $bars_lit"
  echo "$3: window ${w}x${h}, picture ${pw}x${ph} at ${px},${py}"
  cp "$work/window.png" "${SMOKE_SHOTS:-$work}/${manager}_$3.png" 2>/dev/null || true
}

# The distance of a picture from the first one (the scaling aside: under 0.08 for the same).
distance_from_reference() {
  $convert "$work/reference.png" "$1" -metric RMSE -compare -format '%[distortion]' info: 2>/dev/null
}

# shows_whole_picture NAME: waits up to 10 s for the window to show the whole picture, as the
# first one, letterboxed in black (picture_of_window's checks, told of on the last look).
shows_whole_picture() {
  local difference
  for _ in $(seq 1 40); do
    picture_of_window "$work/$1.png" quiet "$1" >/dev/null
    difference="$(distance_from_reference "$work/$1.png")"
    [ -z "$bars_lit" ] && awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }' && break
    sleep 0.25
  done
  picture_of_window "$work/$1.png" - "$1"
  difference="$(distance_from_reference "$work/$1.png")"
  if awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }'; then
    echo "$1: the whole picture (difference $difference)"
  else
    fail "$1: the picture is not the whole picture (difference $difference)"
  fi
}

start_game || exit 1
read -r first_w first_h < <(window_size)
[ "$first_w $first_h" = "960 720" ] || fail "the window opened at ${first_w}x${first_h}"
picture_of_window "$work/reference.png" - opened

# Each switch and resize asked for once; the size it gives, then the whole picture, waited
# for. Without a window manager nobody makes the window cover the screen: it stays as it was.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
xdotool mousemove 1 1
xdotool key --window "$window" alt+Return
if [ "$manager" = openbox ]; then
  wait_for_size 1280 1024 || fail "fullscreen did not cover the screen: $(window_size)"
fi
shows_whole_picture fullscreen

xdotool key --window "$window" alt+Return
wait_for_size 960 720 || fail "the second Alt+Enter did not bring back 960x720: $(window_size)"
shows_whole_picture windowed_again

xdotool windowsize "$window" 1200 600
wait_for_size 1200 600 || fail "the window was not made 1200x600: $(window_size)"
shows_whole_picture resized_wide

# Asked for 150 x 100: the window ends at 320 x 240 at least (at once with a window manager,
# which reads the smallest size from the window's hints; without one the program sets it).
xdotool windowsize "$window" 150 100
for _ in $(seq 1 30); do
  read -r small_w small_h < <(window_size)
  [ "$small_w $small_h" != "1200 600" ] && [ "$small_w" -ge 320 ] && [ "$small_h" -ge 240 ] && break
  sleep 0.1
done
if [ "$small_w" -lt 320 ] || [ "$small_h" -lt 240 ]; then fail "the window stayed at ${small_w}x${small_h}"; fi
shows_whole_picture made_small

# The window destroyed from outside.
xdotool windowclose "$window"
wait_end "$game_pid" 50
if [ "$ended" = "still running" ]; then
  fail "still running 5 s after its window was destroyed"
else
  code=$ended
  game_pid=""
  lines="$(wc -l <"$work/stderr")"
  [ "$code" -eq 0 ] || fail "the window destroyed from outside gave status $code"
  [ "$lines" -eq 1 ] || fail "the window destroyed from outside gave $lines lines on standard error"
  echo "window destroyed: status $code, standard error: $(cat "$work/stderr")"
fi

# A window asked for larger than the screen (1280 x 1024) opens as large as fits, 4:3, with
# its frame on the screen, and says so in one line.
if start_game --window-size=16000x12000; then
  read -r w h < <(window_size)
  read -r x y < <(window_place)
  # The frame's left, right, top and bottom, where a window manager drew one.
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.* = //p' | tr -d ',' | awk 'NF == 4 {print; next} END {if (NR == 0) print "0 0 0 0"}')
  echo "asked 16000x12000: window ${w}x${h} at ${x},${y}, frame ${left:-0} ${right:-0} ${top:-0} ${bottom:-0}; standard error: $(cat "$work/stderr")"
  [ $((w * 3)) -eq $((h * 4)) ] || fail "the window too large for the screen opened at ${w}x${h}, not 4:3"
  if [ $((x - ${left:-0})) -lt 0 ] || [ $((y - ${top:-0})) -lt 0 ] ||
     [ $((x + w + ${right:-0})) -gt 1280 ] || [ $((y + h + ${bottom:-0})) -gt 1024 ]; then
    fail "the window too large for the screen reaches past it"
  fi
  [ "$w" -ge 1200 ] || fail "the window too large for the screen was made smaller than it need be (${w}x${h})"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "does not fit" "$work/stderr" ||
    fail "the window too large for the screen was not said so in one line"
  python3 "$here/close_window.py" "$window"
  wait_end "$game_pid" 50
  [ "$ended" = "still running" ] || game_pid=""
fi

# The ending signals.
for signal in TERM INT; do
  start_game || continue
  kill "-$signal" "$game_pid"
  wait_end "$game_pid" 50
  code=$ended
  [ "$code" = "still running" ] || game_pid=""
  expected=$((128 + $(kill -l "$signal")))
  [ "$code" -eq "$expected" ] || { fail "SIG$signal gave status $code, not $expected"; cat "$work/stderr"; }
  echo "SIG$signal: status $code"
done

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
