#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the configurator need.
# Quick when everything is already installed. With --windows it also installs what the Windows
# cross-build, its installer (wixl) and its tests under wine need (scripts/build-windows.sh).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-serialbus-dev libqt6svg6 qt6-qpa-plugins
    qt6-translations-l10n
    libpugixml-dev libgl-dev libarchive-dev
    fonts-dejavu-core
    xvfb xauth
    socat
    python3-pymodbus python3-serial python3-serial-asyncio  # tests/check/test_modbus_peer.py
    poppler-utils
    libbenchmark-dev
    dpkg-dev file
)
if [ "${1:-}" = "--windows" ]; then
    packages+=(
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        wine wine64
        qt6-translations-l10n
        xz-utils python3
        wixl
    )
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
# sudo drops the environment, so the front end is given as its own argument.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
