#!/usr/bin/env bash
# The Windows build under Wine beside the native Linux build, in one run on one Xvfb server
# with openbox. Prints one table: the time from the start to the window and to the finished
# title menu (the first frame equal to the native build's steady title frame), the CPU used as
# a percentage of one core over 10 s at the idle title (from /proc/PID/stat; under Wine also
# the wineserver's), and the peak resident memory (VmHWM). Wine is timed twice: with no
# wineserver running (as the first start of a session) and with one already up. Also the
# time a fresh Wine prefix takes and the zip's size.
#
#   benchmarks/compare_wine.sh [RUNS]
#
# Builds what it needs: the zip with scripts/windows.sh, and the native program in its native
# build (build/release, the release preset). RUNS (default 3) starts of each kind; the table gives
# the median. Wine's own overhead says little about a real Windows machine: the figures are
# for scale.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
source "$root/scripts/x_display.sh"
runs="${1:-3}"

if ! on_own_display; then
  set -e
  source "$root/scripts/ensure_packages.sh"
  ensure_packages wine wine64 xvfb openbox xdotool x11-apps imagemagick
  zip="$(bash "$root/scripts/windows.sh" | tail -n 1)"
  cmake --build "$root/build/release" -j 6 --target hexavarion >/dev/null
  exec env ZIP="$zip" NATIVE="$root/build/release/hexavarion" bash "$x_display_script" bash "${BASH_SOURCE[0]}" "$@"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/measure.sh"
median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
hwm_mb() { awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
# A checksum of the window's pixels: the last 960 x 720 x 4 bytes of xwd's dump, after the
# header that holds the window's name and place.
pixels_sum() { xwd -id "$1" -silent 2>/dev/null | tail -c 2764800 | md5sum | cut -d' ' -f1; }

openbox >/dev/null 2>&1 &
pids+=($!)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home" BLASTER="A220 I5 D1"
mkdir -p "$HOME" "$work/unpacked"
printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"
(cd "$work/unpacked" && cmake -E tar xf "$ZIP")
exe="$(find "$work/unpacked" -name hexavarion.exe | head -n 1)"

start="$(now)"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
WINEPREFIX="$work/prefix" wineserver -w
prefix_ms="$(ms_between "$start" "$(now)")"

# One start: the window, the title (the window's pixels polled, for about 4 s), then 10 s
# of CPU at the idle title, the peak memory, and the close button.
reference=""
measure() {
  local kind="$1" pid window started window_ms title_ms=""
  shift
  xdotool mousemove 0 0
  : > "$work/frames"
  started="$(now)"
  "$@" --no-settings >/dev/null 2>&1 &
  pid=$!
  # One program at a time runs here; Wine's windows carry no _NET_WM_PID to search by.
  if ! window="$(window_named '^Hexavarion$' 10 --onlyvisible)"; then
    echo "$kind: no window within 10 s" >&2
    kill "$pid" 2>/dev/null
    return 0
  fi
  window_ms="$(ms_between "$started" "$(now)")"
  for _ in $(seq 1 150); do
    echo "$(now) $(pixels_sum "$window")" >> "$work/frames"
  done
  # The native build's steady title, at its first start, is what the others are compared with.
  if [ -z "$reference" ]; then reference="$(tail -n 1 "$work/frames" | cut -d' ' -f2)"; fi
  local seen
  seen="$(awk -v r="$reference" '$2 == r { print $1; exit }' "$work/frames")"
  [ -z "$seen" ] || title_ms="$(ms_between "$started" "$seen")"
  sleep 1
  local wineserver="" t0 w0=0 t1 w1=0
  if [ "$kind" != native ]; then
    wineserver="$(pgrep -x 'wineserver(64)?' -d ' ' | tr ' ' '\n' | while read -r p; do
      tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"; done | head -n 1)"
  fi
  t0="$(cpu_ticks "$pid")"
  [ -z "$wineserver" ] || w0="$(cpu_ticks "$wineserver")"
  sleep 10
  t1="$(cpu_ticks "$pid")"
  [ -z "$wineserver" ] || w1="$(cpu_ticks "$wineserver")"
  local cpu server_cpu
  cpu="$(cpu_share "$t0" "$t1" 10)"
  server_cpu="$(cpu_share "$w0" "$w1" 10)"
  [ -n "$wineserver" ] || server_cpu="?"
  echo "$kind $window_ms ${title_ms:-none} $cpu $server_cpu $(hwm_mb "$pid")" >> "$work/results"
  python3 "$root/tests/smoke/close_window.py" "$window"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

: > "$work/results"
for _ in $(seq 1 "$runs"); do
  measure native "$NATIVE"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  measure wine-cold wine "$exe"
  wineserver -p 30
  measure wine-warm wine "$exe"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
done

column() { awk -v k="$1" -v c="$2" '$1 == k { printf "%s ", $c }' "$work/results" | median; }
echo "Runs: $runs of each, medians. Zip: $(stat -c %s "$ZIP") bytes ($(basename "$ZIP")); a fresh prefix: $prefix_ms ms"
printf '%-10s %10s %10s %12s %16s %10s\n' "" "window ms" "title ms" "idle CPU %" "wineserver CPU %" "VmHWM MB"
for kind in native wine-cold wine-warm; do
  printf '%-10s %10s %10s %12s %16s %10s\n' "$kind" "$(column "$kind" 2)" "$(column "$kind" 3)" \
    "$(column "$kind" 4)" "$([ "$kind" = native ] && echo - || column "$kind" 5)" "$(column "$kind" 6)"
done
echo "All runs (kind, window ms, title ms, CPU %, wineserver CPU %, VmHWM MB):"
cat "$work/results"
