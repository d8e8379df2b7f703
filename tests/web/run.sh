#!/usr/bin/env bash
# The browser checks, called by scripts/test.sh: builds the page (scripts/web.sh build, which
# builds SDL for the web once into its cache), installs Chromium and puppeteer-core (npm ci,
# from the lock file) and plays the page in headless Chromium with node's test runner: on a
# desktop with the mouse and keyboard (page.test.mjs), its kept settings and F12
# (settings.test.mjs), on a phone with taps only (phone.test.mjs), fingers on the colour bar
# (touch.test.mjs), installed and offline (offline.test.mjs), two tabs and a new build
# (tabs.test.mjs), axe-core's accessibility rules on a phone and the desktop (access.test.mjs); then in all three engines players use, Chromium, Firefox ESR and
# WebKitGTK side by side (engines.test.mjs: a first visit's
# downloads, the canvas cleared, and in the other two the desktop's match, full screen, offline;
# Firefox's taps). Skips, saying so, only where an engine cannot be installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/scripts/ensure_packages.sh"

if ! ensure_packages chromium; then
  echo "SKIP: Chromium cannot be installed on this machine; the browser checks did not run"
  exit 0
fi
# npm comes with some builds of Node.js and is a package of its own in Debian.
command -v npm >/dev/null || ensure_packages nodejs npm
# The other two engines: Firefox (driven over WebDriver BiDi) and WebKitGTK's MiniBrowser with
# its WebDriver, on an X server of its own. engines.test.mjs skips an engine that is missing.
ensure_packages firefox-esr webkit2gtk-driver xvfb ||
  echo "SKIP: Firefox ESR or WebKitGTK's driver cannot be installed on this machine; their checks skip"
bash "$root/scripts/web.sh" build
cd "$here"
npm ci --no-audit --no-fund --silent
# One file at a time: each plays in real time, and a busy machine would hold the others up.
node --test --test-concurrency=1 page.test.mjs settings.test.mjs phone.test.mjs touch.test.mjs access.test.mjs offline.test.mjs tabs.test.mjs \
  engines.test.mjs
