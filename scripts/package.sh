#!/usr/bin/env bash
# Builds the Debian package of the tools, build/package/tapdeck-sim_VERSION_ARCH.deb: tapdeck-sim,
# tapdeck-make-device, the platform library, the extension with its images and the sample device, under
# /usr, depending on the Debian packages of the libraries they link (see packaging/CMakeLists.txt).
#   package.sh             a release build of the tools alone, in build/package/build
#   package.sh --from DIR  the build tree DIR as it is built (the test command packages its release
#                          preset's build so, and --fast its debug build); a tree built with sanitizers is
#                          refused, as its binaries need the sanitizers' runtime and settings
# Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/package
mkdir -p "$out"

if [ "${1:-}" = "--from" ]; then
  tree=${2:?usage: $0 [--from BUILD_DIR]}
  [ -f "$tree/CMakeCache.txt" ] || { echo "package.sh: $tree is not a configured build tree" >&2; exit 2; }
  if grep -q '^TAPDECK_SANITIZE:BOOL=ON' "$tree/CMakeCache.txt"; then
    echo "package.sh: $tree is built with sanitizers; package a release or debug build" >&2
    exit 2
  fi
else
  tree=$out/build
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPDECK_WERROR=ON \
    -DTAPDECK_TESTS=OFF -DTAPDECK_BENCH=OFF >"$out/configure.log"
fi
cmake --build "$tree" --target tapdeck-sim tapdeck-make-device -j"$(nproc)"
rm -f "$out"/tapdeck-sim_*.deb
cpack --config "$tree/CPackConfig.cmake" -B "$out" >"$out/cpack.log" || { cat "$out/cpack.log" >&2; exit 1; }
ls "$out"/tapdeck-sim_*.deb
