#!/usr/bin/env bash
# The docs' example of a device root made by hand, followed as written: the page's Python block is saved
# as make_root.py and the commands shown under it are run in that folder (the tapdeck-sim under test in
# place of the build's path); together they must print what the page shows. Then the root's first
# avatar must show its person and open her number.
#   root_by_hand_test.sh PAGE TAPDECK_SIM
set -euo pipefail
page=$1
sim=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-docs-root.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The Python block, then the indented lines right after it: commands ("$ ...") and what they print.
awk -v python="$work/make_root.py" -v shown="$work/shown.txt" '
  /^```python$/ { state = "python"; next }
  state == "python" && /^```$/ { state = "after"; next }
  state == "python" { print > python; next }
  state == "after" && /^    / { state = "shown" }
  state == "shown" && /^    / { print substr($0, 5) > shown; next }
  state == "shown" { exit }
' "$page"
if [ ! -s "$work/make_root.py" ] || ! grep -q '^\$ ' "$work/shown.txt" 2>/dev/null; then
  echo "FAIL: no python block followed by commands in $page"
  exit 1
fi

: >"$work/expected.txt"
: >"$work/printed.txt"
ran_sim=false
while IFS= read -r line; do
  if [[ $line != '$ '* ]]; then
    printf '%s\n' "$line" >>"$work/expected.txt"
    continue
  fi
  command=${line#'$ '}
  program=${command%% *}
  if [[ $program == tapdeck-sim || $program == */tapdeck-sim ]]; then
    command="\"\$sim\"${command#"$program"}"
    ran_sim=true
  fi
  status=0
  (cd "$work" && eval "$command") </dev/null >>"$work/printed.txt" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$work/printed.txt"
    echo "FAIL: '${line#'$ '}' exited with status $status"
    exit 1
  fi
done <"$work/shown.txt"
if ! $ran_sim; then
  echo "FAIL: no tapdeck-sim command after the python block"
  exit 1
fi

# The page writes the folder it is run in as /home/me/tapdeck/.
printed=$(<"$work/printed.txt")
printf '%s\n' "${printed//"$work/"//home/me/tapdeck/}" >"$work/printed.txt"
if ! diff -u "$work/expected.txt" "$work/printed.txt"; then
  echo "FAIL: the commands print something else than the page shows (- page, + printed)"
  exit 1
fi

output=$(printf 'present\nwait 1\ntap contact 0\nwait 1\ntap option 1\nstate row.json\n' |
  "$sim" run --root "$work/myphone" --out "$work" -)
echo "$output"
grep -qx 'open: tel://+442079460000' <<<"$output"
grep -q '"text": *"Ada"' "$work/row.json"
grep -q '"title": *"AL"' "$work/row.json"
echo "ok"
