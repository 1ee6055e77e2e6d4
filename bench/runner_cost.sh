#!/usr/bin/env bash
# What `test` pays a scenario before its first line, side by side with the lines themselves: 100 small
# scenarios (present, a tap on an avatar, two waits, one expect) played by `test -j 1`, with and
# without --report, against one `run` playing the same lines 100 times over (each repeat dismissed and
# settled, so that each presents again). The one run with --report is timed too: what the report costs
# the lines themselves (their pictures), which `test --report` pays as well.
# Then the suite's growth: the project's scenarios (tests/scenarios) on 3 devices held 2 ways, as one
# device matrix against six runs of `test --device D --orientation O` (the cost of a combination against
# that of a play); and each of 4 shards of the 100 small scenarios, against a quarter of the whole timed
# in the same round.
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
# The project's scenarios on every device held either way: today as six runs of `test --device D
# --orientation O`, each over a copy with its own reference pictures, and as one matrix, each combination
# with reference pictures of its own (all written once, untimed, as a suite's references would be).
# Some of them check what one screen shows (how many avatars move aside), which other screens fail:
# --keep-going plays each to its end all the same, so that every play does the whole of its work.
devices=(iphone4 iphone5 ipad)
orientations=(portrait landscape)
matrix=(--devices "$(IFS=,; echo "${devices[*]}")" --orientations "$(IFS=,; echo "${orientations[*]}")")
cp -r "$here/tests/scenarios" suite
"$sim" test --seed 1 --out out --keep-going "${matrix[@]}" --update-snapshots suite >out.txt 2>err.txt ||
  grep -qE '^[0-9]+ passed, [0-9]+ failed$' out.txt ||
  { echo "cannot write the matrix's reference pictures" >&2; cat out.txt err.txt >&2; exit 2; }
for device in "${devices[@]}"; do
  for orientation in "${orientations[@]}"; do
    cp -r "$here/tests/scenarios" "today-$device-$orientation"
    "$sim" test --seed 1 --out out --keep-going --device "$device" --orientation "$orientation" --update-snapshots \
      "today-$device-$orientation" >out.txt 2>err.txt || grep -qE '^[0-9]+ passed, [0-9]+ failed$' out.txt ||
      { echo "cannot write the reference pictures of $device $orientation" >&2; cat out.txt err.txt >&2; exit 2; }
  done
done
rm -rf out
shards=4
for i in $(seq -w 1 "$count"); do small >"scenarios/small-$i.scenario"; done
for _ in $(seq "$count"); do
  small
  printf 'dismiss\nwait 1\n'
done >repeated.scenario

# Runs a command, timed by bash to the millisecond (/usr/bin/time gives hundredths, too coarse for a
# shard of 90 ms set against a 10 % target); sets wall and cpu (user + system, its children's included)
# in seconds. An exit status above ok_status (0 unless set for the call) stops the script.
measure() {
  local status=0 user system TIMEFORMAT='%3R %3U %3S'
  { time "$@" >out.txt 2>err.txt || status=$?; } 2>time.txt
  [ "$status" -le "${ok_status:-0}" ] || { cat out.txt err.txt >&2; exit 2; }
  read -r wall user system <time.txt
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
# A ratio over a time of zero (or below) means nothing was timed: the script stops rather than print one.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) exit 1; printf "%.2f", a / b }' ||
    { echo "cannot set $1 against $2: the time measured is not above zero" >&2; exit 2; }
}

# Stops the script when a run left out what it was asked to write, so that no time stands for work that
# was not done.
broken() {
  echo "$kind: $*" >&2
  cat out.txt err.txt >&2
  exit 2
}
# A report page and the pictures of the screen it shows, each of them there.
check_page() {  # PAGE
  [ -s "$1" ] || broken "no $1"
  local pictures picture
  pictures=$(grep -oE 'src="[^"]+\.png"' "$1" | sed -E 's/^src="(.*)"$/\1/' | sort -u)
  [ -n "$pictures" ] || broken "$1 shows no picture of the screen"
  while read -r picture; do
    [ -s "$(dirname "$1")/$picture" ] || broken "$1 shows $picture, which is not there"
  done <<<"$pictures"
}
# The report of the one run: the page the run names, with its pictures.
check_run_report() {
  grep -qx "report: $work/report/index.html" out.txt || broken "the run did not name its report"
  check_page report/index.html
}
# The report of a test: the index the test names, linking a page for each scenario, each with its pictures.
check_test_report() {
  grep -qx "report: $work/report/index.html" out.txt || broken "the test did not name its report"
  [ -s report/index.html ] || broken "no report/index.html"
  local pages page
  pages=$(grep -oE 'scenarios/[^"]+/index\.html' report/index.html | sort -u)
  [ "$(grep -c . <<<"$pages")" = "$count" ] || broken "report/index.html does not link $count scenario pages"
  while read -r page; do check_page "report/$page"; done <<<"$pages"
}

