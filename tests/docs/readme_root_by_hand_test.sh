#!/usr/bin/env bash
# The README's example of a device root made by hand: its Python block makes a root on which
# tapdeck-sim shows the person and opens her number.
#   readme_root_by_hand_test.sh README TAPDECK_SIM
set -euo pipefail
readme=$1
sim=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-readme-root.XXXXXX")
trap 'rm -rf "$work"' EXIT
sed -n '/^```python$/,/^```$/p' "$readme" | sed '1d;$d' > "$work/make_root.py"
if [ ! -s "$work/make_root.py" ]; then
  echo "FAIL: no python block in $readme"
  exit 1
fi
(cd "$work" && python3 make_root.py)
output=$(printf 'present\nwait 1\ntap contact 0\nwait 1\ntap option 1\nstate row.json\n' |
  "$sim" run --root "$work/myphone" --out "$work" -)
echo "$output"
grep -qx 'open: tel://+442079460000' <<<"$output"
grep -q '"text": *"Ada"' "$work/row.json"
grep -q '"title": *"AL"' "$work/row.json"
echo "ok"
