#!/usr/bin/env bash
# Installs what is missing, builds the game (Release, in build/release) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}"

# The release preset (CMakePresets.json): build/release. Options after the command go to the
# game, such as --fullscreen; --help lists them.
cd "$root"
cmake --preset release
cmake --build --preset release -j "${HEXAVARION_JOBS:-$(nproc)}"
exec "$root/build/release/hexavarion" "$@"