# The plays a run of the project's scenarios counted (passed and failed); a failure must be an
# expectation of another screen, never a line that stopped a play.
check_plays() {
  plays=$(awk '/^[0-9]+ passed, [0-9]+ failed$/ { print $1 + $3 }' out.txt)
  [ -n "$plays" ] && [ "$plays" -gt 0 ] || broken "no count of the plays"
  ! grep -E '^(FAIL |  )' out.txt | grep -v ': expected ' >&2 || broken "a play stopped at an error"
}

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
# The shards right after the whole, so that each round sets them against a whole timed on the machine as
# it was a moment before: the shards' figure is the median of the rounds' ratios, which a machine that
# speeds up or slows down between rounds moves less than a ratio of medians.
kinds=(run runreport test)
for i in $(seq "$shards"); do kinds+=("shard$i"); done
kinds+=(report today matrix)
round_ratios=() round_ratios_cpu=()
for _ in 1 2 3; do
  round_slowest=0 round_slowest_cpu=0
  for kind in "${kinds[@]}"; do
    rm -rf out report
    case $kind in
      run) measure "$sim" run repeated.scenario --seed 1 --out out ;;
      runreport) measure "$sim" run repeated.scenario --seed 1 --out out --report report ;;
      test) measure "$sim" test -j 1 --seed 1 --out out scenarios ;;
      report) measure "$sim" test -j 1 --seed 1 --out out --report report scenarios ;;
      today)
        # The six runs one after another, their times added up.
        today_wall=0 today_cpu=0 today_plays=0
        for device in "${devices[@]}"; do
          for orientation in "${orientations[@]}"; do
            ok_status=1 measure "$sim" test -j 1 --seed 1 --out out --keep-going --device "$device" \
              --orientation "$orientation" "today-$device-$orientation"
            check_plays
            today_wall=$(awk -v a="$today_wall" -v b="$wall" 'BEGIN { print a + b }')
            today_cpu=$(awk -v a="$today_cpu" -v b="$cpu" 'BEGIN { print a + b }')
            today_plays=$((today_plays + plays))
          done
        done
        wall=$today_wall cpu=$today_cpu ;;
      matrix) ok_status=1 measure "$sim" test -j 1 --seed 1 --out out --keep-going "${matrix[@]}" suite ;;
      shard*) measure "$sim" test -j 1 --seed 1 --out out --shard "${kind#shard}/$shards" scenarios ;;
    esac
    walls[$kind]+="$wall " cpus[$kind]+="$cpu "
    case $kind in
      run | runreport)
        [ "$(grep -c '^expect: ok ' out.txt)" = "$count" ] || broken "the run did not pass its $count expectations" ;;
      test | report) grep -qx "$count passed, 0 failed" out.txt || broken "the small scenarios did not all pass" ;;
      matrix)
        check_plays
        combinations=$plays
        grep -qE '^(ok|FAIL) [^ ]+ \[[a-z0-9]+ [a-z]+\]' out.txt ||
          broken "the matrix's lines do not name their combinations" ;;
      shard*) grep -qx "$((count / shards)) passed, 0 failed" out.txt || broken "the shard did not pass its quarter" ;;
    esac
    case $kind in
      runreport) check_run_report ;;
      report) check_test_report ;;
      *) [ ! -e report ] || broken "a report was written without --report" ;;
    esac
    case $kind in
      test) round_test_wall=$wall round_test_cpu=$cpu ;;
      shard*)
        round_slowest=$(awk -v a="$round_slowest" -v b="$wall" 'BEGIN { print (b > a ? b : a) }')
        round_slowest_cpu=$(awk -v a="$round_slowest_cpu" -v b="$cpu" 'BEGIN { print (b > a ? b : a) }') ;;
    esac
  done
  round_ratios+=("$(ratio "$round_slowest" "$(awk -v a="$round_test_wall" -v n="$shards" 'BEGIN { print a / n }')")")
  round_ratios_cpu+=("$(ratio "$round_slowest_cpu" "$(awk -v a="$round_test_cpu" -v n="$shards" 'BEGIN { print a / n }')")")
