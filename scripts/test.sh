#!/usr/bin/env bash
# Installs what is missing, builds the test build (Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer, every warning an error, in build/test) and runs every test, after a short run of each
# fuzz target. Exits non-zero on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${HEXAVARION_TEST_PACKAGES[@]}"

# Each fuzz target for a short time on its kept inputs (a clang build of its own, build/fuzz).
FUZZ_SECONDS="${FUZZ_SECONDS:-10}" bash "$root/scripts/fuzz.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHEXAVARION_SANITIZE=ON -DHEXAVARION_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
