#!/usr/bin/env bash
# Sets up, builds (Debug, warnings as errors) and runs every test on the offscreen platform.
# The exit status is CTest's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/debug --output-on-failure -j "$(nproc)"
