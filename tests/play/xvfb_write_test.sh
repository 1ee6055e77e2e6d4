#!/usr/bin/env bash
# `tapdeck-sim play --write` on a virtual X server, driven like a user would: an app card dragged up with
# `e` pressed while it is held, an avatar clicked, its phone option clicked, a rotation, `t` and `e`, then
# q. The written file must hold those lines, the drag's before the check taken during it; `tapdeck-sim
# run` must play it with every check passing, open the URLs the window opened, and draw, where `e` was
# pressed, the very picture the window wrote as its reference. Writing to the same file again, or to an
# empty file name, is refused.
#   xvfb_write_test.sh TAPDECK_SIM TAPDECK_MAKE_DEVICE
# Exits 77 when Xvfb, xdotool or ImageMagick is missing, never for a failing tapdeck-sim: CTest reports
# that as skipped, except in the test command's build (TAPDECK_REQUIRE_ALL), where it is a failure.
# On failure the outputs are kept and their folder named.
set -euo pipefail

sim=$(realpath "$1")
make_device=$(realpath "$2")

readonly skipped=77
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
if ! help=$("$sim" play --help 2>&1); then
  echo "FAIL: tapdeck-sim play --help failed:"
  echo "$help"
  exit 1
fi

# Everything below must finish within this many seconds (a sanitizer build on a busy machine is slow).
readonly budget=120
readonly device=iphone5
readonly title="^Tapdeck - $device\$"

work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-write-xvfb.XXXXXX")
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

scenario=$work/written/flow.scenario

fail() {
  echo "FAIL: $*"
  for file in play.out play.err run.out run.err replay.out replay.err "written/flow.scenario"; do
    if [ -s "$work/$file" ]; then
      echo "--- $file"
      cat "$work/$file"
    fi
  done
  exit 1
}

out_of_time() { [ "$SECONDS" -ge "$budget" ]; }

# Waits until a line of FILE matches the extended regular expression.
wait_for_line() {
  local pattern=$1 file=$2
  until [ -f "$file" ] && grep -qE -- "$pattern" "$file"; do
    out_of_time && fail "no line like '$pattern' in $(basename "$file")"
    kill -0 "$play_pid" 2>/dev/null || fail "play ended early"
    sleep 0.05
  done
}

# Screenshots the window until it shows the picture above the bottom 100 points (where the messages and
# the label bar show): the screen has settled there.
wait_for_frame() {
  local picture=$1
  local size count=none
  size=$("$identify" -format '%wx%h' "$picture")
  local region="[${size%x*}x$(( ${size#*x} - 200 ))+0+0]"
  while ! out_of_time; do
    if "$import" -window "$window" "$work/shot.png" 2>/dev/null; then
      count=$("$compare" -metric AE "$work/shot.png$region" "$picture$region" null: 2>&1) || true
      # As in xvfb_play_test.sh, the window shows the picture exactly.
      [ "$count" = 0 ] && return 0
    fi
    kill -0 "$play_pid" 2>/dev/null || fail "play ended early"
    sleep 0.1
  done
  fail "the window never showed $(basename "$picture") (last difference: $count pixels; see $work/shot.png)"
}

# The window pixel of a point (X Y, in points) on the device's screen.
window_pixel() {
  awk -v scale="$pixels_per_point" '{ printf "%d %d\n", $1 * scale + 0.5, $2 * scale + 0.5 }' <<<"$1"
}

# Where things are, from `run`: the avatar of contact 0 (and its label), its first option (the phone),
# the URL that one opens, and a point near the left edge of the first app card (the home card is the
# tree's first card).
"$make_device" --layer "$work/layer" --sample "$work/root" || fail "cannot make the device root"
cat >"$work/where.scenario" <<EOF
device $device
present
wait 2
snapshot presented.png
tree
tap contact 0
wait 2
snapshot fanned.png
tap option 1
orientation 3
wait idle
tree turned.txt
EOF
"$sim" run "$work/where.scenario" --root "$work/root" --out "$work" >"$work/run.out" 2>"$work/run.err" ||
  fail "tapdeck-sim run failed: $(cat "$work/run.err")"
avatar_tap=$(grep -m1 -- '-> ContactButton tag 0$' "$work/run.out" | awk '{ print $2, $3 }') ||
  fail "the run did not touch the avatar"
