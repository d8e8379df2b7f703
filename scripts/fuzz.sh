#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each of them for a short
# time on its seed inputs and kept regression inputs; fails when any target finds a crash,
# a leak, a hang or a wrong result. docs/fuzzing.md tells more.
#
#   scripts/fuzz.sh              every target, FUZZ_SECONDS (default 20) each, side by side
#   scripts/fuzz.sh wav image    only these
#
# New inputs the runs find go to a temporary folder, not into the repository; a failing
# input is written to build/fuzz/artifacts/<target>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"

# clang 16: clang 14 has no std::source_location, which the error report uses.
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" clang-16 libclang-rt-16-dev

seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(palette image blaster wav recording options)
fi

# The longest input each target tries: a palette of 256 records is about 3 KB; an image
# holds at most 7 + 65535 bytes; a BLASTER value is short; a sound of 140000 bytes spans
# five buffers of 32767 samples; a recording of a whole match is about 3 KB; a command line
# of a few options is short.
max_len() {
  case "$1" in
    palette) echo 8192 ;;
    image) echo 66000 ;;
    blaster) echo 256 ;;
    wav) echo 140000 ;;
    recording) echo 8192 ;;
    options) echo 512 ;;
    *) echo "unknown fuzz target: $1" >&2; return 1 ;;
  esac
}

build="$root/build/fuzz"
mkdir -p "$build"
(cd "$root" && cmake --preset fuzz) > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "${HEXAVARION_JOBS:-$(nproc)}" --target "${targets[@]/#/hexavarion_fuzz_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target" "$build/artifacts/$target"
  # The words of a text format, where the target has them.
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=120 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" "${dict[@]}" \
    "$work/$target" "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target" \
    > "$work/$target.log" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || true)"
    coverage="$(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -n 1 || true)"
    echo "fuzz $target: ok, ${runs:-?} runs in ${seconds} s, ${coverage:-cov: ?}"
  else
    failed=$((failed + 1))
    echo "fuzz $target: FAILED"
    tail -n 60 "$work/$target.log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
