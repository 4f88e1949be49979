#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/<type>, type Debug unless BUILD_TYPE says
# otherwise). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${BUILD_TYPE:-Debug}"
dir="${BUILD_DIR:-build/${type,,}}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir"
