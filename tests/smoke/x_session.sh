# Shell helpers of the checks that run the game on an X server: finding its window, waiting
# for it to end, its size, a window manager, a check's scratch folder and failures. Sourced by
# the smoke tests and the Wine check.

# find_window PID SECONDS [xdotool search options]: prints the id of the first window named
# Hexavarion of process PID, looking every 0.2 s for up to SECONDS; status 1 and nothing
# printed when none came, or process PID ended first.
find_window() {
  local pid="$1" seconds="$2" window
  shift 2
  for _ in $(seq 1 $((seconds * 5))); do
    window="$(xdotool search "$@" --pid "$pid" --name '^Hexavarion$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# wait_end PID TENTHS: waits up to TENTHS tenths of a second for process PID (a child of this
# shell) to end; sets `ended` to its exit status, or to "still running".
wait_end() {
  local pid="$1"
  ended="still running"
  for _ in $(seq 1 "$2"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      ended=$?
      return 0
    fi
    sleep 0.1
  done
}

# wait_picture PID SECONDS: waits, looking every 0.5 s for up to SECONDS, until the screen is
# no longer all black (a frame was presented); status 1 when it stayed black, or process PID
# ended first.
wait_picture() {
  local pid="$1" seconds="$2" shot brightest
  shot="$(mktemp)"
  for _ in $(seq 1 $((seconds * 2))); do
    kill -0 "$pid" 2>/dev/null || break
    xwd -root -silent >"$shot"
    brightest="$(convert "xwd:$shot" -format '%[fx:maxima]' info:)"
    if [ "$brightest" != "0" ]; then rm -f "$shot"; return 0; fi
    sleep 0.5
  done
  rm -f "$shot"
  return 1
}

# start_openbox LOG: starts openbox (its output to LOG), sets manager_pid, and waits up to 5 s
# until it has taken the screen.
start_openbox() {
  openbox --config-file /dev/null >"$1" 2>&1 &
  manager_pid=$!
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
}

# window_size: the width and height of the drawable of window $window, as the X server has it.
window_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
# window_place: where the inside of window $window stands on the screen, x and y.
window_place() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}

# wait_for_size W H: until window $window is W x H, up to 10 s; status 1 when it was not.
wait_for_size() {
  for _ in $(seq 1 100); do
    [ "$(window_size)" = "$1 $2" ] && return 0
    sleep 0.1
  done
  return 1
}

# begin_check: what a check of the window keeps while it runs: a scratch folder ($work), the
# game's and the window manager's processes (set game_pid and manager_pid to them), both ended
# and the folder removed when the check ends, whatever way it does; `fail MESSAGE` says a
# failure and counts it in $failures.
begin_check() {
  work="$(mktemp -d)"
  manager_pid=""
  game_pid=""
  failures=0
  fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
  trap end_check EXIT
}
end_check() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
  rm -rf "$work"
}

# --- Pictures of the window ----------------------------------------------------------------
# capture WINDOW PNG: the window's picture (import waits for ever on a window that has just
# gone: a few seconds at most).
capture() { timeout 5 import -window "$1" "png:$2" 2>/dev/null; }
# identical_pictures A B: true when the two pictures are the same pixel for pixel.
identical_pictures() { [ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# count_colour PNG WxH+X+Y COLOUR: the pixels of one colour in a rectangle of a picture.
count_colour() {
  /usr/bin/convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info:
}
# The title's start colours: the menu lines (entries 250 to 254) red 1, green 1, blue 63.
menu_blue='rgb(4,4,255)'

# title_stands WINDOW OUT [corner]: waits up to 30 s for the title menu, drawn (its lines in
# their start colours, in the band of rows 135 to 180 of the picture) and still from one look
# to the next; its picture in OUT (the last one taken beside it, OUT-last.png, when it never
# was). With corner, also with the game's arrow at the picture's top left. The title stands
# once the game reads the mouse at its menu: its mouse driver has been reset, its pointer
# shown. Uses the scratch folder $work.
title_stands() {
  local i band
  for i in $(seq 1 120); do
    capture "$1" "$work/steady-$i.png"
    band="$(identify -format '%wx%[fx:round(h*0.225)]+0+%[fx:round(h*0.675)]' "$work/steady-$i.png" 2>/dev/null)"
    if [ "$i" -gt 1 ] && identical_pictures "$work/steady-$i.png" "$work/steady-$((i - 1)).png" &&
       [ "$(count_colour "$work/steady-$i.png" "$band" "$menu_blue")" -gt 1000 ] &&
       { [ "${3:-}" != corner ] || pointer_at_top_left "$work/steady-$i.png"; }; then
      cp "$work/steady-$i.png" "$2"
      rm -f "$work"/steady-*.png
      return 0
    fi
    sleep 0.25
  done
  mv "$work/steady-120.png" "${2%.png}-last.png" 2>/dev/null
  rm -f "$work"/steady-*.png
  return 1
}

# --- The pointer ---------------------------------------------------------------------------
# park_pointer: the pointer where no window of a check stands: the screen's bottom right. A
# pointer over a window as it opens moves the game's pointer there, before or after the
# game's mouse driver is reset to the middle of the screen, whichever comes first; one
# outside it leaves the game's pointer where the reset put it.
park_pointer() {
  local screen
  screen="$(xdotool getdisplaygeometry)"
  xdotool mousemove "$((${screen% *} - 1))" "$((${screen#* } - 1))"
}
# pointer_outside WINDOW: true when the pointer is not over the window.
pointer_outside() {
  local X Y WIDTH HEIGHT x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x="$X" y="$Y"
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -lt "$x" ] || [ "$Y" -lt "$y" ] || [ "$X" -ge $((x + WIDTH)) ] || [ "$Y" -ge $((y + HEIGHT)) ]
}
# pointer_at_top_left PNG: the game's arrow drawn at the picture's top left: white in the
# middle of its body's cell at column 2, row 5 of the game's screen, where the title is sky.
pointer_at_top_left() {
  [ "$(/usr/bin/convert "$1" -format '%[fx:int(255*p{floor(w*2.5/320),floor(h*5.5/200)}.r)],%[fx:int(255*p{floor(w*2.5/320),floor(h*5.5/200)}.b)]' info: 2>/dev/null)" = "255,255" ]
}
