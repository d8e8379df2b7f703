#!/usr/bin/env bash
# Installs what is missing, builds the test build (the "test" preset: Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer, every warning an error, the benchmarks too,
# in build/test) and runs every test, after a short run of each fuzz target; then the package checks (a release build
# in Debian's games layout, its .deb, the desktop files, the unpacked game in a window,
# lintian: scripts/package_checks.sh), the browser version built and played in Chromium, Firefox and WebKit
# (tests/web/run.sh), the Windows package played under Wine (tests/windows/wine_check.sh),
# and the release made twice in two folders and compared byte for byte
# (scripts/reproducible_check.sh). Exits non-zero on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${HEXAVARION_TEST_PACKAGES[@]}" \
  "${HEXAVARION_PACKAGE_CHECK_PACKAGES[@]}"

# Each fuzz target for a short time on its kept inputs (a clang build of its own, build/fuzz).
FUZZ_SECONDS="${FUZZ_SECONDS:-10}" bash "$root/scripts/fuzz.sh"

cd "$root"
cmake --preset test
cmake --build --preset test -j "${HEXAVARION_JOBS:-$(nproc)}"
ctest --preset test -j "${HEXAVARION_JOBS:-$(nproc)}"

RECORDINGS="$root/build/test/recordings" bash "$root/scripts/package_checks.sh"

# The browser version: built with emscripten and played in Chromium, Firefox and WebKit.
bash "$root/tests/web/run.sh"

# The Windows package, cross-built and played under Wine against the test build's title frame
# and recordings (skipped, with a message, only where Wine cannot be installed).
bash "$root/tests/windows/wine_check.sh" "$root/build/test/hexavarion" "$root/build/test/recordings/whole_match.recording"

# Every file of a release made twice, by two clones in two folders with different umasks,
# time zones and locales, byte for byte the same (last: it reuses the SDL builds the browser
# and Windows checks cached).
bash "$root/scripts/reproducible_check.sh"
