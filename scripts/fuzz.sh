#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs each one for a
# bounded time, starting from a copy of its seed corpus. Findings go to build/fuzz/findings/.
# The targets run side by side, one a core (each for its whole time): TAPDECK_FUZZ_JOBS sets how many at
# once (default: the cores this process may use, which `taskset` limits).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings favourites addressbook image scenario vcard codesign last_run merge_inputs studio_requests leading_number)
jobs=${TAPDECK_FUZZ_JOBS:-$(nproc)}

cmake --preset fuzz >/dev/null
# The fuzz targets alone, with what they load (the extension and its images), not the whole tree.
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p build/fuzz/findings
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

# Runs one target; prints what it found (or its figures) in one piece when it ends, so that the lines of
# targets running side by side do not mix. Its status is 1 when it found a problem.
fuzz_one() {  # TARGET
  local target=$1 work log=build/fuzz/findings/fuzz_$1.log status=0
  work=$(mktemp -d)
  cp fuzz/corpus/fuzz_"$target"/* "$work"/
  build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -artifact_prefix=build/fuzz/findings/fuzz_"$target"- -print_final_stats=1 "$work" >"$log" 2>&1 || status=1
  rm -rf "$work"
  if [ "$status" != 0 ]; then
    printf 'fuzz_%s (%ss) FOUND A PROBLEM: see %s\n%s\n' "$target" "$seconds" "$log" "$(tail -n 40 "$log")"
  else
    printf 'fuzz_%s (%ss)\n%s\n' "$target" "$seconds" \
      "$(grep -E '^stat::number_of_executed_units|^Done' "$log" || true)"
  fi
  return "$status"
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
