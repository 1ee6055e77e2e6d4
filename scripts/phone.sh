#!/usr/bin/env bash
# Builds the extension for the phone: compiles the shared code and toolkit/uikit/ with clang for
# arm64 iOS 7.0 (freestanding, against the project's own declarations), links Tapdeck.dylib with
# ld64.lld against the project's .tbd stubs, signs it ad hoc with the project's signer (tools/codesign/,
# built for this machine), and packs the .deb that a phone with the hooking platform installs.
#   bash scripts/phone.sh [OUT]        OUT defaults to build/phone
#   TAPDECK_PHONE_IMAGES=DIR           the mask and the four option images (default: those the debug
#                                      build draws, built when missing)
#   TAPDECK_PHONE_SDK=DIR              an iPhoneOS SDK: the same sources are built with its headers and
#                                      linked with its libraries, in place of the project's declarations
#                                      and stubs (the hooking library's stub stays: no SDK has it)
# Each step prints one line; its output goes to OUT/logs/STEP.log and is printed when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-build/phone}
mkdir -p "$out"
out=$(cd "$out" && pwd)
logs=$out/logs
mkdir -p "$logs"
started=$(date +%s)

install_name=/Library/MobileSubstrate/DynamicLibraries/Tapdeck.dylib
support_dir="/Library/Application Support/Tapdeck"
images=(mask.png faceTime_Tapdeck.png phone_Tapdeck.png message_Tapdeck.png email_Tapdeck.png)

source scripts/steps.sh

# The first of the names that is a command.
tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null; then
      command -v "$name"
      return
    fi
  done
  echo "phone.sh: none of $* is installed" >&2
  exit 1
}

missing=$(bash scripts/install-deps.sh --missing phone)
if [ -n "$missing" ]; then
  echo "installing: $missing"
  quietly install bash scripts/install-deps.sh phone
fi
clang=$(tool clang-14 clang)
ld64=$(tool ld64.lld-14 ld64.lld)
host_cxx=$(tool c++ g++ clang++-14 clang++)

# --- the images: drawn by tapdeck-make-device into a build's device layer ---
has_images() {
  local name
  for name in "${images[@]}"; do [ -f "$1/$name" ] || return 1; done
}
image_dir=${TAPDECK_PHONE_IMAGES:-$root/build/debug/device$support_dir}
if ! has_images "$image_dir"; then
  if [ -n "${TAPDECK_PHONE_IMAGES:-}" ]; then
    echo "phone.sh: $image_dir lacks one of ${images[*]}" >&2
    exit 1
  fi
  echo "drawing the images (the debug build's tapdeck-make-device)"
  quietly install-sim bash scripts/install-deps.sh sim
  quietly configure cmake --preset debug
  quietly images cmake --build --preset debug --target tapdeck_device_files -j"$(nproc)"
fi

# --- compiling ---
# The shared code (the folders extension/shared-folders.txt lists, which the tests' build of the phone's
# toolkit reads too, and what toolkit/*.cpp writes once for every toolkit) and the phone's toolkit;
# toolkit/standin/ is the simulator's and stays out.
mapfile -t shared_folders <extension/shared-folders.txt
mapfile -t sources < <(cd extension && {
  find "${shared_folders[@]}" -name '*.cpp'
  find toolkit -maxdepth 1 -name '*.cpp'
  find toolkit/uikit -name '*.mm'
} | sort)
sdk=${TAPDECK_PHONE_SDK:-}
common_flags=(-target arm64-apple-ios7.0 -std=c++20 -O2 -ffreestanding
  -fno-exceptions -fno-rtti -fvisibility=hidden -fvisibility-inlines-hidden
  -Wall -Wextra -Werror -I "$root/extension" -MMD)
if [ -n "$sdk" ]; then
  common_flags+=(-isysroot "$sdk" -DTAPDECK_WITH_SDK)
else
  # Only the compiler's own headers: no C or C++ library of the phone exists here.
  common_flags+=(-nostdlibinc)
fi
# Objective-C++ with ARC. Without -fno-objc-exceptions clang still adds unwinding cleanups (and the C++
# personality) around ARC's releases; nothing of the extension catches or throws.
objc_flags=(-x objective-c++ -fobjc-arc -fno-objc-exceptions)
if [ -n "$sdk" ]; then
  # The SDK's headers, ahead of each Objective-C++ file (as a prefix header would), stand in for the
  # project's declarations, which step aside when TAPDECK_WITH_SDK is defined.
  for header in objc/runtime.h objc/message.h UIKit/UIKit.h QuartzCore/QuartzCore.h AddressBook/AddressBook.h; do
    objc_flags+=(-include "$header")
  done
fi

