#!/usr/bin/env bash
# Numbered frames against an animated WebP of the same run, side by side: docs/fan-out.scenario with
# --frames (a 640x1136 PNG a frame) and with --record a.webp (the same frames at half size), and
# without either.
#   bench/frames_speed.sh [TAPDECK_SIM [EARLIER_TAPDECK_SIM]]
# TAPDECK_SIM defaults to build/release/tools/sim/tapdeck-sim (cmake --preset release && cmake --build
# --preset release -j2). EARLIER_TAPDECK_SIM, a build of another commit, has its frames measured in the
# same run for their time and size. Each figure is the median of three runs, wall-clock seconds with
# the CPU seconds in brackets; the script exits 1 when --frames takes more than 3.5 times --record.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
sim=$(realpath "${1:-$here/build/release/tools/sim/tapdeck-sim}")
earlier=${2:+$(realpath "$2")}
[ -x "$sim" ] || { echo "no tapdeck-sim at $sim: build the release preset first" >&2; exit 2; }
scenario="$here/docs/fan-out.scenario"
work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-frames-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs a command under /usr/bin/time -v; sets wall and cpu (user + system) in seconds.
measure() {
  /usr/bin/time -v -o time.txt "$@" >/dev/null 2>err.txt || { cat err.txt time.txt >&2; exit 2; }
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' time.txt)
  cpu=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' time.txt)
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

declare -A walls cpus
kinds=(plain webp frames)
[ -n "$earlier" ] && kinds+=(earlier)
for _ in 1 2 3; do
  for kind in "${kinds[@]}"; do
    rm -rf frames a.webp
    case $kind in
      plain) measure "$sim" run "$scenario" --seed 1 ;;
      webp) measure "$sim" run "$scenario" --seed 1 --record a.webp ;;
      frames) measure "$sim" run "$scenario" --seed 1 --frames frames ;;
      earlier) measure "$earlier" run "$scenario" --seed 1 --frames frames ;;
    esac
    walls[$kind]+="$wall " cpus[$kind]+="$cpu "
    if [ "$kind" = frames ] || [ "$kind" = earlier ]; then
      count=$(find frames -name 'frame-*.png' | wc -l)
      bytes=$(find frames -name 'frame-*.png' -printf '%s\n' | awk '{ s += $1 } END { print s }')
      declare "${kind}_count=$count" "${kind}_bytes=$bytes"
    fi
  done
done
for kind in "${kinds[@]}"; do
  # shellcheck disable=SC2086
  declare "${kind}_wall=$(median ${walls[$kind]})" "${kind}_cpu=$(median ${cpus[$kind]})"
done

echo "docs/fan-out.scenario without pictures: ${plain_wall} s (${plain_cpu} s CPU)"
echo "  --record a.webp: ${webp_wall} s (${webp_cpu} s CPU)"
echo "  --frames: ${frames_wall} s (${frames_cpu} s CPU), ${frames_count} pictures," \
  "$((frames_bytes / frames_count)) bytes each on average"
if [ -n "$earlier" ]; then
  echo "  --frames by $earlier: ${earlier_wall} s (${earlier_cpu} s CPU), ${earlier_count} pictures," \
    "$((earlier_bytes / earlier_count)) bytes each on average"
  echo "  pictures now over before: $(awk -v a="$frames_bytes" -v b="$earlier_bytes" 'BEGIN { printf "%.2f", a / b }') of the bytes," \
    "$(awk -v a="$frames_wall" -v b="$earlier_wall" 'BEGIN { printf "%.2f", a / b }') of the time"
fi
ratio=$(awk -v a="$frames_wall" -v b="$webp_wall" 'BEGIN { printf "%.2f", a / b }')
echo "--frames over --record a.webp: $ratio (CPU: $(awk -v a="$frames_cpu" -v b="$webp_cpu" 'BEGIN { printf "%.2f", a / b }')), target <= 3.5"
awk -v r="$ratio" 'BEGIN { exit !(r <= 3.5) }'
