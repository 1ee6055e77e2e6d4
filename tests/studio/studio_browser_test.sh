#!/usr/bin/env bash
# Runs studio_browser_test.mjs: tapdeck-sim studio in Debian's headless Chromium, driven by playwright-core
# (installed into tests/studio/node_modules by `npm ci`, which the test command runs).
#   studio_browser_test.sh TAPDECK_SIM
# Exits 77 only when Chromium, Node or playwright-core is missing: CTest reports that as skipped, except in
# the test command's build (TAPDECK_REQUIRE_ALL), where it is a failure. On failure the work folder is kept.
set -euo pipefail

sim=$1
here=$(cd "$(dirname "$0")" && pwd)
readonly skipped=77
if [ ! -x /usr/bin/chromium ]; then
  echo "missing: chromium is not installed (scripts/install-deps.sh installs it)"
  exit $skipped
fi
if ! command -v node >/dev/null; then
  echo "missing: node is not installed (scripts/install-deps.sh installs nodejs)"
  exit $skipped
fi
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  echo "missing: playwright-core (npm ci --prefix tests/studio installs it; scripts/test.sh runs that)"
  exit $skipped
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-studio-browser.XXXXXX")
export HOME="$work/home"
mkdir -p "$HOME"
if timeout 240 node "$here/studio_browser_test.mjs" "$sim" "$work" "$here/data/step.scenario"; then
  rm -rf "$work"
else
  echo "kept for a look: $work"
  exit 1
fi
