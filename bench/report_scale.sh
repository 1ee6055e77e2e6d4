#!/usr/bin/env bash
# What a report costs on a long run, side by side with the same run without it: a scenario of
# `present`, `wait idle` and 20,000 lines of `wait 0.01`, then 100,000 such lines (the most a scenario
# may have); its memory on runs of 250, 2,000 and 20,000 lines that each change the screen (the contact
# row scrolled back and forth: a picture encoded and written for every line), which must not grow with
# the lines; how soon a SIGTERM stops a run writing a report; how long headless Chromium takes to open
# its pages.
#   bench/report_scale.sh [TAPDECK_SIM]     (default: build/release/tools/sim/tapdeck-sim)
# Build first: cmake --preset release && cmake --build --preset release -j2
# Times are wall-clock seconds (the median of three runs for the 20,000 lines) with the CPU seconds in
# brackets; memory is the peak resident set size /usr/bin/time -v reports. Each figure is set against
# its target; the script exits 1 when one is missed.
set -euo pipefail

sim=$(realpath "${1:-build/release/tools/sim/tapdeck-sim}")
[ -x "$sim" ] || { echo "no tapdeck-sim at $sim: build the release preset first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-report-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

scenario() {  # FILE LINES
  awk -v n="$2" 'BEGIN { print "present"; print "wait idle"; for (i = 0; i < n; i++) print "wait 0.01" }' >"$1"
}
scenario 20k.scenario 20000
scenario 100k.scenario 99998  # with present and wait idle: 100,000 lines
# Lines that each draw a new screen.
scrolling() {  # FILE LINES
  awk -v n="$2" 'BEGIN { print "present"; print "wait idle"; for (i = 0; i < n; i++) print (i % 2 ? "scroll 0" : "scroll 40") }' >"$1"
}
for lines in 250 2000 20000; do scrolling "scroll-$lines.scenario" "$lines"; done

# Runs a command under /usr/bin/time -v; sets wall, cpu (user + system) and rss (KiB).
measure() {
  /usr/bin/time -v -o time.txt "$@" >/dev/null 2>err.txt || { cat err.txt time.txt >&2; exit 2; }
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.txt)
  cpu=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' time.txt)
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' time.txt)
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) exit 1; printf "%.2f", a / b }' ||
    { echo "cannot set $1 against $2: the time measured is not above zero" >&2; exit 2; }
}
broken() {
  echo "$*" >&2
  exit 2
}

# A report as a run writes it: the index says how many pages there are, and each is there. A run that
# left its report out (or part of it) stops the script, so that no time stands for work not done.
check_report() {  # FOLDER
  [ -s "$1/index.html" ] || broken "the run wrote no $1/index.html"
  local said found
  said=$(grep -oE 'Page 1 of [0-9]+' "$1/index.html" | head -n1 | awk '{ print $4 }')
  [ -n "$said" ] || broken "$1/index.html does not say how many pages the report has"
  found=$(find "$1" -name '*.html' -size +0 | wc -l)
  [ "$found" = "$said" ] || broken "$1/index.html names $said pages; $found are there"
}

missed=0
verdict() {  # WHAT VALUE TARGET (holds when VALUE <= TARGET)
  if awk -v v="$2" -v t="$3" 'BEGIN { exit !(v <= t) }'; then
    printf '%-58s %12s   target <= %s   ok\n' "$1" "$2" "$3"
  else
    printf '%-58s %12s   target <= %s   MISSED\n' "$1" "$2" "$3"
    missed=1
  fi
}

plain_walls=() report_walls=() plain_cpus=() report_cpus=()
for _ in 1 2 3; do
  measure "$sim" run 20k.scenario --seed 1
  plain_walls+=("$wall") plain_cpus+=("$cpu") plain_rss=$rss
  rm -rf report
  [ ! -e report ] || broken "a run without --report wrote a report"
  measure "$sim" run 20k.scenario --seed 1 --report report
  check_report report
  report_walls+=("$wall") report_cpus+=("$cpu") report_rss=$rss
done
plain_wall=$(median "${plain_walls[@]}") report_wall=$(median "${report_walls[@]}")
plain_cpu=$(median "${plain_cpus[@]}") report_cpu=$(median "${report_cpus[@]}")
report_bytes=$(du -sb report | cut -f1)
pages=$(find report -name '*.html' | wc -l)
echo "20,000 lines: run ${plain_wall} s (${plain_cpu} s CPU), ${plain_rss} KiB; with --report ${report_wall} s" \
  "(${report_cpu} s CPU), ${report_rss} KiB, ${report_bytes} bytes in ${pages} pages"
report_over_plain=$(ratio "$report_wall" "$plain_wall")
report_over_plain_cpu=$(ratio "$report_cpu" "$plain_cpu")
verdict "20,000 lines: --report over the run without it (wall)" "$report_over_plain" 5
echo "  (CPU: $report_over_plain_cpu)"
verdict "20,000 lines: bytes the report writes" "$report_bytes" 10000000
verdict "20,000 lines: peak RSS with --report (KiB)" "$report_rss" 200000

