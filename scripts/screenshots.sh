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
cmake --build "$dir" --target sw58302-screenshots sw58302-tool

for language in English "$other"; do
    mkdir -p "$out/$language"
    rm -f "$out/$language"/*.png
    QT_QPA_PLATFORM=offscreen "$dir/tools/sw58302-screenshots" \
        --out "$out/$language" --language "$language" --language-dir languages \
        --history tests/fixtures/report/Plant_North/history.csv
done
# The first and the last page of a commissioning report, made by the companion tool from the
# sample configuration of the tests (settings, images built from them, a short update history)
# with the details a technician gives: the page with the customer, and the page to sign.
sample="$(mktemp -d)"
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample/Plant_North"
cp tests/fixtures/report/Plant_North/ParGen.xml tests/fixtures/report/Plant_North/history.csv "$sample/Plant_North/"
"$dir/bin/sw58302-tool" build-images "$sample/Plant_North" >/dev/null
for language in English "$other"; do
    "$dir/bin/sw58302-tool" report "$sample/Plant_North" --pdf "$sample/report.pdf" \
        --language "languages/$language.lng" --customer "Stadtwerke Nord" --site "Pump station 3, hall B" \
        --technician "A. Meier" --notes "Converter in panel B, left" >/dev/null
    pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$sample/report.pdf" "$out/$language/report"
    pages="$(pdfinfo "$sample/report.pdf" | awk '/^Pages:/ { print $2 }')"
    pdftoppm -png -r 70 -f "$pages" -l "$pages" -singlefile "$sample/report.pdf" "$out/$language/report-last"
done
echo "Screenshots written to $out/English and $out/$other."
