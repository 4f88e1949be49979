#!/usr/bin/env python3
"""Guards the layers of src/: no include cycle between folders, and no core file that includes a
window header or the run's state.

The layers, top to bottom: app/ (the program entry); the windows (the *_GUI_SOURCES of every
folder); state/ (the run's application state and text table, read by windows and tools only); the
core (*_CORE_SOURCES and *_REPORT_SOURCES); common/ and platform/ at the bottom. Which list a file
is in comes from the folders' sources.cmake; a header goes with the source file of the same name.

Usage: check-layers.py [SRC_DIR]   (default: the src/ beside this script's folder)
Exit 0 when the layers hold, 1 with a list of what breaks them.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
LISTED = re.compile(r'list\(APPEND\s+SW58302_(\w+)_SOURCES(.*?)\)', re.S)
KIND_OF_LIST = {'CORE': 'core', 'REPORT': 'core', 'STATE': 'state', 'GUI': 'window'}


def file_kinds(src):
    """Maps 'folder/File' (without extension) to core, state or window."""
    kinds = {}
    for folder in sorted(os.listdir(src)):
        listing = os.path.join(src, folder, 'sources.cmake')
        if not os.path.isfile(listing):
            continue
        with open(listing, encoding='utf-8') as f:
            text = f.read()
        for name, body in LISTED.findall(text):
            for entry in re.findall(r'\$\{CMAKE_CURRENT_LIST_DIR\}/([\w./-]+)', body):
                stem = os.path.splitext(entry)[0]
                kinds[folder + '/' + stem] = KIND_OF_LIST.get(name, 'window')
    return kinds


def includes(src):
    """Yields (folder, file, included path) for every quoted include of a file under src."""
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp', '.h.in')):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src).replace(os.sep, '/')
            folder = relative.split('/')[0]
            with open(path, encoding='utf-8') as f:
                for included in INCLUDE.findall(f.read()):
                    if '/' in included:
                        yield folder, relative, included


def cycles(graph):
    """The strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def shortest_cycle(graph, component):
    """The shortest chain of folders inside component that leads back to where it began."""
    inside = set(component)
    best = None
    for start in component:
        paths, queue = {start: [start]}, [start]
        while queue:
            node = queue.pop(0)
            for nxt in sorted(graph.get(node, ())):
                if nxt == start and (best is None or len(paths[node]) < len(best)):
                    best = paths[node]
                elif nxt in inside and nxt not in paths:
                    paths[nxt] = paths[node] + [nxt]
                    queue.append(nxt)
    return best


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
    kinds = file_kinds(src)
    graph, examples, problems = {}, {}, []
    for folder, relative, included in includes(src):
        target = included.split('/')[0]
        if target != folder:
            graph.setdefault(folder, set()).add(target)
            examples.setdefault((folder, target), '%s includes "%s"' % (relative, included))
        if folder == 'app' or relative.endswith('.h.in'):
            continue
        own = kinds.get(os.path.splitext(relative)[0])
        theirs = kinds.get(os.path.splitext(included)[0])
        if target == 'app':
            problems.append('%s includes "%s": nothing includes the program entry' % (relative, included))
        elif own == 'core' and theirs in ('window', 'state'):
            problems.append('%s (core) includes "%s" (%s): the core gets plain arguments instead'
                            % (relative, included, 'a window' if theirs == 'window' else "the run's state"))
        elif own == 'state' and theirs == 'window':
            problems.append('%s (state) includes "%s" (a window)' % (relative, included))
    for component in cycles(graph):
        chain = shortest_cycle(graph, component)
        lines = ['folders include each other: ' + ' -> '.join(chain + [chain[0]])]
        for a, b in zip(chain, chain[1:] + [chain[0]]):
            lines.append('    ' + examples[(a, b)])
        problems.append('\n'.join(lines))
    for problem in problems:
        print(problem)
    if problems:
        print('%d layer problem(s) in %s' % (len(problems), os.path.normpath(src)))
        return 1
    print('layers hold: %d folders, no include cycle' % len(set(graph) | {t for s in graph.values() for t in s}))
    return 0


if __name__ == '__main__':
    sys.exit(main())
