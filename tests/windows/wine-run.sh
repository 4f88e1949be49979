#!/usr/bin/env bash
# Runs one Windows test program under wine for CTest (the build's cross-compiling emulator).
# Without a console Qt Test sends its log to the debugger channel, so the log goes through a
# file that is printed here. The exit status is the program's. Wine does not hand QT_* variables
# to Windows programs: scripts/test-windows.sh sets them in the prefix's registry.
set -u
log="$(mktemp --suffix=.txt)"
wine "$@" -o "Z:${log//\//\\},txt"
status=$?
cat "$log"
rm -f "$log"
exit "$status"