done
for kind in "${kinds[@]}"; do
  # shellcheck disable=SC2086
  declare "${kind}_wall=$(median ${walls[$kind]})" "${kind}_cpu=$(median ${cpus[$kind]})"
done

echo "one run of the lines $count times over: ${run_wall} s (${run_cpu} s CPU)"
echo "test -j 1 of $count small scenarios: ${test_wall} s (${test_cpu} s CPU)," \
  "$(awk -v a="$test_wall" -v b="$run_wall" -v n="$count" 'BEGIN { printf "%.1f", (a - b) / n * 1000 }') ms a scenario more"
echo "  with --report: ${report_wall} s (${report_cpu} s CPU)"
difference() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }
# What the report adds to test, set against what it adds to the one run; a report that added no time to
# the one run gives no ratio.
added_ratio() {
  local test_added run_added
  test_added=$(difference "$1" "$2") run_added=$(difference "$3" "$4")
  if awk -v b="$run_added" 'BEGIN { exit !(b > 0) }'; then
    ratio "$test_added" "$run_added"
  else
    echo "none (the one run's report added ${run_added} s)"
  fi
}
echo "the one run with --report: ${runreport_wall} s (${runreport_cpu} s CPU); what the report adds, test over run:" \
  "$(added_ratio "$report_wall" "$test_wall" "$runreport_wall" "$run_wall")" \
  "(CPU: $(added_ratio "$report_cpu" "$test_cpu" "$runreport_cpu" "$run_cpu"))"
# Each ratio in a variable first: one that cannot be made stops the script there.
test_over_run=$(ratio "$test_wall" "$run_wall")
test_over_run_cpu=$(ratio "$test_cpu" "$run_cpu")
report_over_test=$(ratio "$report_wall" "$test_wall")
report_over_test_cpu=$(ratio "$report_cpu" "$test_cpu")
verdict "test -j 1 over the one run (wall)" "$test_over_run" 15
echo "  (CPU: $test_over_run_cpu)"
verdict "test -j 1 --report over test -j 1 (wall)" "$report_over_test" 3
echo "  (CPU: $report_over_test_cpu)"

per() { awk -v a="$1" -v n="$2" 'BEGIN { printf "%.4f", a / n }'; }
echo "the project's scenarios on every device held either way, as six runs: ${today_wall} s (${today_cpu} s CPU)" \
  "for $today_plays plays, $(per "$today_wall" "$today_plays") s a play"
echo "  as one matrix: ${matrix_wall} s (${matrix_cpu} s CPU) for $combinations combinations," \
  "$(per "$matrix_wall" "$combinations") s a combination"
combination_over_play=$(ratio "$(per "$matrix_wall" "$combinations")" "$(per "$today_wall" "$today_plays")")
combination_over_play_cpu=$(ratio "$(per "$matrix_cpu" "$combinations")" "$(per "$today_cpu" "$today_plays")")
verdict "a combination of the matrix over a play of the six runs (wall)" "$combination_over_play" 1
echo "  (CPU: $combination_over_play_cpu)"
# The slowest shard sets the suite's time on N machines.
slowest=0 slowest_cpu=0
for i in $(seq "$shards"); do
  wall_var="shard${i}_wall" cpu_var="shard${i}_cpu"
  echo "test -j 1 --shard $i/$shards: ${!wall_var} s (${!cpu_var} s CPU)"
  slowest=$(awk -v a="$slowest" -v b="${!wall_var}" 'BEGIN { print (b > a ? b : a) }')
  slowest_cpu=$(awk -v a="$slowest_cpu" -v b="${!cpu_var}" 'BEGIN { print (b > a ? b : a) }')
done
echo "the slowest shard over 1/$shards of the whole, round by round: ${round_ratios[*]} (CPU: ${round_ratios_cpu[*]})"
shard_over_part=$(median "${round_ratios[@]}")
shard_over_part_cpu=$(median "${round_ratios_cpu[@]}")
verdict "the slowest of $shards shards over 1/$shards of the whole (wall)" "$shard_over_part" 1.1
echo "  (CPU: $shard_over_part_cpu)"
exit $missed
