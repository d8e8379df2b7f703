#!/usr/bin/env bash
# Side by side, in one run on one Xvfb server: the finished game in its window, and DOSBox
# 0.74 running a busy-polling DOS program of ours (benchmarks/dos/poll.asm), which waits the
# way the title menu does. Prints one table: the CPU used as a percentage of one core over
# 10 s (from /proc/PID/stat) while nothing changes on the screen, while the highlight (or the
# program's palette entry) pulses, and in a match waiting for a pick; the time from start to
# the window and to its first picture; the peak resident memory (VmHWM); the sound's latency.
#
#   benchmarks/compare_dosbox.sh BUILD_DIR [DOSBOX_CYCLES]
#
# BUILD_DIR is a Release build of the game with its benchmarks. DOSBox runs its CPU at a
# fixed count of cycles a millisecond, 3000 unless given: what its "auto" setting picks for a
# real-mode program such as this one. DOSBox, nasm and the X tools are installed from Debian
# when missing; DOSBox's configuration and the .COM program are made in a temporary folder.
set -Eeuo pipefail
trap 'echo "compare_dosbox.sh: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../scripts/x_display.sh"
build="$(cd "${1:?usage: compare_dosbox.sh BUILD_DIR [DOSBOX_CYCLES]}" && pwd)"
cycles="${2:-3000}"

install_missing() {
  local missing=()
  command -v dosbox >/dev/null || missing+=(dosbox)
  command -v nasm >/dev/null || missing+=(nasm)
  command -v Xvfb >/dev/null || missing+=(xvfb)
  command -v xdotool >/dev/null || missing+=(xdotool)
  command -v xwd >/dev/null || missing+=(x11-apps)
  command -v convert >/dev/null || missing+=(imagemagick)
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "installing ${missing[*]}" >&2
  apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

if ! on_own_display; then
  install_missing
  for program in hexavarion benchmarks/bench_speeds benchmarks/bench_audio; do
    [ -x "$build/$program" ] || { echo "no $program in $build: build it first" >&2; exit 1; }
  done
  exec bash "$x_display_script" bash "${BASH_SOURCE[0]}" "$@"
fi

export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
game_pid=""
dosbox_pid=""
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "$dosbox_pid" ] || kill "$dosbox_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/measure.sh"
source "$here/dos/poll.sh"
sleep_until() { local left; left="$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; print (d > 0 ? d : 0) }')"; sleep "$left"; }

peak_mb() { awk '/^VmHWM:/ { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status"; }


# Screenshots of window $1 as fast as they come for $2 seconds, each named by the time it
# was taken; then the time of the first one that passes the test $3 (an ImageMagick fx
# expression that gives 1), or nothing.
first_shot_where() {
  local shots="$work/shots.$1" until
  mkdir -p "$shots"
  until="$(later "$(now)" "$2")"
  while awk -v n="$(now)" -v u="$until" 'BEGIN { exit !(n < u) }'; do
    xwd -id "$1" -silent >"$shots/shot" 2>/dev/null || continue
    mv "$shots/shot" "$shots/$(now).xwd"
  done
  for shot in $(ls "$shots" | sort -n); do
    if [ "$(convert "xwd:$shots/$shot" -format "%[fx:$3]" info: 2>/dev/null)" = "1" ]; then
      basename "$shot" .xwd
      return 0
    fi
  done
}

click() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }

