#!/usr/bin/env bash
# Renders every window of the configurator to PNG files with the real widgets on the offscreen
# platform, in English and in one other language:
#
#     scripts/screenshots.sh [LANGUAGE]      # LANGUAGE defaults to Deutsch
#
# The pictures go to docs/screenshots/English/ and docs/screenshots/<LANGUAGE>/ (or under
# $SCREENSHOTS_DIR), replacing the earlier ones. The program folder of the pictures is a fresh
# temporary one whose LANGUAGE holds the shipped files of languages/.
# Nothing is sent anywhere: the update dialog is shown, never started.
set -euo pipefail
cd "$(dirname "$0")/.."
other="${1:-Deutsch}"
out="${SCREENSHOTS_DIR:-docs/screenshots}"

if [ ! -f "languages/$other.lng" ]; then
    echo "No language file languages/$other.lng; the languages are:" >&2
    (cd languages && ls -- *.lng) >&2
    exit 1
fi

scripts/setup.sh
dir="build/debug"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$dir" --target sw58302-screenshots

for language in English "$other"; do
    mkdir -p "$out/$language"
    rm -f "$out/$language"/*.png
    QT_QPA_PLATFORM=offscreen "$dir/tools/sw58302-screenshots" \
        --out "$out/$language" --language "$language" --language-dir languages
done
echo "Screenshots written to $out/English and $out/$other."
