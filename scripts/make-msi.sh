#!/usr/bin/env bash
# Makes the Windows installer from a laid-out program folder with Debian's wixl (msitools):
#   scripts/make-msi.sh PROGRAM_FOLDER VERSION OUT.msi
# packaging/windows/sw58302.wxs is the product; wixl-heat lists every file of the folder as one
# component each. scripts/build-windows.sh calls it beside the zip.
#
# VERSION is the project version, major.minor[.patch] (2.100). Windows Installer versions are
# major.minor.build with major and minor at most 255 and build at most 65535, and an upgrade
# compares all three: 2.100 becomes 2.100.0, 2.100.3 becomes 2.100.3.
#
# The ProductCode is derived from the UpgradeCode and that version: one product per version, so
# a newer package replaces the installed one (MajorUpgrade), and a rebuilt package of the same
# version is refused by Windows as "already installed" instead of landing beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -ne 3 ]; then
    echo "usage: $0 PROGRAM_FOLDER VERSION OUT.msi" >&2
    exit 2
fi
folder="$(cd "$1" && pwd)"
version="$2"
msi="$3"
wxs="$root/packaging/windows/sw58302.wxs"

if ! [[ "$version" =~ ^([0-9]+)\.([0-9]+)(\.([0-9]+))?$ ]]; then
    echo "make-msi: version $version is not major.minor[.patch]" >&2
    exit 1
fi
major="${BASH_REMATCH[1]}"
minor="${BASH_REMATCH[2]}"
build="${BASH_REMATCH[4]:-0}"
if [ "$major" -gt 255 ] || [ "$minor" -gt 255 ] || [ "$build" -gt 65535 ]; then
    echo "make-msi: version $version does not fit an installer version (255.255.65535 at most)" >&2
    exit 1
fi
msi_version="$major.$minor.$build"

upgrade_code="$(sed -n 's/.*UpgradeCode="\([0-9A-Fa-f-]*\)".*/\1/p' "$wxs")"
product_code="$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$upgrade_code" "$msi_version")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# wixl reads the file names through the locale: a UTF-8 one keeps LANGUAGE/Español.lng whole.
export LC_ALL=C.UTF-8
# wixl-heat wants the paths below a prefix; wixl wants the sources relative to where it runs.
(cd "$(dirname "$folder")" && find "$(basename "$folder")" -type f | LC_ALL=C sort) |
    wixl-heat --prefix "$(basename "$folder")/" --directory-ref INSTALLDIR --component-group ProgramFiles \
        --var var.SourceDir --win64 >"$work/files.wxs"
(cd "$(dirname "$folder")" && wixl --arch x64 --define "Version=$msi_version" --define "ProductCode=$product_code" \
    --define "SourceDir=$(basename "$folder")" --define Win64=yes --output "$work/out.msi" "$wxs" "$work/files.wxs")
mv "$work/out.msi" "$msi"
