#!/usr/bin/env bash
# The page of `tabulon serve` in Debian's chromium: installs the pinned test packages from
# the lockfile when they are missing or stale, then runs node's test runner.
#   tests/web/run.sh TABULON_PROGRAM        (it runs `TABULON_PROGRAM serve`)
set -euo pipefail
exec </dev/null
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TABULON="$(realpath "$1")"
export TABULON
export TABULON_CHROMIUM="${TABULON_CHROMIUM:-/usr/bin/chromium}"
if [ ! -x "$TABULON_CHROMIUM" ]; then
  echo "web page tests: no browser at $TABULON_CHROMIUM (tools/setup installs chromium)" >&2
  exit 1
fi
cd "$here"
if [ ! -e node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test --test-concurrency=1 page.test.mjs