objects_dir=$out/obj
# Objects of other flags (an SDK given or taken away) are all made again.
flags_record=$out/compile-flags.txt
if ! printf '%s\n' "${common_flags[@]}" "${objc_flags[@]}" | cmp -s - "$flags_record"; then
  rm -rf "$objects_dir"
  printf '%s\n' "${common_flags[@]}" "${objc_flags[@]}" >"$flags_record"
fi
mkdir -p "$objects_dir"
# Whether the object is older than its source, this script (its flags) or any header it read (from the
# compiler's .d file).
stale() {
  local object=$1 source=$2 dependency
  [ -f "$object" ] && [ -f "${object%.o}.d" ] || return 0
  [ "$source" -nt "$object" ] || [ scripts/phone.sh -nt "$object" ] && return 0
  while read -r dependency; do
    [ -n "$dependency" ] && [ "$dependency" -nt "$object" ] && return 0
  done < <(sed -e 's/^[^:]*://' -e 's/\\$//' "${object%.o}.d" | tr ' ' '\n')
  return 1
}
commands=$out/compile-jobs.txt
: >"$commands"
objects=()
for source in "${sources[@]}"; do
  object=$objects_dir/${source%.*}.o
  objects+=("$object")
  stale "$object" "extension/$source" || continue
  mkdir -p "$(dirname "$object")"
  flags=("${common_flags[@]}")
  [[ $source == *.mm ]] && flags+=("${objc_flags[@]}")
  printf '%q ' "$clang" "${flags[@]}" -c "$root/extension/$source" -o "$object" >>"$commands"
  echo >>"$commands"
done
count=$(wc -l <"$commands")
echo "compiling $count of ${#sources[@]} sources for arm64-apple-ios7.0"
quietly compile xargs -P "$(nproc)" -I{} -d '\n' bash -c {} <"$commands"

# --- the signer: lld signs with SHA-256 only, which iOS 7 refuses; tools/codesign/ adds SHA-1 ---
signer=$out/host/tapdeck-codesign
if [ ! -x "$signer" ] || [ scripts/phone.sh -nt "$signer" ] || [ -n "$(find tools/codesign -newer "$signer")" ]; then
  echo "building the signer for this machine"
  mkdir -p "$out/host"
  quietly signer "$host_cxx" -std=c++20 -O2 -Wall -Wextra -Werror -I "$root" tools/codesign/*.cpp -lcrypto -o "$signer"
fi

# --- linking ---
echo "linking Tapdeck.dylib"
stub_dir=$root/extension/toolkit/uikit/stubs
if [ -n "$sdk" ]; then
  libraries=(-syslibroot "$sdk" -lobjc -lSystem -lc++abi -framework Foundation -framework CoreFoundation
    -framework UIKit -framework QuartzCore -framework AddressBook "$stub_dir/CydiaSubstrate.tbd")
else
  mapfile -t libraries < <(find "$stub_dir" -name '*.tbd' | sort)
fi
quietly link "$ld64" -arch arm64 -dylib -platform_version ios 7.0 7.0 -install_name "$install_name" \
  -dead_strip -dead_strip_dylibs -adhoc_codesign -o "$out/Tapdeck.dylib" "${objects[@]}" "${libraries[@]}"
# lld's signature reserves the load command and the place at the end of __LINKEDIT; the signer replaces it.
echo "signing Tapdeck.dylib ad hoc (SHA-1, and SHA-256 as the alternate)"
quietly sign "$signer" --identifier com.orlendt.tapdeck "$out/Tapdeck.dylib"

# --- packaging ---
version=$(sed -n 's/^Version: //p' extension/package/control)
deb=$out/com.orlendt.tapdeck_${version}_iphoneos-arm.deb
echo "packing $(basename "$deb")"
stage=$out/package
rm -rf "$stage"
mkdir -p "$stage/DEBIAN" "$stage$(dirname "$install_name")" "$stage$support_dir"
install -m 0755 "$out/Tapdeck.dylib" "$stage$install_name"
install -m 0644 extension/package/Tapdeck.plist "$stage$(dirname "$install_name")/Tapdeck.plist"
for name in "${images[@]}"; do install -m 0644 "$image_dir/$name" "$stage$support_dir/$name"; done
installed_kb=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
{
  cat extension/package/control
  echo "Installed-Size: $installed_kb"
} >"$stage/DEBIAN/control"
chmod 0644 "$stage/DEBIAN/control"
rm -f "$out"/com.orlendt.tapdeck_*_iphoneos-arm.deb
# gzip members: the dpkg of an iOS 7 phone reads neither xz nor zstd.
quietly package dpkg-deb -Zgzip --root-owner-group --build "$stage" "$deb"

echo "built $out/Tapdeck.dylib and $deb in $(($(date +%s) - started)) s"
