#!/usr/bin/env bash
# The package of scripts/package.sh, installed into a scratch root (dpkg -x) that is then moved, plays the
# tour and a scenario from a folder of its own, with none of the build's or the source's paths: what it
# needs it finds from its own place. Its listed dependencies must be the packages of the libraries its
# binaries link. Exits 77 (skipped) when no package has been built.
# Usage: package_install_test.sh PACKAGE_FOLDER SCENARIO_FOLDER
set -euo pipefail
export LC_ALL=C
scenarios=$2
deb=
if [ -d "$1" ]; then
  deb=$(find "$1" -maxdepth 1 -name 'tapdeck-sim_*.deb' | sort | tail -n 1)
fi
if [ -z "$deb" ]; then
  echo "no package in $1: bash scripts/package.sh builds it"
  exit 77
fi
deb=$(realpath "$deb")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/unpacked"
mv "$scratch/unpacked" "$scratch/moved"
prefix=$(realpath "$scratch/moved/usr")
layer=$prefix/lib/tapdeck/device
for file in bin/tapdeck-sim bin/tapdeck-make-device lib/tapdeck/libtapdeck_platform.so \
    lib/tapdeck/tapdeck-sim-window.so \
    lib/tapdeck/device/Library/MobileSubstrate/DynamicLibraries/Tapdeck.dylib \
    "lib/tapdeck/device/Library/Application Support/Tapdeck/mask.png" \
    share/tapdeck/sample-device/User/Library/AddressBook/AddressBook.sqlitedb \
    share/tapdeck/sample-device/User/Library/Preferences/com.orlendt.tapdeck.plist; do
  [ -f "$prefix/$file" ] || fail "the package has no /usr/$file"
done

# The libraries of the package resolve to the package's own platform library.
for binary in "$prefix/bin/tapdeck-sim" "$prefix/bin/tapdeck-make-device" \
    "$layer/Library/MobileSubstrate/DynamicLibraries/Tapdeck.dylib"; do
  platform=$(ldd "$binary" | awk '$1 == "libtapdeck_platform.so" { print $3 }')
  [ -n "$platform" ] && [ "$(realpath "$platform")" = "$prefix/lib/tapdeck/libtapdeck_platform.so" ] ||
    fail "$binary loads the platform library from '$platform', not from the package"
done

work=$scratch/work
mkdir -p "$work"
cp "$scenarios/present-tap-call.scenario" "$work/"
cp -r "$scenarios/pictures" "$work/"
cd "$work"
sim() {
  env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 "$prefix/bin/tapdeck-sim" "$@"
}

version=$(dpkg-deb -f "$deb" Version)
sim --version >version.txt
grep -Eq "^tapdeck-sim $version \(commit [^)]+\)$" version.txt ||
  fail "--version printed '$(cat version.txt)', not 'tapdeck-sim $version (commit ...)'"

# The tour: the extension is loaded from the package's layer and draws the sample device's contacts.
sim run --out tour >tour.txt 2>&1 || fail "the tour failed: $(cat tour.txt)"
grep -q 'log: \[-\] Tapdeck : TapdeckView added.' tour.txt || fail "the tour showed no row: $(cat tour.txt)"
pictures=$(grep -c "^snapshot: $work/tour/.*\.png$" tour.txt || true)
[ "$pictures" -ge 4 ] || fail "the tour wrote $pictures pictures into $work/tour: $(cat tour.txt)"

# A scenario with its reference pictures: the extension's images, the fonts and the sample device.
sim test present-tap-call.scenario --seed 1 --out scenario-out >scenario.txt 2>&1 ||
  fail "the scenario failed: $(cat scenario.txt)"

# `play` loads the package's window library (SDL's dummy driver standing for a display) and opens its
# window; SIGTERM ends it with 143.
env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 SDL_VIDEODRIVER=dummy "$prefix/bin/tapdeck-sim" play \
  >play.txt 2>&1 &
pid=$!
for _ in $(seq 600); do
  grep -q '^play: ' play.txt && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
grep -q '^play: ' play.txt && [ "$status" = 143 ] || fail "play from the package ended with $status: $(cat play.txt)"

# Without the package's sample device or layer the same binary has nothing to fall back on.
mv "$prefix/share/tapdeck/sample-device" "$scratch/sample-device-aside"
if sim run --out gone >gone.txt 2>&1; then fail "the tour played without the package's sample device"; fi
grep -q "sample-device is not a folder" gone.txt || fail "without the sample device: $(cat gone.txt)"
mv "$scratch/sample-device-aside" "$prefix/share/tapdeck/sample-device"
mv "$layer" "$scratch/layer-aside"
sim run --out bare >bare.txt 2>&1 || true
if grep -q 'TapdeckView added' bare.txt; then fail "the extension was loaded without the package's layer"; fi
mv "$scratch/layer-aside" "$layer"

# The dependencies: the package of each library a binary links, besides the package's own, is listed, and
# nothing else is but the fonts the pictures are drawn with.
needed=$(find "$prefix" -type f \( -perm -u+x -o -name '*.so' -o -name '*.dylib' \) -exec sh -c \
    'objdump -p "$1" 2>/dev/null | awk "/^ *NEEDED/ { print \$2 }"' _ {} \; | sort -u | grep -v '^libtapdeck_platform.so$')
[ -n "$needed" ] || fail "no linked libraries found in the package"
owners=()
for soname in $needed; do
  path=$(ldconfig -p | awk -v so="$soname" '$1 == so && /x86-64/ && !found { print $NF; found = 1 }')
  [ -n "$path" ] || fail "$soname is not a library of this system"
  owner=""
  for candidate in "$path" "/usr$path" "${path#/usr}" "$(readlink -f "$path")"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') && [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || fail "no Debian package owns $path ($soname)"
  owners+=("$owner")
done
linked=$(printf '%s\n' "${owners[@]}" | sort -u)
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/:any//' -e 's/ //g' | grep -v '^$' | sort -u)
by_hand=$(printf '%s\n' fonts-dejavu-core fonts-noto-color-emoji)
missing=$(comm -23 <(echo "$linked") <(echo "$depends"))
extra=$(comm -13 <(echo "$linked") <(echo "$depends") | comm -23 - <(echo "$by_hand"))
[ -z "$missing" ] || fail "linked but not listed in Depends: $missing"
[ -z "$extra" ] || fail "listed in Depends but linked by nothing: $extra"
echo "installed package $(basename "$deb") works from $prefix; depends on $(echo "$depends" | wc -l) packages"
