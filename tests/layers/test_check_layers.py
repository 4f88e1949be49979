#!/usr/bin/env python3
"""Shows check-layers.py one small tree per rule (tests/fixtures/layers/) and expects it to name
exactly that break, with exit status 1; the clean tree, which uses every allowed direction once,
passes with 0.

Usage: test_check_layers.py CHECK_LAYERS_SCRIPT FIXTURES_DIR
"""
import os
import subprocess
import sys

# tree, exit status, the lines it must print (in order), how many problems it counts
CASES = [
    ('clean', 0, ['layers hold: 5 folders, no include cycle'], None),
    ('cycle', 1, ['folders include each other: history -> report -> history',
                  '    history/History.cpp includes "report/Report.h"',
                  '    report/Report.cpp includes "history/History.h"'], 1),
    ('core_includes_window', 1, ['history/History.h (core) includes "history/HistoryWindow.h" (a window): '
                                 'the core gets plain arguments instead'], 1),
    ('core_includes_state', 1, ['history/History.cpp (core) includes "state/State.h" (the run\'s state): '
                                'the core gets plain arguments instead'], 1),
    ('report_includes_window', 1, ['report/Report.cpp (core) includes "history/HistoryWindow.h" (a window): '
                                   'the core gets plain arguments instead'], 1),
    ('state_includes_window', 1, ['state/State.cpp (state) includes "history/HistoryWindow.h" (a window)'], 1),
    ('includes_app', 1, ['history/HistoryWindow.cpp includes "app/Version.h": nothing includes the program entry'], 1),
]


def main():
    script, fixtures = sys.argv[1], sys.argv[2]
    failures = 0
    for tree, status, lines, count in CASES:
        src = os.path.join(fixtures, tree)
        run = subprocess.run([sys.executable, script, src], capture_output=True, text=True)
        printed = run.stdout.splitlines()
        expected = lines + ([] if count is None else ['%d layer problem(s) in %s' % (count, os.path.normpath(src))])
        if run.returncode != status or printed != expected:
            failures += 1
            print('FAIL %s: exit %d, expected %d\n  printed:\n    %s\n  expected:\n    %s'
                  % (tree, run.returncode, status, '\n    '.join(printed), '\n    '.join(expected)))
        else:
            print('PASS %s' % tree)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
