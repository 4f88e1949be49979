#!/usr/bin/env bash
# Sets up, builds and runs every test on the offscreen platform: first the Debug build
# (warnings as errors), then the same suite built with the address and undefined-behaviour
# sanitizers (leak detection on). The exit status is non-zero when either suite fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# The layers first: a folder cycle or a core file that includes a window fails at once.
python3 scripts/check-layers.py

scripts/build.sh
ctest --test-dir build/debug --output-on-failure -j "$jobs"

BUILD_TYPE=Debug BUILD_DIR=build/sanitize scripts/build.sh -DSW58302_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
