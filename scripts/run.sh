#!/usr/bin/env bash
# Sets up, builds (Release) and starts the configurator from its build folder, which is its
# program folder: MASTER, PROJECTS, LANGUAGE and Tessaly.xml live beside the executable.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_TYPE=Release scripts/build.sh -DSW58302_BUILD_TESTS=OFF
program="build/release/bin/sw58302-configurator"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the configurator on a virtual X display (Xvfb)."
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program"
fi
exec "$program"
