#!/usr/bin/env bash
# Installs what is missing, builds the game (Release, in build/release) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHEXAVARION_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

# The game finds its sound card through BLASTER, as on the real machine; the emulated card
# sits at 220h, IRQ 5, DMA channel 1.
export BLASTER="${BLASTER:-A220 I5 D1}"
exec "$build/hexavarion"
