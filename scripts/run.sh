#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and plays the built-in tour of tapdeck-sim on the
# sample device. Arguments are passed to `tapdeck-sim run` (a scenario file, --root, --from-backup ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$(nproc)"
exec build/debug/tools/sim/tapdeck-sim run "$@"
