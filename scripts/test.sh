#!/usr/bin/env bash
# Installs every package that is missing (the tests' too), builds everything with warnings as errors
# under AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzz target for a bounded time (side by
# side, one a core), builds the release preset (everything, at -O3, where GCC finds warnings the other
# builds do not) and the Debian package of the tools from it (scripts/package.sh), then runs every test,
# the package's installed into a scratch root among them.
#   --fast       the debug preset without sanitizers or fuzzing, its build packaged as it is (quicker, for
#                development)
#   TAPDECK_FUZZ_SECONDS=N   seconds per fuzz target (default 60; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh all
# playwright-core for the studio's browser test, at the version package-lock.json pins.
npm ci --prefix tests/studio --no-audit --no-fund --loglevel=error

if [ "${1:-}" = "--fast" ]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j"$(nproc)"
  bash scripts/package.sh --from build/debug
  ctest --preset debug
  exit 0
fi

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
seconds=${TAPDECK_FUZZ_SECONDS:-60}
if [ "$seconds" != 0 ]; then
  bash scripts/fuzz.sh "$seconds"
fi
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
bash scripts/package.sh --from build/release
ctest --preset asan
