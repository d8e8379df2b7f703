# Shell helpers the side-by-side benchmarks share: the time, the CPU a process used, and the
# moment a window appears.
# Sourced by compare_dosbox.sh, compare_wine.sh, end_time.sh and web/compare_native.sh.

now() { date +%s.%N; }
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }
# $1 + $2 seconds, in full: awk's own print would round a time of day to six digits.
later() { awk -v s="$1" -v d="$2" 'BEGIN { printf "%.3f", s + d }'; }

# utime + stime in clock ticks; the name in brackets may hold blanks, so count after it.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The CPU that ticks $1 and $2 of cpu_ticks, taken $3 seconds apart, stand for: percent of
# one core, one decimal.
cpu_share() {
  awk -v t="$(($2 - $1))" -v hz="$(getconf CLK_TCK)" -v s="$3" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
# CPU used by process $1 over the next $2 seconds, in percent of one core.
cpu_percent() {
  local before after started ended
  before="$(cpu_ticks "$1")"; started="$(now)"
  sleep "$2"
  after="$(cpu_ticks "$1")"; ended="$(now)"
  echo "$(cpu_share "$before" "$after" "$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')") %"
}

# Waits up to $2 seconds for a window whose name matches $1 and prints its id; further
# arguments go to xdotool search (--onlyvisible where windows are made before they are
# shown). xdotool's own --sync looks only every half second, too seldom for a start that
# takes a few tenths.
window_named() {
  local pattern="$1" seconds="$2" id="" until
  shift 2
  until="$(later "$(now)" "$seconds")"
  while awk -v n="$(now)" -v u="$until" 'BEGIN { exit !(n < u) }'; do
    id="$(xdotool search "$@" --name "$pattern" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.005
  done
  echo "no window named $pattern within $seconds s" >&2
  return 1
}

# The game's window is 960 x 720 for the 320 x 200 screen: a driver unit is 1.5 pixels across
# (two units a column), a row 3.6 pixels down. point_game_at WINDOW X Y points at driver
# position (X, Y).
game_x() { awk -v u="$1" 'BEGIN { printf "%d", (u / 2 + 0.5) * 3 }'; }
game_y() { awk -v u="$1" 'BEGIN { printf "%d", (u + 0.5) * 3.6 }'; }
point_game_at() { xdotool mousemove --window "$1" "$(game_x "$2")" "$(game_y "$3")"; }
