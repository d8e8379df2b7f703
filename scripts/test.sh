#!/usr/bin/env bash
# Installs what is missing, builds the test build (Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/test) and runs every test. Exits non-zero on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${HEXAVARION_TEST_PACKAGES[@]}"

build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHEXAVARION_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
