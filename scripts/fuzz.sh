#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs each one for a
# bounded time, starting from a copy of its seed corpus. Findings go to build/fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings favourites addressbook image scenario vcard codesign last_run merge_inputs studio_requests leading_number)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
mkdir -p build/fuzz/findings
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
status=0
for target in "${targets[@]}"; do
  work=$(mktemp -d)
  cp fuzz/corpus/fuzz_"$target"/* "$work"/
  echo "fuzz_$target: ${seconds}s"
  if ! build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
      -artifact_prefix=build/fuzz/findings/fuzz_"$target"- -print_final_stats=1 "$work" \
      >build/fuzz/findings/fuzz_"$target".log 2>&1; then
    echo "fuzz_$target FOUND A PROBLEM: see build/fuzz/findings/fuzz_$target.log"
    tail -n 40 build/fuzz/findings/fuzz_"$target".log
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' build/fuzz/findings/fuzz_"$target".log || true
  fi
  rm -rf "$work"
done
exit $status
