#!/usr/bin/env bash
# Configures and builds into build/<type> (Debug by default). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${BUILD_TYPE:-Debug}"
dir="build/${type,,}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir"
