#!/usr/bin/env bash
# The Windows installer under wine, used as an IT department uses it: a silent install, the
# installed program at work, a newer package over it, a silent uninstall that keeps the user's
# files. scripts/test-windows.sh runs it with its wine prefix (WINEPREFIX and the rest set):
#   tests/windows/installer-test.sh PACKAGE.msi PROGRAM_FOLDER VERSION
# PROGRAM_FOLDER is the folder the package was made from, VERSION the project version (2.100).
# Each step prints one line; the first failure prints the log of the last command and ends the
# script with status 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

if [ $# -ne 3 ]; then
    echo "usage: $0 PACKAGE.msi PROGRAM_FOLDER VERSION" >&2
    exit 2
fi
msi="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
folder="$(cd "$2" && pwd)"
version="$3"

# The installer's version (scripts/make-msi.sh) and one just above it for the upgrade.
IFS=. read -r major minor build <<<"$version"
installed_version="$major.$minor.${build:-0}"
newer_version="$major.$minor.$((${build:-0} + 1))"

# The installed programs find their DLLs in their own folder, not in the build's.
unset WINEPATH
# Wine would also write menu entries of this Linux machine for the shortcut.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe="

drive_c="$WINEPREFIX/drive_c"
install="$drive_c/Program Files/SW58302"
install_windows='C:\Program Files\SW58302'
configuration_windows="$install_windows"'\PROJECTS\Line 1'
work="$(dirname "$msi")/installer-test"
log="$work/last-command.txt"
rm -rf "$work"
mkdir -p "$work"
: >"$log"

windows_path() {
    local path="$1"
    echo "Z:${path//\//\\}"
}
step() { printf '%s ... ' "$1"; }
fail() {
    echo "FAILED: $1"
    if [ -s "$log" ]; then
        sed 's/^/    /' "$log"
    fi
    exit 1
}
# A Windows program under wine with a time limit; its output goes to the log.
run_wine() {
    local limit="$1"
    shift
    timeout "$limit" wine "$@" >"$log" 2>&1
}
run_msiexec() { run_wine 300 msiexec "$@"; }
run_tool() { run_wine 60 "$install/sw58302-tool.exe" "$@"; }

# Programs and Features: one line per entry named "SW58302 Configurator", as
# "PRODUCT_CODE VERSION PUBLISHER".
installed_entries() {
    timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | awk '
            function flush() { if (name == "SW58302 Configurator") print key " " version " " publisher }
            /^HKEY_/ { flush(); key = $0; sub(/.*\\/, "", key); name = version = publisher = "" }
            $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); name = $0 }
            $1 == "DisplayVersion" { version = $3 }
            $1 == "Publisher" { sub(/^ *Publisher +REG_SZ +/, ""); publisher = $0 }
            END { flush() }'
}
# The Start-menu shortcut: under ProgramData on Windows; wine puts a per-machine one into the
# user's Start menu.
shortcut() {
    find "$drive_c/ProgramData" "$drive_c/users" -path '*/Start Menu/Programs/SW58302 Configurator.lnk' \
        2>/dev/null | head -n 1
}
check_one_entry() {
    local expected="$1" entries
    entries="$(installed_entries)"
    [ "$(printf '%s' "$entries" | grep -c .)" -eq 1 ] || fail "Programs and Features lists: '$entries'"
    read -r _ found_version found_publisher <<<"$entries"
    [ "$found_version" = "$expected" ] || fail "version $found_version, expected $expected"
    [ "$found_publisher" = "Norvex" ] || fail "publisher $found_publisher"
}

mapfile -t package_files < <(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)

# A run that stopped half-way may have left an installation.
leftover="$(installed_entries)"
if [ -n "$leftover" ] || [ -e "$install" ]; then
    step "Installer: removing what an earlier run left"
    while read -r product_code _; do
        if [ -n "$product_code" ]; then
            run_msiexec /x "$product_code" /qn || true
        fi
    done <<<"$leftover"
    rm -rf "$install"
    echo ok
fi

step "Installer: msiexec /i $(basename "$msi") /qn"
run_msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec ended with status $?"
echo ok

step "Installer: the ${#package_files[@]} files of the program folder are in $install_windows"
for file in "${package_files[@]}"; do
    cmp -s "$folder/$file" "$install/$file" || fail "$file is missing or differs"
