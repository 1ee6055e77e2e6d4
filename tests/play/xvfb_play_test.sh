#!/usr/bin/env bash
# The play window on a virtual X server, driven like a user would: it must show, pixel for pixel, what
# `tapdeck-sim run` draws for the same moments, fan an avatar's options out on a click, write the same
# picture as a snapshot on `s`, record on `v`, and print the URL of the phone option clicked next.
#   xvfb_play_test.sh TAPDECK_SIM TAPDECK_MAKE_DEVICE
# Exits 77 when Xvfb, xdotool or ImageMagick is missing, never for a failing tapdeck-sim: CTest reports
# that as skipped, except in the test command's build (TAPDECK_REQUIRE_ALL), where it is a failure.
# On failure the screenshots and outputs are kept and their folder named.
set -euo pipefail

sim=$1
make_device=$2

readonly skipped=77
# ImageMagick through its Debian paths: another `convert` may come first in PATH.
readonly import=/usr/bin/import
readonly compare=/usr/bin/compare
readonly identify=/usr/bin/identify
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing: $tool is not installed (scripts/install-deps.sh installs it)"
    exit $skipped
  fi
done
for tool in "$import" "$compare" "$identify"; do
  if [ ! -x "$tool" ]; then
    echo "missing: $tool is not installed (ImageMagick, scripts/install-deps.sh installs it)"
    exit $skipped
  fi
done
# The test is registered only when tapdeck-sim has its window: any failure here is a failure.
if ! help=$("$sim" play --help 2>&1); then
  echo "FAIL: tapdeck-sim play --help failed:"
  echo "$help"
  exit 1
fi

# Everything below must finish within this many seconds (a sanitizer build on a busy machine is slow).
readonly budget=90
# The device of the run and of the window, its width in points, and the window's title.
readonly device=iphone5
readonly device_points_wide=320
readonly title="^Tapdeck - $device\$"
# The window shows the renderer's picture unscaled on a 24-bit X server, and its screenshots match the
# run's pictures exactly: not a pixel may differ, by any amount.
readonly most_differing=0
# Toasts (log lines shown over the picture) cover at most this many points at the bottom.
readonly toast_points=100

work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-play-xvfb.XXXXXX")
xvfb_pid=
play_pid=
passed=0
cleanup() {
  if [ -n "$play_pid" ]; then kill -KILL "$play_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  if [ "$passed" = 1 ]; then
    rm -rf "$work"
  else
    echo "kept for a look: $work"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for file in play.out play.err; do
    if [ -s "$work/$file" ]; then
      echo "--- $file"
      cat "$work/$file"
    fi
  done
  exit 1
}

out_of_time() { [ "$SECONDS" -ge "$budget" ]; }

# The number of pixels of two pictures (optionally cut to a WIDTHxHEIGHT+X+Y region) that differ at all.
differing_pixels() {
  local first=$1 second=$2 region=${3:-}
  local count
  count=$("$compare" -metric AE "$first$region" "$second$region" null: 2>&1) || true
  echo "$count"
}

is_close() {
  awk -v count="$1" -v most="$most_differing" 'BEGIN { exit !(count ~ /^[0-9.e+]+$/ && count + 0 <= most) }'
}

# Screenshots the window until it matches the picture (in the region, if given); the last screenshot
# stays in shot.png.
wait_for_frame() {
  local picture=$1 region=${2:-}
  local count=none
  while ! out_of_time; do
    if "$import" -window "$window" "$work/shot.png" 2>/dev/null; then
      count=$(differing_pixels "$work/shot.png" "$picture" "$region")
      if is_close "$count"; then return 0; fi
    fi
    kill -0 "$play_pid" 2>/dev/null || fail "play ended early"
    sleep 0.1
  done
  fail "the window never showed $(basename "$picture") (last difference: $count pixels; see $work/shot.png)"
}

# The window pixel of a run's "tap: X Y -> WHAT" line (X and Y in points).
window_pixel() {
  awk -v scale="$pixels_per_point" '{ printf "%d %d\n", $2 * scale + 0.5, $3 * scale + 0.5 }' <<<"$1"
}

# The same moments, drawn by the renderer: presented and settled, then the first avatar's options fanned
# out and settled, then its first option (the phone) touched.
# (The layer the device maker also draws goes unused: run and play both take the build's.)
"$make_device" --layer "$work/layer" --sample "$work/root" || fail "cannot make the device root"
cat >"$work/scenario.txt" <<EOF
device $device
present
wait 2
snapshot presented.png
tap contact 0
wait 2
snapshot fanned.png
tap option 1
EOF
"$sim" run "$work/scenario.txt" --root "$work/root" --out "$work" >"$work/run.out" 2>"$work/run.err" ||
  fail "tapdeck-sim run failed: $(cat "$work/run.err")"
