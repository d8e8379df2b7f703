#!/usr/bin/env bash
# The hunt for checks that pass only most of the time: the README's test command run N times
# in a row on a fresh clone of this repository's committed HEAD, while busy loops keep half of
# the machine's cores at work (a shared CI machine, a daily upgrade, a browser in the
# background). Writes a table, run by run: its result, the first check that failed, and how
# long it took; the runs' whole output is kept beside it.
#
#   bash scripts/test_soak.sh [N] [OUT]
#
# N is 5 unless given. OUT is the folder for the table (soak.md) and the logs (run-K.log),
# build/soak-DATE unless given; the clone is made in OUT/clone. HEXAVARION_SOAK_LOAD sets how
# many busy loops run (half the cores unless given, 0 for none). The status is the number of
# runs that failed, 0 when all passed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
out="${2:-$root/build/soak-$(date +%Y%m%d-%H%M%S)}"
loops="${HEXAVARION_SOAK_LOAD:-$(($(nproc) / 2))}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
table="$out/soak.md"

rm -rf "$out/clone"
git clone -q "$root" "$out/clone" || { echo "test_soak.sh: cannot clone $root" >&2; exit 1; }
commit="$(git -C "$out/clone" rev-parse --short HEAD)"

# The load: each loop a shell spinning without pause, ended with the script whatever way it
# ends.
load_pids=()
end_load() {
  local pid
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null; done
}
trap end_load EXIT
for _ in $(seq 1 "$loops"); do
  bash -c 'while :; do :; done' &
  load_pids+=($!)
done

# The first failure a run's output tells of, as one line: a ctest case, a browser check, a
# package or Wine check, a fuzz target, or else the last words before the command gave up.
first_failure() {
  local log="$1" line
  line="$(grep -m 1 -E '\*\*\*(Failed|Timeout|Exception)|^not ok [0-9]+ - |FAILED|^FAIL|fuzz: [1-9][0-9]* failed|: error:' "$log")"
  if [ -z "$line" ]; then
    line="$(grep -v '^\s*$' "$log" | tail -n 1)"
  fi
  # ctest's line: "12/301 Test #45: Name ....***Failed  3.2 sec": the name and how.
  line="$(sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*\*\*\*([A-Za-z]+).*/ctest \1 (\2)/' <<<"$line")"
  tr -d '|' <<<"$line" | cut -c 1-160
}

{
  echo "# Soak of the test command: $runs runs of \`CI=true bash scripts/test.sh\`"
  echo
  echo "Commit $commit, $(date -u +'%Y-%m-%d %H:%M UTC'), $(nproc) cores, $loops busy loops beside."
  echo
  echo "| run | result | first failing check | duration |"
  echo "|---|---|---|---|"
} >"$table"

failures=0
for run in $(seq 1 "$runs"); do
  log="$out/run-$run.log"
  started=$(date +%s)
  (cd "$out/clone" && CI=true bash scripts/test.sh) >"$log" 2>&1
  status=$?
  seconds=$(($(date +%s) - started))
  duration="$((seconds / 60)) min $((seconds % 60)) s"
  if [ "$status" -eq 0 ]; then
    echo "| $run | passed | | $duration |" >>"$table"
  else
    failures=$((failures + 1))
    echo "| $run | failed (status $status) | $(first_failure "$log") | $duration |" >>"$table"
  fi
  tail -n 1 "$table"
done
echo >>"$table"
echo "$((runs - failures)) of $runs passed." >>"$table"
echo "The table is in $table"
exit "$failures"
