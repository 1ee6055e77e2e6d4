#!/usr/bin/env bash
# What `test` pays a scenario before its first line, side by side with the lines themselves: 100 small
# scenarios (present, a tap on an avatar, two waits, one expect) played by `test -j 1`, with and
# without --report, against one `run` playing the same lines 100 times over (each repeat dismissed and
# settled, so that each presents again). The one run with --report is timed too: what the report costs
# the lines themselves (their pictures), which `test --report` pays as well.
#   bench/runner_cost.sh [TAPDECK_SIM]     (default: build/release/tools/sim/tapdeck-sim)
# Build first: cmake --preset release && cmake --build --preset release --target tapdeck-sim -j2
# Times are wall-clock seconds, the median of three runs, with the CPU seconds (user + system, the
# children's included) in brackets. Each ratio is set against its target; the script exits 1 when one
# is missed.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
sim=$(realpath "${1:-$here/build/release/tools/sim/tapdeck-sim}")
[ -x "$sim" ] || { echo "no tapdeck-sim at $sim: build the release preset first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-runner-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

count=100
small() {
  cat <<'EOF'
present
wait 1
tap contact "Priya"
wait 1
expect sliders[0].contact_parent == 3
EOF
}
mkdir scenarios
for i in $(seq -w 1 "$count"); do small >"scenarios/small-$i.scenario"; done
for _ in $(seq "$count"); do
  small
  printf 'dismiss\nwait 1\n'
done >repeated.scenario

# Runs a command under /usr/bin/time -v; sets wall and cpu (user + system) in seconds.
measure() {
  /usr/bin/time -v -o time.txt "$@" >out.txt 2>err.txt || { cat out.txt err.txt time.txt >&2; exit 2; }
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.txt)
  cpu=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' time.txt)
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

missed=0
verdict() {  # WHAT VALUE TARGET (holds when VALUE <= TARGET)
  if awk -v v="$2" -v t="$3" 'BEGIN { exit !(v <= t) }'; then
    printf '%-62s %8s   target <= %s   ok\n' "$1" "$2" "$3"
  else
    printf '%-62s %8s   target <= %s   MISSED\n' "$1" "$2" "$3"
    missed=1
  fi
}

declare -A walls cpus
for _ in 1 2 3; do
  for kind in run runreport test report; do
    rm -rf out report
    case $kind in
      run) measure "$sim" run repeated.scenario --seed 1 --out out ;;
      runreport) measure "$sim" run repeated.scenario --seed 1 --out out --report report ;;
      test) measure "$sim" test -j 1 --seed 1 --out out scenarios ;;
      report) measure "$sim" test -j 1 --seed 1 --out out --report report scenarios ;;
    esac
    walls[$kind]+="$wall " cpus[$kind]+="$cpu "
    if [ "${kind#run}" = "$kind" ] && ! grep -q "^$count passed, 0 failed" out.txt; then
      echo "the small scenarios did not all pass:" >&2
      cat out.txt err.txt >&2
      exit 2
    fi
  done
done
for kind in run runreport test report; do
  # shellcheck disable=SC2086
  declare "${kind}_wall=$(median ${walls[$kind]})" "${kind}_cpu=$(median ${cpus[$kind]})"
done

echo "one run of the lines $count times over: ${run_wall} s (${run_cpu} s CPU)"
echo "test -j 1 of $count small scenarios: ${test_wall} s (${test_cpu} s CPU)," \
  "$(awk -v a="$test_wall" -v b="$run_wall" -v n="$count" 'BEGIN { printf "%.1f", (a - b) / n * 1000 }') ms a scenario more"
echo "  with --report: ${report_wall} s (${report_cpu} s CPU)"
echo "the one run with --report: ${runreport_wall} s (${runreport_cpu} s CPU); what the report adds, test over run:" \
  "$(ratio "$(awk -v a="$report_wall" -v b="$test_wall" 'BEGIN { print a - b }')" \
    "$(awk -v a="$runreport_wall" -v b="$run_wall" 'BEGIN { print a - b }')") (CPU:" \
  "$(ratio "$(awk -v a="$report_cpu" -v b="$test_cpu" 'BEGIN { print a - b }')" \
    "$(awk -v a="$runreport_cpu" -v b="$run_cpu" 'BEGIN { print a - b }')"))"
verdict "test -j 1 over the one run (wall)" "$(ratio "$test_wall" "$run_wall")" 15
echo "  (CPU: $(ratio "$test_cpu" "$run_cpu"))"
verdict "test -j 1 --report over test -j 1 (wall)" "$(ratio "$report_wall" "$test_wall")" 1.5
echo "  (CPU: $(ratio "$report_cpu" "$test_cpu"))"
exit $missed
