#!/usr/bin/env bash
# Installs the Debian packages that are missing from one of two sets:
#   install-deps.sh sim        what building and running tapdeck-sim needs (compiler, CMake, libraries, font)
#   install-deps.sh phone      what scripts/phone.sh needs to build the phone's library and package
#   install-deps.sh [all]      all of these and what the tests, benchmarks and fuzzing need
#   install-deps.sh --missing SET   only prints the packages of SET that are missing, on one line
set -euo pipefail

sim_packages=(
  build-essential cmake ninja-build pkg-config
  libplist-dev libsqlite3-dev
  libpng-dev zlib1g-dev libjpeg62-turbo-dev liburiparser-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-noto-color-emoji
  libcli11-dev nlohmann-json3-dev libssl-dev libglib2.0-dev libxml2-dev
  libsdl2-dev
  libwebp-dev libgif-dev libimagequant-dev libxxhash-dev
  libcivetweb-dev
)
# The phone's build: clang and ld64.lld (14) for arm64 Mach-O, llvm's otool and nm, dpkg-deb; a C++
# compiler for this machine and OpenSSL's libcrypto for the code signer.
phone_packages=(
  clang lld llvm dpkg dpkg-dev
  g++ libssl-dev
)
# GoogleTest and Google Benchmark; the sqlite3 shell and Python that tests write fixtures with; a virtual
# X server, xdotool, ImageMagick and Chromium for the window and report tests; Node and npm for the studio's
# browser test (playwright-core, from the npm registry); clang for the fuzz targets;
# file, with which CPack finds the binaries of the package of the tools (scripts/package.sh); GCC's
# Objective-C runtime and the blocks runtime, over which the tests run the phone's toolkit.
test_packages=(
  git file
  libgtest-dev libgmock-dev libbenchmark-dev
  sqlite3 python3
  xvfb xdotool imagemagick chromium nodejs
  clang libclang-rt-14-dev
  libobjc-12-dev libblocksruntime-dev
)

# Debian's npm, unless an npm came with a Node installed from elsewhere (NodeSource's nodejs holds its own,
# which Debian's would conflict with).
if ! command -v npm >/dev/null; then test_packages+=(npm); fi

only_list=false
if [ "${1:-}" = "--missing" ]; then
  only_list=true
  shift
fi
case "${1:-all}" in
  sim) packages=("${sim_packages[@]}") ;;
  phone) packages=("${phone_packages[@]}") ;;
  all) packages=("${sim_packages[@]}" "${test_packages[@]}" "${phone_packages[@]}") ;;
  *) echo "usage: $0 [--missing] [sim|phone|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if $only_list; then
  echo "${missing[*]}"
  exit 0
fi
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