rm -rf report100k
measure "$sim" run 100k.scenario --seed 1
plain_rss=$rss
measure "$sim" run 100k.scenario --seed 1 --report report100k
check_report report100k
echo "100,000 lines with --report: ${wall} s (${cpu} s CPU), ${rss} KiB (${plain_rss} KiB without)," \
  "$(du -sb report100k | cut -f1) bytes in $(find report100k -name '*.html' | wc -l) pages"
verdict "100,000 lines: peak RSS with --report (KiB)" "$rss" 200000
rm -rf report100k

# Memory on lines that change the screen, under `run` and under `test` (whose player is a process of
# its own): the peak for 20,000 lines within 20 MB of the one for 250 (the lines themselves take some).
for command in run test; do
  for lines in 250 2000 20000; do
    rm -rf scrolled out
    if [ "$command" = run ]; then
      measure "$sim" run "scroll-$lines.scenario" --seed 1 --report scrolled
    else
      mkdir -p "suite-$lines" && cp "scroll-$lines.scenario" "suite-$lines/"
      measure "$sim" test "suite-$lines" --seed 1 --report scrolled --out out
    fi
    pictures=$(find scrolled -name 'line-*.png' | wc -l)
    [ "$pictures" -ge "$lines" ] || broken "$command: $lines lines that change the screen wrote $pictures pictures"
    echo "$command --report, $lines lines that change the screen: ${wall} s, ${rss} KiB, $pictures pictures"
    eval "rss_${command}_${lines}=$rss"
  done
  first="rss_${command}_250" last="rss_${command}_20000"
  verdict "$command: peak RSS of 20,000 such lines over 250 (KiB more)" "$((${!last} - ${!first}))" 20480
done
rm -rf scrolled out suite-*

# SIGTERM in the middle of a long run (of lines that change the screen: the waits end too soon): from
# the signal to the end of the process, which must end with 143 as shells expect. The run is given a
# minute to start writing its report, and ten seconds to end (a watchdog kills it then).
mkdir stopped
"$sim" run scroll-2000.scenario --seed 1 --report stopped >/dev/null 2>&1 &
pid=$!
deadline=$((SECONDS + 60))
until [ -n "$(find stopped -name '.*' -print -quit)" ]; do
  kill -0 "$pid" 2>/dev/null || broken "the run ended before it began its report"
  [ "$SECONDS" -lt "$deadline" ] || { kill -KILL "$pid"; broken "the run began no report within a minute"; }
  sleep 0.01
done
sleep 0.05
kill -0 "$pid" 2>/dev/null || broken "the run ended before the signal"
start=$(date +%s%N)
kill -TERM "$pid"
(sleep 10 && kill -KILL "$pid" 2>/dev/null) &
watchdog=$!
status=0
wait "$pid" || status=$?
latency=$(awk -v a="$(date +%s%N)" -v b="$start" 'BEGIN { printf "%.3f", (a - b) / 1e9 }')
kill "$watchdog" 2>/dev/null || true
[ "$status" != 137 ] || broken "the run did not end within 10 s of SIGTERM"
left=$(find stopped -mindepth 1 | wc -l)
echo "SIGTERM during the 2,000 lines that change the screen: exit status $status after ${latency} s, $left files left in the report folder"
[ "$status" = 143 ] || broken "the run ended with status $status after SIGTERM, not 143"
verdict "SIGTERM to the end of the run (s)" "$latency" 0.5
verdict "files an interrupted report leaves" "$left" 0

# Headless Chromium opening the first, a middle and the last page of the 20,000 lines' report, and
# about:blank for its own start-up.
if command -v chromium >/dev/null; then
  export HOME="$work/home"
  mkdir -p "$HOME"
  # Sets seconds to the time Chromium took to open the address and write its screenshot; a page that is
  # not there, a Chromium that fails or one that writes no screenshot stops the script.
  open_page() {
    local start status=0
    rm -f "$work/shot.png"
    case $1 in
      file://*) [ -s "${1#file://}" ] || broken "no page ${1#file://} to open" ;;
    esac
    start=$(date +%s%N)
    timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
      --disable-component-update --disable-sync --user-data-dir="$work/profile" --window-size=1100,1400 \
      --screenshot="$work/shot.png" "$1" >/dev/null 2>"$work/chromium.err" || status=$?
    seconds=$(awk -v a="$(date +%s%N)" -v b="$start" 'BEGIN { printf "%.2f", (a - b) / 1e9 }')
    [ "$status" = 0 ] || broken "chromium exited $status on $1: $(tail -n 5 "$work/chromium.err")"
    [ -s "$work/shot.png" ] || broken "chromium wrote no screenshot of $1"
  }
  open_page about:blank
  echo "Chromium start-up alone (about:blank): $seconds s"
  for page in index.html page-0011.html page-0021.html; do
    open_page "file://$work/report/$page"
    verdict "Chromium opens and draws $page (s)" "$seconds" 5
  done
else
  echo "Chromium is not installed: the pages' opening times are not measured"
fi
exit $missed