option_tap=$(grep -m1 -- '-> UIButton' "$work/run.out" | awk '{ print $2, $3 }') || fail "the run did not touch an option"
opened=$(grep -m1 '^open: ' "$work/run.out") || fail "the run opened no URL"
avatar_label=$(grep -m1 -E '^tree: *ContactButton tag 0 .* label "' "$work/run.out" | sed -E 's/.* label "([^"]*)".*/\1/') ||
  fail "the tree has no labelled avatar of tag 0"
card=$(grep -E '^tree: *SBAppSliderItemScrollView ' "$work/run.out" | sed -n 2p |
  awk '{ for (i = 1; i < NF; ++i) if ($i == "frame") { printf "%d %d\n", $(i + 1) + 20, $(i + 2) + $(i + 4) / 2; exit } }')
[ -n "$card" ] || fail "the tree has no second app card"
read -r card_x card_y <<<"$card"
[ "$card_x" -lt 300 ] || fail "the first app card starts off the screen ($card)"
# Turned to landscape, the contact row keeps its portrait width: the avatars past its edge are cut off.
# A click between the first two app cards at the avatars' height, where one would be, reaches the card
# row's background, not an avatar: it is written by its point (a whole pixel of the window).
beyond=$(grep -E '^ *(SBAppSliderItemScrollView tag [01]|ContactButton tag 0) ' "$work/turned.txt" |
  awk '{ for (i = 1; i < NF; ++i) if ($i == "frame") { ++n; x[n] = $(i + 1); w[n] = $(i + 3); y[n] = $(i + 2) + $(i + 4) / 2 } }
       END { if (n == 3) printf "%g %g\n", int(x[1] + w[1] + x[2] + 0.5) / 2, int(y[3] * 2 + 0.5) / 2 }')
[ -n "$beyond" ] || fail "the landscape tree has no two app cards and avatar: $(cat "$work/turned.txt")"
pixels_per_point=2

Xvfb -displayfd 3 -screen 0 1600x1600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
until [ -s "$work/display" ]; do
  out_of_time && fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# As in xvfb_play_test.sh: no leak check for the window under AddressSanitizer.
mkdir "$work/written"
cd "$work"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$sim" play --root "$work/root" --device "$device" --write "$scenario" >"$work/play.out" 2>"$work/play.err" &
play_pid=$!
window=$(timeout $(( budget > SECONDS ? budget - SECONDS : 1 )) xdotool search --sync --onlyvisible --name "$title") ||
  fail "no window titled $title"
window=${window%%$'\n'*}
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
[ "$geometry" = "640x1136" ] || fail "the window is $geometry, not the device's 640x1136 pixels"
wait_for_line '^present$' "$scenario"
# The row has slid in (the virtual clock follows real time, but a busy machine draws few frames).
wait_for_frame "$work/presented.png"

# The first app card dragged up, e pressed while it is held (the drag so far must come before that
# check), dragged on and let go.
read -r x y < <(window_pixel "$card_x $card_y")
xdotool mousemove --window "$window" "$x" "$y" mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$window" "$x" $(( y - step * 20 ))
  sleep 0.05
done
xdotool key e
wait_for_line '^expect snapshot flow-1\.png$' "$scenario"
for step in 5 6 7; do
  xdotool mousemove --window "$window" "$x" $(( y - step * 20 ))
  sleep 0.05
done
xdotool mouseup 1
wait_for_line '^drag-card 0$' "$scenario"

read -r x y < <(window_pixel "$avatar_tap")
xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for_line '^tap "' "$scenario"
wait_for_frame "$work/fanned.png"
read -r x y < <(window_pixel "$option_tap")
xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for_line '^expect open ' "$scenario"

xdotool key r
wait_for_line '^orientation 3$' "$scenario"
sleep 1
taps=$(grep -c '^tap ' "$scenario")
read -r x y < <(window_pixel "$beyond")
xdotool mousemove --window "$window" "$x" "$y" click 1
until [ "$(grep -c '^tap ' "$scenario")" -gt "$taps" ]; do
  out_of_time && fail "no tap line for the click past the row's edge"
  sleep 0.05
done
xdotool key t
wait_for_line '^expect visible "' "$scenario"
xdotool key e
wait_for_line '^expect snapshot flow-2\.png$' "$scenario"
xdotool key q
while kill -0 "$play_pid" 2>/dev/null; do
  out_of_time && fail "play did not quit on q"
  sleep 0.05
done
status=0
wait "$play_pid" || status=$?
play_pid=
[ "$status" = 0 ] || fail "play exited with status $status"

# The lines: the set-up, then each action as it was done, with waits to the millisecond.
[ "$(sed -n 2,3p "$scenario")" = "device $device"$'\n'"present" ] || fail "the file does not start with the device and present"
grep -qE '^drag-card [0-9.]+$' "$scenario" || fail "no drag-card line for the card drag"
before_check=$(grep -vE '^wait ' "$scenario" | grep -B1 -xF 'expect snapshot flow-1.png' | head -n1)
[[ "$before_check" =~ ^drag-card\ [1-9][0-9.]*$ ]] ||
  fail "the card held during e is not written before its check (the line before it: $before_check)"
grep -qxF "tap \"$avatar_label\"" "$scenario" || fail "the avatar was not tapped by its label \"$avatar_label\""
turned_tap=$(sed -n '/^orientation 3$/,$p' "$scenario" | grep -m1 '^tap ')
[ "$turned_tap" = "tap $beyond" ] || fail "the click past the row's edge is written as $turned_tap, not tap $beyond"
grep -qxF "expect open ${opened#open: }" "$scenario" || fail "no expect open line for ${opened#open: }"
grep -qxF "expect visible \"$avatar_label\"" "$scenario" || fail "t wrote no expect visible line for the avatar"
[ -s "$work/written/flow-1.png" ] && [ -s "$work/written/flow-2.png" ] || fail "e wrote no reference beside the file"
unexpected=$(grep -vE '^(#.*|device [a-z0-9]+|present|dismiss|orientation [13]|wait [0-9]+(\.[0-9]{1,3})?|tap "[^"]*"|tap -?[0-9.]+ -?[0-9.]+|scroll -?[0-9.]+|drag-card -?[0-9.]+|expect open .+|expect visible "[^"]*"|expect snapshot flow-[12]\.png)$' "$scenario") || true
[ -z "$unexpected" ] || fail "lines of no action played: $unexpected"
play_opened=$(grep '^open: ' "$work/play.out") || fail "play printed no open: line"

# Played again: every check passes (the URL and the reference picture), the same URLs open.
"$sim" run "$scenario" --root "$work/root" --out "$work/replay" >"$work/replay.out" 2>"$work/replay.err" ||
  fail "tapdeck-sim run of the written file failed"
[ "$(grep '^open: ' "$work/replay.out")" = "$play_opened" ] || fail "run opened other URLs than play"

# And the run's own snapshot where e was pressed is the window's reference, pixel for pixel.
sed 's/^expect snapshot flow-2\.png$/&\nsnapshot final.png/' "$scenario" >"$work/written/with-snapshot.scenario"
"$sim" run "$work/written/with-snapshot.scenario" --root "$work/root" --out "$work/replay" >/dev/null 2>"$work/run.err" ||
  fail "tapdeck-sim run with the snapshot failed"
differing=$("$compare" -metric AE "$work/replay/final.png" "$work/written/flow-2.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "run's snapshot differs from the window's reference in $differing pixels"

# An empty file name is refused before any window opens (the display is there to open one).
status=0
timeout 30 "$sim" play --root "$work/root" --write '' >/dev/null 2>"$work/empty.err" || status=$?
[ "$status" = 2 ] || fail "play --write '' exited $status, not 2"
grep -qF -- "--write" "$work/empty.err" || fail "the refusal does not name --write: $(cat "$work/empty.err")"

# An existing file is never replaced.
cp "$scenario" "$work/kept.scenario"
status=0
"$sim" play --root "$work/root" --write "$scenario" >/dev/null 2>"$work/again.err" || status=$?
[ "$status" = 2 ] || fail "play over an existing file exited $status, not 2"
grep -qF "$scenario" "$work/again.err" || fail "the refusal does not name the file: $(cat "$work/again.err")"
cmp -s "$scenario" "$work/kept.scenario" || fail "the existing file was changed"

cat "$scenario"
passed=1
echo "passed in ${SECONDS}s"
