#!/usr/bin/env bash
# The browser version's figures beside the native build's, in one run on this machine:
# builds both (scripts/web.sh build: the page in build/web; the native Release build with the
# benchmarks in build/web-native), measures the native game in a window under Xvfb (xdotool points, CPU from
# /proc/PID/stat over 10 s), its start with bench_speeds and its sound with bench_audio, then
# the page in headless Chromium (bench_web.mjs), and prints the table.
#   bash benchmarks/web/compare_native.sh [RUNS]
set -Eeuo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/scripts/x_display.sh"
runs="${1:-3}"
native="$root/build/web-native"

if ! on_own_display; then
  source "$root/scripts/ensure_packages.sh"
  ensure_packages xvfb xdotool chromium
  command -v npm >/dev/null || ensure_packages nodejs npm
  bash "$root/scripts/web.sh" build >/dev/null
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DHEXAVARION_BENCHMARKS=ON >/dev/null
  cmake --build "$native" --target hexavarion hexavarion_bench_speeds hexavarion_bench_audio -j "${HEXAVARION_JOBS:-6}" >/dev/null
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  exec bash "$x_display_script" bash "${BASH_SOURCE[0]}" "$@"
fi

export SDL_AUDIODRIVER=dummy
game_pid=""
trap '[ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true' EXIT

source "$root/benchmarks/measure.sh"

echo "native: the game in a window (Xvfb, SDL's dummy audio driver)"
BLASTER="A220 I5 D1" "$native/hexavarion" --no-settings >/dev/null 2>&1 &
game_pid=$!
window="$(window_named '^Hexavarion$' 6)" || { echo "compare_native.sh: the native game showed no window" >&2; exit 1; }
sleep 3
point_game_at "$window" 560 100   # right of the menu: nothing highlighted
sleep 5
idle="$(cpu_percent "$game_pid" 10)"
point_game_at "$window" 300 139   # on START: its line pulses
sleep 1
pulse="$(cpu_percent "$game_pid" 10)"
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
echo "  CPU at the title: nothing changing $idle, pulsing $pulse"

speeds="$("$native/benchmarks/bench_speeds" 2>&1 || true)"
start="$(echo "$speeds" | sed -n "s/^start to first title frame: *\([0-9.]* ms\).*/\1/p" | head -n 1)"
echo "  start to the first title frame: ${start:-not measured}"
audio="$("$native/benchmarks/bench_audio" 10 2>&1 || true)"
queued="$(echo "$audio" | sed -n 's/^start command to first samples queued: mean \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/\1 ms mean, \2 ms worst/p')"
ahead="$(echo "$audio" | sed -n 's/^queued ahead of a transfer.s first sample at most: \([0-9]*\) ms, plus the device.s buffer of \([0-9]*\) ms/\1 + \2/p')"
echo "  sound: start command to queued $queued; queued ahead at most, plus the device's buffer: $ahead ms"
size="$(cd "$native" && strip -o /tmp/hexavarion.stripped.$$ hexavarion && \
  { gzip -9c /tmp/hexavarion.stripped.$$ | wc -c; for f in data/*; do gzip -9c "$f" | wc -c; done; } | awk '{ s += $1 } END { printf "%.0f KB", s / 1024 }')"
rm -f /tmp/hexavarion.stripped.$$
echo "  the program (stripped) and its data, gzip -9: $size"

audio_total="$(echo "$ahead" | awk -F' \\+ ' '{ printf "%d ms", $1 + $2 }')"
figures="$(printf '{"size":"%s (program and data)","start":"%s (to the first title frame, bench_speeds)","idle":"%s","pulse":"%s","audio":"%s (queued %s, then at most %s ms ahead plus the device buffer)","heard":""}' \
  "$size" "$start" "$idle" "$pulse" "$audio_total" "$queued" "$ahead")"
echo
echo "browser: headless Chromium, $runs loads"
HEXAVARION_NATIVE_FIGURES="$figures" node "$here/bench_web.mjs" "$runs"
