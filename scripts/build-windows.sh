#!/usr/bin/env bash
# Cross-compiles the Windows build (64-bit, mingw-w64) against the prebuilt Qt in
# ../shared/toolchains/qt6-mingw (or SW58302_MINGW_QT), lays out the Windows program folder and
# packs it twice: the installer build/windows/sw58302-<version>-windows-x64.msi
# (scripts/make-msi.sh) and the zip build/windows/sw58302-<version>-windows-x64.zip. The test
# programs are built too; scripts/test-windows.sh runs them under wine.
#
# Folder layout under WINDOWS_BUILD_DIR (default build/windows):
#   toolchain/qt6-mingw/          the unpacked Qt (unpacked again only when the archive changes)
#   build/                        the CMake build (Release, warnings are errors)
#   sw58302-<version>-windows-x64/ and its zip and msi: the program folder
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

qt_dir="${SW58302_MINGW_QT:-$root/../shared/toolchains/qt6-mingw}"
out="${WINDOWS_BUILD_DIR:-build/windows}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

archive="$(find "$qt_dir" -maxdepth 1 -name 'qt6-mingw-*.tar.xz' 2>/dev/null | sort | tail -n 1)"
if [ -z "$archive" ]; then
    echo "No Windows Qt toolchain (qt6-mingw-*.tar.xz) in $qt_dir" >&2
    exit 1
fi

scripts/setup.sh --windows

# Unpack the toolchain once; the stamp names the archive, its size and its time.
toolchain="$out/toolchain"
stamp="$toolchain/unpacked-from"
key="$(stat -c '%n %s %Y' "$archive")"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$key" ]; then
    echo "Unpacking $(basename "$archive")"
    rm -rf "$toolchain"
    mkdir -p "$toolchain"
    tar -C "$toolchain" -xJf "$archive"
    echo "$key" >"$stamp"
fi
mingw_qt="$toolchain/qt6-mingw"

# Release, as shipped, with every warning an error as in the Linux Debug build. The tests run
# under wine through CTest.
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSW58302_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$mingw_qt/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine-run.sh" >/dev/null
cmake --build "$out/build"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")"
name="sw58302-$version-windows-x64"
folder="$out/$name"
rm -rf "$folder" "$out/$name.zip" "$out/$name.msi"
cmake --install "$out/build" --prefix "$folder" --component program >/dev/null

# Plugins: the Windows platform, its style and the picture formats.
mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats"
cp "$mingw_qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$mingw_qt/plugins/styles/"*.dll "$folder/styles/"
cp "$mingw_qt/plugins/imageformats/"*.dll "$folder/imageformats/"

# The DLLs the executables and plugins import, found in Qt's bin folder and the compiler's
# run-time folders; system DLLs are found nowhere here and stay out.
gcc_runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
search=("$mingw_qt/bin" "$gcc_runtime" /usr/x86_64-w64-mingw32/lib)
pending=("$folder"/*.exe "$folder"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file="${pending[0]}"
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$folder/$dll" ] && continue
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$folder/"
                pending+=("$folder/$dll")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Qt's own texts (standard buttons, dialogs) for the shipped languages.
mkdir -p "$folder/translations"
for language in de en es fr it; do
    file="qtbase_$language.qm"
    if [ -f "$mingw_qt/translations/$file" ]; then
        cp "$mingw_qt/translations/$file" "$folder/translations/"
    elif [ -f "/usr/share/qt6/translations/$file" ]; then
        cp "/usr/share/qt6/translations/$file" "$folder/translations/"
    fi
done

cp README.md "$folder/README.md"
# Names are stored as UTF-8 and flagged so (LANGUAGE/Español.lng), which Windows' own unzip reads.
python3 - "$out" "$name" <<'EOF_ZIP'
import os
import sys
import zipfile

out, name = sys.argv[1:]
with zipfile.ZipFile(os.path.join(out, name + ".zip"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for folder, subfolders, files in os.walk(os.path.join(out, name)):
        subfolders.sort()
        for file in sorted(files):
            path = os.path.join(folder, file)
            archive.write(path, os.path.relpath(path, out))
EOF_ZIP
scripts/make-msi.sh "$folder" "$version" "$out/$name.msi"
echo "$out/$name.msi"
echo "$out/$name.zip"
