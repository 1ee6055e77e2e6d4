#!/usr/bin/env bash
# The studio's click-to-screen time and its idle cost in headless Chromium (bench/studio_speed.mjs), on a
# Release build: figures for docs/benchmarks.md. Needs playwright-core in tests/studio/node_modules
# (npm ci --prefix tests/studio).
#   bench/studio_speed.sh [BUILD_FOLDER] [CLICKS]     (default build/release, 25 clicks)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
clicks=${2:-25}
work=$(mktemp -d "${TMPDIR:-/tmp}/tapdeck-studio-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
node bench/studio_speed.mjs "$PWD/$build/tools/sim/tapdeck-sim" "$work" "$clicks"
