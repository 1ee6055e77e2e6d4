#!/usr/bin/env bash
# A `tapdeck-sim test` report of a failing and a passing scenario, opened in headless Chromium as a user
# would open it from the file system: the DOM the browser builds must hold the scenario lines, the
# failure message and the URLs opened (and show that the page's script ran), screenshots of the index
# and of a scenario's page must not be blank, and no page may load anything from outside its folder.
#   report_browser_test.sh TAPDECK_SIM SCENARIOS_FOLDER
# Exits 77 (skipped) only when Chromium is not installed (scripts/install-deps.sh installs it); a
# report that fails always fails the test. On failure the report is kept and its folder named.
set -euo pipefail

sim=$1
scenarios=$2

readonly skipped=77
if ! command -v chromium >/dev/null; then
  echo "skipped: chromium is not installed (scripts/install-deps.sh installs it)"
  exit $skipped
fi
# ImageMagick through its Debian path: another `identify` may come first in PATH.
readonly identify=/usr/bin/identify
# A screenshot with fewer colours than this is taken for blank (a page of text alone has hundreds).
readonly fewest_colours=16

work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-report-browser.XXXXXX")
passed=0
cleanup() {
  if [ "$passed" = 1 ]; then
    rm -rf "$work"
  else
    echo "kept for a look: $work"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Chromium keeps its profile, and anything it writes in a home folder, inside the work folder. Running
# as root needs --no-sandbox; the other switches keep it from reaching the network on its own.
export HOME="$work/home"
mkdir -p "$HOME"
chromium_run() {
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  timeout 90 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" "$@" \
    2>>"$work/chromium.err"
}

report="$work/report"
status=0
"$sim" test "$scenarios" --seed 1 -j 2 --report "$report" --record-dir "$work/recordings" --out "$work/out" \
  >"$work/test.out" 2>"$work/test.err" || status=$?
[ "$status" = 1 ] || fail "tapdeck-sim test exited $status, not 1 (one scenario fails): $(cat "$work/test.out" "$work/test.err")"
grep -qxF "report: $report/index.html" "$work/test.out" || fail "no report line: $(cat "$work/test.out")"

# Nothing from outside the folder: every src and href is a relative path to a file of the report (or an
# anchor of the page), and no page names a web or file address or loads a style from elsewhere.
pages=$(find "$report" -name '*.html' | sort)
[ "$(wc -l <<<"$pages")" = 3 ] || fail "expected the index and two scenario pages, found: $pages"
for page in $pages; do
  folder=$(dirname "$page")
  while read -r link; do
    [ -n "$link" ] || continue
    case "$link" in
      '#'*) continue ;;
      /* | *:*) fail "$page links outside its folder: $link" ;;
    esac
    [ -f "$folder/${link%%#*}" ] || fail "$page links to a file that does not exist: $link"
  done < <(grep -oE '(src|href)="[^"]*"' "$page" | sed -E 's/^(src|href)="(.*)"$/\2/')
  if grep -nEi 'https?://|file://|url\(|@import' "$page"; then
    fail "$page names an address outside its folder"
  fi
done

index="$report/index.html"
failing=$(grep -oE 'scenarios/[0-9]+-fails/index\.html' "$index" | head -n1) || fail "the index has no link to fails"
passing=$(grep -oE 'scenarios/[0-9]+-passes/index\.html' "$index" | head -n1) || fail "the index has no link to passes"

# The DOM as the browser builds it from each page.
dom() { chromium_run --dump-dom "file://$1" >"$2" || fail "chromium could not open $1: $(tail -n 5 "$work/chromium.err")"; }
expect_text() {
  local file=$1 text=$2
  grep -qF -- "$text" "$file" || fail "$(basename "$file") does not show: $text"
}
dom "$index" "$work/index.dom"
expect_text "$work/index.dom" "1 passed, 1 failed"
# Failures first.
[ "$(grep -n -- "-fails/index.html" "$work/index.dom" | head -n1 | cut -d: -f1)" -le \
  "$(grep -n -- "-passes/index.html" "$work/index.dom" | head -n1 | cut -d: -f1)" ] || fail "the failed scenario is not listed first"

dom "$report/$failing" "$work/fails.dom"
for text in 'tap contact "Marcus"' "tap option message" "expect open sms://5551234567" \
  "expected open sms://5551234567, got open sms://(555)1234567" "sms://(555)1234567" "State after line 7" "not played" \
  '<img src="recording.webp"' 'class="scripted"'; do
  expect_text "$work/fails.dom" "$text"
done
dom "$report/$passing" "$work/passes.dom"
for text in "tap option call" "expect open facetime-audio://(555)1234567" "facetime-audio://(555)1234567" \
  "Passed"; do
  expect_text "$work/passes.dom" "$text"
done

# Screenshots that show something: the pictures of the screen, the text and the colours of the results.
shoot() {
  local page=$1 shot=$2
  chromium_run --screenshot="$shot" --window-size=1100,1400 "file://$page" >/dev/null ||
    fail "chromium could not take a screenshot of $page: $(tail -n 5 "$work/chromium.err")"
  [ -s "$shot" ] || fail "no screenshot of $page"
  local colours
  colours=$("$identify" -format '%k' "$shot") || fail "$shot is no picture"
  [ "$colours" -ge "$fewest_colours" ] || fail "the screenshot of $page is blank ($colours colours; see $shot)"
}
shoot "$index" "$work/index.png"
shoot "$report/$failing" "$work/fails.png"

passed=1
echo "passed in ${SECONDS}s"
