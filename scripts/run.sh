#!/usr/bin/env bash
# Installs what the simulator needs, builds tapdeck-sim (with the extension and the sample device it
# loads) in the debug preset, without the tests, the benchmarks and debug information (so the first build
# is quick; `cmake --preset debug` turns all three back on), and plays the built-in tour on the sample
# device. Arguments are passed to `tapdeck-sim run` (a scenario file, --root, --contacts ...).
# Each step prints one line; its output goes to build/logs/run-STEP.log and is printed when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
logs=build/logs
mkdir -p "$logs"

step_log_prefix=run-
source scripts/steps.sh

missing=$(bash scripts/install-deps.sh --missing sim)
if [ -n "$missing" ]; then
  echo "installing: $missing"
  quietly install bash scripts/install-deps.sh sim
else
  echo "packages: all present"
fi

echo "configuring"
quietly configure cmake --preset debug -DTAPDECK_TESTS=OFF -DTAPDECK_BENCH=OFF -DTAPDECK_DEBUG_INFO=OFF

echo "building tapdeck-sim"
quietly build cmake --build --preset debug --target tapdeck-sim -j"$(nproc)"

if [ $# -eq 0 ]; then
  echo "playing the tour"
else
  echo "playing: tapdeck-sim run $*"
fi
exec build/debug/tools/sim/tapdeck-sim run "$@"
