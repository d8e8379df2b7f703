#!/usr/bin/env bash
# Lighthouse 12.2.3's mobile run of the page, three times by default, each in a fresh Chromium,
# the site served gzip -9 compressed from 127.0.0.1 (lighthouse.mjs): each run's four scores,
# its metrics and what Lighthouse blames, then the median. Builds the page first
# (scripts/web.sh build) unless pointed at another site or a served page, and installs
# Lighthouse (npm ci, benchmarks/web's lock file) and puppeteer-core (tests/web's).
#   bash benchmarks/web/lighthouse.sh [--runs N] [--site DIR | --url URL] [--keep DIR] [--raw-trace]
set -Eeuo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/scripts/ensure_packages.sh"

ensure_packages chromium
command -v npm >/dev/null || ensure_packages nodejs npm
case " $* " in
  *" --site "* | *" --url "*) ;;
  *) bash "$root/scripts/web.sh" build >/dev/null ;;
esac
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
(cd "$here" && npm ci --no-audit --no-fund --silent)
echo "load before: $(uptime)"
CHROME_PATH="${CHROME_PATH:-/usr/bin/chromium}" node "$here/lighthouse.mjs" "$@"
echo "load after:  $(uptime)"
