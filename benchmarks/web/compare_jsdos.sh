#!/usr/bin/env bash
# The browser version on a simulated mid-range phone, beside js-dos (a DOS emulator made for
# the browser, from npm) running benchmarks/dos/poll.asm with the settings compare_dosbox.sh
# gives DOSBox, in one Chromium run (bench_phone.mjs): the transfer, the first visit and the
# visit from the cache, the renderer's CPU quiet and changing, the peak memory. Builds the
# page (scripts/web.sh build), installs js-dos 8.4.1 (npm ci, benchmarks/web's lock file) and
# nasm, and makes js-dos's site in a temporary folder: its page (jsdos.html), js-dos's own
# files, and poll.jsdos (a zip of POLL.COM and .jsdos/dosbox.conf).
#   bash benchmarks/web/compare_jsdos.sh [RUNS]
set -Eeuo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs="${1:-3}"
source "$root/scripts/ensure_packages.sh"
source "$root/benchmarks/dos/poll.sh"

ensure_packages chromium nasm python3
command -v npm >/dev/null || ensure_packages nodejs npm
bash "$root/scripts/web.sh" build >/dev/null
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
(cd "$here" && npm ci --no-audit --no-fund --silent)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
site="$work/site"
mkdir -p "$site"
cp "$here/jsdos.html" "$site/index.html"
ln -s "$here/node_modules/js-dos/dist" "$site/js-dos"
make_poll_com "$work/POLL.COM"
poll_dosbox_config 3000 'mount c .' 'c:' 'POLL.COM' >"$work/dosbox.conf"
python3 - "$work" "$site/poll.jsdos" <<'PY'
import sys, zipfile
work, bundle = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(bundle, "w", zipfile.ZIP_DEFLATED) as z:
    z.write(f"{work}/dosbox.conf", ".jsdos/dosbox.conf")
    z.write(f"{work}/POLL.COM", "POLL.COM")
PY
echo "load before: $(uptime)"
JSDOS_SITE="$site" node "$here/bench_phone.mjs" "$runs"
echo "load after:  $(uptime)"