done
echo ok

step "Installer: Start-menu shortcut to the configurator"
lnk="$(shortcut)"
[ -n "$lnk" ] || fail "no 'SW58302 Configurator.lnk' in a Start Menu\\Programs folder"
strings -el "$lnk" >"$log"
if ! grep -qxF 'sw58302-configurator.exe' "$log" || ! grep -qF "$install_windows" "$log"; then
    fail "$lnk does not lead to $install_windows\\sw58302-configurator.exe"
fi
: >"$log"
echo ok

step "Installer: Programs and Features lists SW58302 Configurator $installed_version by Norvex"
check_one_entry "$installed_version"
echo ok

# The installed companion at work in its program folder, as on a technician's computer.
step "Installed sw58302-tool: new"
run_tool new "$install_windows" "Line 1" || fail "status $?"
echo ok
step "Installed sw58302-tool: set"
run_tool set "$configuration_windows" Device_Type_Type=2 Port_Master_Baud=19200 Port_0_Devices=5,12,250 ||
    fail "status $?"
echo ok
step "Installed sw58302-tool: build-images"
run_tool build-images "$configuration_windows" || fail "status $?"
for image in bank.bin bankK1.bin bankK2.bin; do
    [ -s "$install/PROJECTS/Line 1/bin/$image" ] || fail "no bin\\$image"
done
echo ok
step "Installed sw58302-tool: export"
run_tool export "$install_windows" "Line 1" "$(windows_path "$work/line1.zip")" || fail "status $?"
echo ok
step "Installed sw58302-tool: import"
run_tool import "$install_windows" "$(windows_path "$work/line1.zip")" "Line 1 imported" || fail "status $?"
for file in ParGen.xml bin/bank.bin bin/bankK1.bin bin/bankK2.bin; do
    cmp -s "$install/PROJECTS/Line 1/$file" "$install/PROJECTS/Line 1 imported/$file" ||
        fail "the imported $file differs"
done
run_tool list "$install_windows" || fail "list: status $?"
[ "$(tr -d '\r' <"$log")" = "$(printf 'Line 1\nLine 1 imported')" ] || fail "list shows other configurations"
echo ok

# What the user adds: the maker's firmware and updater, and the settings the program writes.
step "Installer: the user's files beside the program"
echo "firmware" >"$install/MASTER/sim58302.sim"
echo "updater" >"$install/Ser_58302_Update.exe"
echo "<Tessaly/>" >"$install/Tessaly.xml"
(cd "$install" && find PROJECTS MASTER/sim58302.sim Ser_58302_Update.exe Tessaly.xml -type f -print0 |
    xargs -0 sha256sum) >"$work/user-files.sha256"
echo ok

step "Installer: a newer package ($newer_version) replaces this one"
"$root/scripts/make-msi.sh" "$folder" "$newer_version" "$work/newer.msi" >"$log" 2>&1 || fail "make-msi.sh"
run_msiexec /i "$(windows_path "$work/newer.msi")" /qn || fail "msiexec ended with status $?"
check_one_entry "$newer_version"
for file in "${package_files[@]}"; do
    cmp -s "$folder/$file" "$install/$file" || fail "$file is missing or differs after the upgrade"
done
(cd "$install" && sha256sum --check --quiet "$work/user-files.sha256") >"$log" 2>&1 ||
    fail "the upgrade changed the user's files"
echo ok

step "Installer: msiexec /x newer.msi /qn"
run_msiexec /x "$(windows_path "$work/newer.msi")" /qn || fail "msiexec ended with status $?"
echo ok

step "Installer: the program's files, shortcut and entry are gone"
for file in "${package_files[@]}"; do
    [ ! -e "$install/$file" ] || fail "$file is still there"
done
[ -z "$(shortcut)" ] || fail "the shortcut is still there"
[ -z "$(installed_entries)" ] || fail "Programs and Features still lists it"
echo ok

step "Installer: the configurations, Tessaly.xml, the updater and MASTER's firmware stay"
(cd "$install" && sha256sum --check --quiet "$work/user-files.sha256") >"$log" 2>&1 ||
    fail "the uninstall removed or changed the user's files"
echo ok

# Leave the prefix without the program folder, for the next run.
rm -rf "$install" "$work"
