#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# With --asan, the same under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
[ "${1:-}" = "--asan" ] && preset=asan
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