avatar_tap=$(grep -m1 -- '-> ContactButton tag 0$' "$work/run.out") || fail "the run did not touch the avatar"
option_tap=$(grep -m1 -- '-> UIButton' "$work/run.out") || fail "the run did not touch an option"
opened=$(grep -m1 '^open: ' "$work/run.out") || fail "the run opened no URL"
case "$opened" in
  "open: tel:"*) ;;
  *) fail "the first option opened $opened, not a phone number" ;;
esac
picture_size=$("$identify" -format '%wx%h' "$work/fanned.png")
pixels_per_point=$(( ${picture_size%x*} / device_points_wide ))
picture_height=${picture_size#*x}
above_toasts="[${picture_size%x*}x$(( picture_height - toast_points * pixels_per_point ))+0+0]"
# The label of the element under the pointer shows in a bar along the bottom, this many points high.
readonly label_bar_points=20
above_label_bar="[${picture_size%x*}x$(( picture_height - label_bar_points * pixels_per_point ))+0+0]"

# A screen large enough for the window to show the picture at its own size.
Xvfb -displayfd 3 -screen 0 1600x1600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
until [ -s "$work/display" ]; do
  out_of_time && fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# Under AddressSanitizer, no leak check for the window: the session bus library SDL loads leaks a few
# blocks, and its stacks (no frame pointers) cannot be told apart from others to suppress them. The play
# session's own memory is checked without a window by tests_sim.
# Snapshots and recordings go to the current folder.
cd "$work"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$sim" play --root "$work/root" --device "$device" >"$work/play.out" 2>"$work/play.err" &
play_pid=$!
window=$(timeout $(( budget > SECONDS ? budget - SECONDS : 1 )) xdotool search --sync --onlyvisible --name "$title") ||
  fail "no window titled $title"
window=${window%%$'\n'*}
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
[ "$geometry" = "$picture_size" ] || fail "the window is $geometry, the renderer's picture $picture_size"

# Play opens with the switcher presented. The startup's log line is still shown as a toast then, so
# this first match leaves out the bottom of the picture.
wait_for_frame "$work/presented.png" "$above_toasts"

read -r x y < <(window_pixel "$avatar_tap")
xdotool mousemove --window "$window" "$x" "$y" click 1
# All but the label bar this time (the pointer rests on the avatar): the polling goes on until the
# startup toast has faded (a toast that stayed, drawn above the bar, would fail the match).
wait_for_frame "$work/fanned.png" "$above_label_bar"

# The pointer rests on the window, which therefore has the keyboard: a snapshot of the settled fan-out
# is the run's picture exactly (the window's toasts are not in it), and a recording starts.
wait_for_line() {
  until grep -qE -- "$1" "$work/play.out"; do
    out_of_time && fail "play did not print a line like '$1'"
    kill -0 "$play_pid" 2>/dev/null || fail "play ended early"
    sleep 0.05
  done
}
xdotool key s
wait_for_line '^snapshot: .*/tapdeck-001\.png$'
[ "$(differing_pixels "$work/tapdeck-001.png" "$work/fanned.png")" = 0 ] ||
  fail "the snapshot is not the run's picture of the fan-out"
xdotool key v
wait_for_line '^recording: started'

read -r x y < <(window_pixel "$option_tap")
xdotool mousemove --window "$window" "$x" "$y" click 1
until grep -qxF -- "$opened" "$work/play.out"; do
  out_of_time && fail "play did not print '$opened'"
  kill -0 "$play_pid" 2>/dev/null || fail "play ended early"
  sleep 0.05
done

xdotool key v
wait_for_line '^recording: .*/tapdeck-001\.webp \([0-9]+ frames, [0-9.]+ s\)$'
"$identify" "$work/tapdeck-001.webp" >/dev/null 2>&1 || fail "the recording is no picture ImageMagick reads"

xdotool key q
while kill -0 "$play_pid" 2>/dev/null; do
  out_of_time && fail "play did not quit on q"
  sleep 0.05
done
status=0
wait "$play_pid" || status=$?
play_pid=
[ "$status" = 0 ] || fail "play exited with status $status"

passed=1
echo "passed in ${SECONDS}s"