measure_game() {
  local started window picture
  started="$(now)"
  BLASTER="A220 I5 D1" "$build/hexavarion" --no-settings >"$work/game.out" 2>&1 &
  game_pid=$!
  window="$(window_named '^Hexavarion$' 30)" || { cat "$work/game.out" >&2; exit 1; }
  game_window_ms="$(ms_between "$started" "$(now)")"
  picture="$(first_shot_where "$window" 1.5 'maxima>0')"
  game_picture="$([ -n "$picture" ] && echo "$(ms_between "$started" "$picture") ms" || echo "none in 1.5 s")"
  # The title music (4 s) is over before the first measurement.
  sleep_until "$(later "$started" 5)"
  point_game_at "$window" 560 100   # right of the menu: no item highlighted
  sleep 2
  game_idle="$(cpu_percent "$game_pid" 10)"
  point_game_at "$window" 300 139   # on START: its line pulses
  sleep 1
  game_pulse="$(cpu_percent "$game_pid" 10)"
  click                             # START: one player, the code drawn at random
  sleep 0.5
  point_game_at "$window" 100 150   # on the board, below the palette bar
  sleep 2
  game_match="$(cpu_percent "$game_pid" 10)"
  game_peak="$(peak_mb "$game_pid")"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

write_dosbox_config() {
  {
    printf '[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n[render]\nscaler=normal2x\n'
    poll_dosbox_config "$cycles" "mount c \"$work/dos\"" 'c:' 'POLL.COM' 'exit'
  } >"$work/dosbox.conf"
}

measure_dosbox() {
  local started window picture
  mkdir -p "$work/dos"
  make_poll_com "$work/dos/POLL.COM"
  write_dosbox_config
  started="$(now)"
  dosbox -conf "$work/dosbox.conf" >"$work/dosbox.out" 2>&1 &
  dosbox_pid=$!
  window="$(window_named '^DOSBox' 30)" || { cat "$work/dosbox.out" >&2; exit 1; }
  dosbox_window_ms="$(ms_between "$started" "$(now)")"
  # DOSBox shows its own DOS prompt first; the program's screen is the blue of entry 1.
  picture="$(first_shot_where "$window" 3 'p{w/2,h/2}.b>0.5&&p{w/2,h/2}.r<0.2')"
  if [ -z "$picture" ]; then
    dosbox_picture="none in 3 s"
    picture="$(now)"
  else
    dosbox_picture="$(ms_between "$started" "$picture") ms"
  fi
  # The program's phases run from its start: 14 s unchanged, then 14 s pulsing.
  sleep_until "$(later "$picture" 2)"
  dosbox_idle="$(cpu_percent "$dosbox_pid" 10)"
  sleep_until "$(later "$picture" 16)"
  dosbox_pulse="$(cpu_percent "$dosbox_pid" 10)"
  dosbox_peak="$(peak_mb "$dosbox_pid")"
  wait "$dosbox_pid" 2>/dev/null || true
  dosbox_pid=""
}

measure_title() {
  "$build/benchmarks/bench_speeds" >"$work/speeds.out" 2>&1 || true
  title_ms="$(sed -n 's/^start to first title frame: *\([0-9.]*\) ms.*/\1 ms/p' "$work/speeds.out")"
}

measure_audio() {
  "$build/benchmarks/bench_audio" 10 >"$work/audio.out" 2>&1 || true
  audio_queue="$(sed -n 's/^start command to first samples queued: \(.*\) (.*/\1/p' "$work/audio.out")"
  audio_ahead="$(sed -n 's/^queued ahead of a transfer.s first sample at most: \(.*\)/\1/p' "$work/audio.out")"
}

echo "load before: $(uptime)"
measure_game
measure_dosbox
measure_title
measure_audio
echo "load after:  $(uptime)"
echo
row() { printf '%-40s %-24s %s\n' "$1" "$2" "$3"; }
row "" "Hexavarion" "DOSBox 0.74, poll.com, $cycles cycles"
row "CPU, title menu, nothing changing" "$game_idle" "$dosbox_idle"
row "CPU, highlight pulsing" "$game_pulse" "$dosbox_pulse"
row "CPU, match, waiting for a pick" "$game_match" "(the same loop as unchanged)"
row "start to window" "$game_window_ms ms" "$dosbox_window_ms ms"
row "start to first picture (screenshots)" "$game_picture" "$dosbox_picture"
row "start to first title frame (presented)" "${title_ms:-not measured}" "-"
row "peak resident" "$game_peak" "$dosbox_peak"
row "sound: start command to samples queued" "${audio_queue:-not measured}" "- (sound off)"
row "sound: queued ahead of them at most" "${audio_ahead:-not measured}" "-"
