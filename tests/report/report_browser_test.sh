#!/usr/bin/env bash
# A `tapdeck-sim test` report of a failing and a passing scenario, opened in headless Chromium as a user
# would open it from the file system: the DOM the browser builds must hold the scenario lines, the
# failure message and the URLs opened (and show that the page's script ran), screenshots of the index
# and of a scenario's page must not be blank, and no page may load anything from outside its folder.
# Then a `run` report of a scenario longer than a page: both pages, their links to each other, the
# visible elements each page lists, and the whole state the script rebuilds from a page's changes.
#   report_browser_test.sh TAPDECK_SIM SCENARIOS_FOLDER
# Exits 77 only when Chromium is not installed (scripts/install-deps.sh installs it): CTest reports that as
# skipped, except in the test command's build (TAPDECK_REQUIRE_ALL), where it is a failure. A report that
# fails always fails the test. On failure the report is kept and its folder named.
set -euo pipefail

sim=$1
scenarios=$2

readonly skipped=77
if ! command -v chromium >/dev/null; then
  echo "missing: chromium is not installed (scripts/install-deps.sh installs it)"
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
check_links() {
  local page folder link
  for page in "$@"; do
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
}
pages=$(find "$report" -name '*.html' | sort)
[ "$(wc -l <<<"$pages")" = 3 ] || fail "expected the index and two scenario pages, found: $pages"
# shellcheck disable=SC2086
check_links $pages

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

# The index says what ran, and its filter, a script of the page, keeps the rows a status and a text
# typed letter by letter pick, as the browser runs it from the file.
for text in "What ran" "<dt>Command line</dt><dd>tapdeck-sim test $scenarios --seed 1 -j 2 --report $report" \
  "<dt>Seed</dt><dd>1</dd>" "<dt>Matrix</dt><dd>none</dd>" "<dt>Shard</dt><dd>none: the whole suite</dd>" \
  "<dt>Paths</dt><dd>$scenarios</dd>" '<form class="filter" role="search">'; do
  expect_text "$work/index.dom" "$text"
done
filter_probe="$report/.filter-probe.html"
python3 - "$index" "$filter_probe" <<'PYTHON'
import sys
script = """<script>
const shown = () => [...document.querySelectorAll("tbody tr")].filter(row => !row.hidden)
  .map(row => row.querySelector("th").textContent).join(",") + " / " + document.getElementById("shown-count").textContent;
const text = document.getElementById("text-filter");
const status = document.getElementById("status-filter");
const type = letters => { text.value = ""; for (const letter of letters) { text.value += letter; text.dispatchEvent(new Event("input")); } };
const steps = [];
steps.push("none: " + shown());
type("FAI"); steps.push("FAI: " + shown());
type("sms://(555)"); steps.push("sms: " + shown());
type("nothing like it"); steps.push("nothing: " + shown());
type(""); text.dispatchEvent(new Event("input")); status.value = "passed"; status.dispatchEvent(new Event("change"));
steps.push("passed: " + shown());
type("fails"); steps.push("passed and fails: " + shown());
const list = document.createElement("pre");
list.id = "filter-probe";
list.textContent = steps.join("\\n");
document.body.appendChild(list);
</script>"""
page = open(sys.argv[1]).read()
open(sys.argv[2], "w").write(page.replace("</body>", script + "</body>"))
PYTHON
chromium_run --dump-dom "file://$filter_probe" >"$work/filter.dom" || fail "chromium could not open $filter_probe"
rm "$filter_probe"
python3 - "$work/filter.dom" <<'PYTHON' || fail "the index's filter does not keep the rows it should"
import html, re, sys
found = re.search(r'<pre id="filter-probe">(.*?)</pre>', open(sys.argv[1]).read(), re.S)
if not found:
    sys.exit("the filter was never tried: its script did not run")
expected = ["none: fails,passes / 2 of 2 shown", "FAI: fails / 1 of 2 shown", "sms: fails / 1 of 2 shown",
            "nothing:  / 0 of 2 shown", "passed: passes / 1 of 2 shown", "passed and fails:  / 0 of 2 shown"]
steps = html.unescape(found.group(1)).split("\n")
if steps != expected:
    sys.exit("the filter kept " + repr(steps) + ", not " + repr(expected))
PYTHON

dom "$report/$failing" "$work/fails.dom"
for text in 'tap contact "Marcus"' "tap option message" "expect open sms://5551234567" \
  "expected open sms://5551234567, got open sms://(555)1234567" "sms://(555)1234567" "State after line 7" "not played" \
  "<dt>Orientation</dt><dd>portrait (1)</dd>" \
  '<img src="recording.webp"' 'class="scripted"' '<span class="kind">shown</span>' \
  '<span class="element">Mail Marcus Webb <small>button</small></span>'; do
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

