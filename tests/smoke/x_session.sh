# Shell helpers of the checks that run the game on an X server: finding its window, waiting
# for it to end, its size, a window manager, a check's scratch folder and failures. Sourced by
# the smoke tests and the Wine check.

# find_window PID SECONDS [xdotool search options]: prints the id of the first window named
# Hexavarion, looking every 0.2 s for up to SECONDS; status 1 and nothing printed when none
# came, or process PID ended first.
find_window() {
  local pid="$1" seconds="$2" window
  shift 2
  for _ in $(seq 1 $((seconds * 5))); do
    window="$(xdotool search "$@" --name '^Hexavarion$' 2>/dev/null | head -n 1 || true)"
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

# wait_for_size W H: until window $window is W x H, up to 3 s; status 1 when it was not.
wait_for_size() {
  for _ in $(seq 1 30); do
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
