#!/usr/bin/env bash
# Records what the program shows and writes, so that a change meant to keep behaviour can be
# checked against the state before it:
#
#     scripts/snapshot-behaviour.sh OUT_DIR [BUILD_DIR]     # BUILD_DIR defaults to build/debug
#     diff -r BEFORE_DIR AFTER_DIR
#
# It takes every window's picture in every shipped language, the companion tool's help and
# output for the sample configurations of the tests, the images it builds (as bytes) and the
# report's HTML. The build must be up to date (scripts/build.sh). Nothing is sent anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "$1")"
dir="${2:-build/debug}"
tool="$(realpath "$dir/bin/sw58302-tool")"
shots="$(realpath "$dir/tools/sw58302-screenshots")"
rm -rf "$out"
mkdir -p "$out/windows" "$out/tool"

for file in languages/*.lng; do
    language="$(basename "$file" .lng)"
    mkdir -p "$out/windows/$language"
    QT_QPA_PLATFORM=offscreen "$shots" --out "$out/windows/$language" --language "$language" \
        --language-dir languages --history tests/fixtures/report/Plant_North/history.csv >/dev/null 2>&1
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One line per call: the call, then its standard output, standard error and exit status.
record() {
    local name="$1"
    shift
    local status=0
    (cd "$work" && "$tool" "$@") >"$out/tool/$name.out" 2>"$out/tool/$name.err" || status=$?
    echo "$status" >"$out/tool/$name.status"
}

record help --help
record no-command
record unknown-command frobnicate
for command in build-images check dump lang-check list show set new duplicate rename delete export \
    import report history update; do
    record "help-$command" "$command" --help
    record "no-arguments-$command" "$command"
    record "bad-option-$command" "$command" --no-such-option x
done

mkdir -p "$work/PROGRAM/PROJECTS"
cp -r tests/fixtures/report/Plant_North "$work/PROGRAM/PROJECTS/"
cp -r tests/fixtures/image/full "$work/PROGRAM/PROJECTS/Full"
record build-plant build-images PROGRAM/PROJECTS/Plant_North
record build-full build-images PROGRAM/PROJECTS/Full
for name in Plant_North Full; do
    for image in bank bankK1 bankK2; do
        cp "$work/PROGRAM/PROJECTS/$name/bin/$image.bin" "$out/tool/$name-$image.bin"
    done
done
record show show PROGRAM/PROJECTS/Plant_North
record show-json show PROGRAM/PROJECTS/Plant_North --json
record show-full show PROGRAM/PROJECTS/Full
record dump dump PROGRAM/PROJECTS/Full/bin/bank.bin PROGRAM/PROJECTS/Full/bin/bankK1.bin \
    PROGRAM/PROJECTS/Full/bin/bankK2.bin
record history history PROGRAM/PROJECTS/Plant_North
record history-json history PROGRAM/PROJECTS/Plant_North --json
record history-german history PROGRAM/PROJECTS/Plant_North --language "$PWD/languages/Deutsch.lng"
record list list PROGRAM
record set-bad set PROGRAM/PROJECTS/Full NoSuchField=1
cp tests/fixtures/language_files/mixed.lng "$work/"
record lang-check lang-check mixed.lng
record new-bad-name new PROGRAM "CON"
record report-html report PROGRAM/PROJECTS/Plant_North --html report.html --customer "Stadtwerke Nord" \
    --site "Pump station 3" --technician "A. Meier" --notes "Panel B"
record report-html-german report PROGRAM/PROJECTS/Plant_North --html report-de.html \
    --language "$PWD/languages/Deutsch.lng"
# The report names the day and time it was made; they are not behaviour.
today="$(date +%Y-%m-%d)"
for report in report.html report-de.html; do
    sed -E -e "s/$today[^0-9]{1,6}[0-9]{2}:[0-9]{2}/NOW/g" -e "s/$(date +%d.%m.%Y)[^0-9]{1,6}[0-9]{2}:[0-9]{2}/NOW/g" \
        -e "s/$today/TODAY/g" -e "s/$(date +%d.%m.%Y)/TODAY/g" "$work/$report" >"$out/tool/$report"
done
record set-good set PROGRAM/PROJECTS/Plant_North Port_Master_Baud=9600 Port_0_Devices=5,12,99
cp "$work/PROGRAM/PROJECTS/Plant_North/ParGen.xml" "$out/tool/Plant_North-after-set.xml"
echo "Snapshot written to $out."