# Every picture a page shows decodes and is drawn: the page, with a script added that makes each picture
# load at once (lazy ones too), lists each src as drawn (decoded, wider than nothing) or broken once the
# page has loaded. The viewer's empty picture (no src until a picture is opened) is left out. A page with
# no picture at all fails, as does a picture the browser cannot read.
pictures_drawn() {
  local page=$1
  local probe
  probe="$(dirname "$page")/.pictures-$(basename "$page")"
  python3 - "$page" "$probe" <<'PYTHON'
import sys
script = """<script>
for (const img of document.images) img.loading = "eager";
window.addEventListener("load", () => {
  const list = document.createElement("pre");
  list.id = "pictures-drawn";
  list.textContent = [...document.images].filter(img => img.hasAttribute("src")).map(img =>
    (img.complete && img.naturalWidth > 0 ? "drawn " : "broken ") + img.getAttribute("src")).join("\\n");
  document.body.appendChild(list);
});
</script>"""
page = open(sys.argv[1]).read()
open(sys.argv[2], "w").write(page.replace("</body>", script + "</body>"))
PYTHON
  chromium_run --dump-dom --virtual-time-budget=10000 "file://$probe" >"$work/pictures.dom" ||
    fail "chromium could not open $probe"
  rm "$probe"
  python3 - "$work/pictures.dom" "$page" <<'PYTHON' || fail "not every picture of $page is drawn"
import html, re, sys
dom, page = open(sys.argv[1]).read(), sys.argv[2]
found = re.search(r'<pre id="pictures-drawn">(.*?)</pre>', dom, re.S)
if not found:
    sys.exit(f"{page}: the pictures were never listed")
lines = html.unescape(found.group(1)).split("\n")
if lines == [""]:
    sys.exit(f"{page} shows no picture")
broken = [line for line in lines if not line.startswith("drawn ")]
if broken:
    sys.exit(f"{page}: " + "; ".join(broken))
print(f"{page}: {len(lines)} pictures drawn")
PYTHON
}
pictures_drawn "$report/$failing"
pictures_drawn "$report/$passing"

# A scenario longer than a page: its lines go on over a second page, each page linking to the other,
# and a page's script rebuilds the whole state after a line from the page's first state and the
# changes after it: the same state as the scenario's own `state` lines wrote.
paged="$work/paged"
mkdir -p "$paged"
{
  printf 'present\nwait idle\ntap contact "Marcus"\nwait 0.2\nstate at-tap.json\nwait idle\n'
  for _ in $(seq 1000); do echo 'wait 0.01'; done
  printf 'tap contact "Marcus"\nwait 0.2\nstate at-fold.json\nwait idle\n'
} >"$paged/long.scenario"
"$sim" run "$paged/long.scenario" --seed 1 --report "$paged/report" --out "$paged" >"$work/paged.out" 2>&1 ||
  fail "tapdeck-sim run of a long scenario failed: $(tail -n 5 "$work/paged.out")"
[ "$(cd "$paged/report" && ls ./*.html | tr '\n' ' ')" = "./index.html ./page-0002.html " ] ||
  fail "expected two pages: $(ls "$paged/report")"
check_links "$paged/report/index.html" "$paged/report/page-0002.html"
dom "$paged/report/index.html" "$work/paged-1.dom"
for text in "Page 1 of 2: lines 1–1000" 'href="page-0002.html" rel="next" data-line="line-1001"' "State after line 1000"; do
  expect_text "$work/paged-1.dom" "$text"
done
dom "$paged/report/page-0002.html" "$work/paged-2.dom"
for text in "Page 2 of 2: lines 1001–1010" 'href="index.html" rel="prev" data-line="line-1000"' "The summary" \
  'tap contact "Marcus"' "State after line 1009" 'class="scripted"' \
  '<span class="element">Marcus Webb <small>button</small></span>'; do
  expect_text "$work/paged-2.dom" "$text"
done
# The visible elements are listed on each page's first line, and after that only where they change:
# the thousand still waits list none.
[ "$(grep -c '<p class="elements">' "$paged/report/index.html")" -le 6 ] ||
  fail "the first page lists the visible elements at lines where they did not change"
shoot "$paged/report/page-0002.html" "$work/paged-2.png"

# The page as a user leaves it after opening a line's state; the whole state shown must be the file's.
whole_state_after() {
  local page=$1 line=$2 file=$3
  local opened="$paged/report/opened.html"
  sed "s#</body>#<script>document.querySelector('\#line-$line details').open = true;</script></body>#" \
    "$paged/report/$page" >"$opened"
  chromium_run --dump-dom --virtual-time-budget=5000 "file://$opened" >"$work/opened.dom" ||
    fail "chromium could not open $opened"
  rm "$opened"
  python3 - "$work/opened.dom" "$line" "$file" <<'PYTHON' || fail "the whole state after line $line is not that of $file"
import html, json, re, sys
dom, line, file = open(sys.argv[1]).read(), sys.argv[2], sys.argv[3]
item = dom[dom.index(f'id="line-{line}"'):]
item = item[:item.find('<li class="line', 1)]
shown = re.search(r'<pre class="state">(.*?)</pre>', item, re.S)
if not shown:
    sys.exit(f"no whole state after line {line}")
if json.loads(html.unescape(shown.group(1))) != json.load(open(file)):
    sys.exit(f"the state after line {line} differs from {file}")
PYTHON
}
whole_state_after index.html 5 "$paged/at-tap.json"
whole_state_after page-0002.html 1009 "$paged/at-fold.json"

passed=1
echo "passed in ${SECONDS}s"
