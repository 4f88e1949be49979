#!/usr/bin/env bash
# Builds the Windows installer and zip (scripts/build-windows.sh) and runs the Windows test
# programs under wine on the offscreen platform: the core and GUI tests, the tool's tests and the
# Windows-only tests; then installs the installer into the wine prefix, uses the installed tool,
# upgrades and uninstalls it (tests/windows/installer-test.sh). The wine prefix lives in the build
# folder and is set up once. Extra arguments go to ctest (e.g. -R test_report to run some of the
# programs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

out="${WINDOWS_BUILD_DIR:-build/windows}"
scripts/build-windows.sh
out="$(cd "$out" && pwd)"

export WINEPREFIX="$out/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko installation prompts; nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Bump when the prefix's setup below changes, so existing prefixes are made again.
prefix_setup=2
if [ "$(cat "$WINEPREFIX/ready" 2>/dev/null)" != "$prefix_setup" ]; then
    echo "Setting up the wine prefix"
    rm -rf "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    # Wine hands no QT_* variable to Windows programs; the prefix's own environment does.
    wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
    # The offscreen platform on Windows looks for fonts in Qt's own folder, which has none.
    wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'Z:\usr\share\fonts\truetype\dejavu' /f >/dev/null 2>&1
    # Serial ports COM1 and COM3 for the port list (wine adds the machine's own after them).
    wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d /dev/null /f >/dev/null 2>&1
    wine reg add 'HKLM\Software\Wine\Ports' /v COM3 /d /dev/null /f >/dev/null 2>&1
    wineserver --wait
    echo "$prefix_setup" >"$WINEPREFIX/ready"
fi
export SW58302_EXPECTED_COM_PORTS=1,3

# The Qt and compiler run-time DLLs for the test programs, which run from the build folder.
mingw_qt="$out/toolchain/qt6-mingw"
gcc_runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
windows_path() { local path="$1"; echo "Z:${path//\//\\}"; }
WINEPATH="$(windows_path "$mingw_qt/bin");$(windows_path "$gcc_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

# One wine server for the whole run (saves starting one per test), ended when the run ends.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1 || true

# The fuzz replays and the screenshot tool stay with the Linux suite. A program that wine leaves
# hanging at its start (seen now and then right after the server started) gets a second run.
ctest --test-dir "$out/build" --output-on-failure -j "$(nproc)" -E '^(replay_|screenshots_)' \
    --repeat after-timeout:2 "$@"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")"
name="sw58302-$version-windows-x64"
tests/windows/installer-test.sh "$out/$name.msi" "$out/$name" "$version"
