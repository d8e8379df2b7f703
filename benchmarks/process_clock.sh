# Shell helpers the side-by-side benchmarks share: the time, and the CPU a process used.
# Sourced by compare_dosbox.sh, compare_wine.sh and web/compare_native.sh.

now() { date +%s.%N; }
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# utime + stime in clock ticks; the name in brackets may hold blanks, so count after it.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# CPU used by process $1 over the next $2 seconds, in percent of one core.
cpu_percent() {
  local before after started ended
  before="$(cpu_ticks "$1")"; started="$(now)"
  sleep "$2"
  after="$(cpu_ticks "$1")"; ended="$(now)"
  awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v a="$started" -v b="$ended" \
    'BEGIN { printf "%.1f %%", 100 * t / hz / (b - a) }'
}
