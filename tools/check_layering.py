#!/usr/bin/env python3
"""The include rules of src/: every folder (room) stands on a floor, and a
file includes only headers of its own room and of rooms on lower floors, so
that includes go one way. With --circles it also looks for circles between
modules (a header and its source counted as one module), inside a room too.
Prints one line per breach and exits with status 1 when there is any.

    tools/check_layering.py [--circles] [--src DIR]
"""
import argparse
import os
import re
import sys

# Top floor first. Rooms on one floor do not include each other.
FLOORS = [
    ['cli'],                      # the command line and the plain run
    ['embed', 'deck_tools'],      # what the Python module runs; --check, --explain
    ['studies'],                  # sweeps, Monte Carlo, parts and merge
    ['run', 'export'],            # the case loop; the exports above the stages
    ['reservoir', 'combustion', 'econ_input', 'econ_analysis', 'plot'],  # the stages
    ['records'],                  # the shared records
    ['io'],                       # files, reader, writer
]
FLOOR = {room: n for n, rooms in enumerate(FLOORS) for room in rooms}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(src):
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if f.endswith(('.h', '.cpp')):
                path = os.path.join(root, f)
                yield os.path.relpath(path, src).replace(os.sep, '/'), path


def floor_breaches(src):
    found = []
    rooms = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for room in rooms:
        if room not in FLOOR:
            found.append(f'src/{room}: a room on no floor (add it to FLOORS in tools/check_layering.py)')
    for rel, path in sources(src):
        room = rel.split('/')[0]
        if room not in FLOOR:
            continue
        with open(path, encoding='utf-8') as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            target = m.group(1)
            line = text.count('\n', 0, m.start()) + 1
            if '/' not in target:
                found.append(f'src/{rel}:{line}: includes "{target}" without its room')
                continue
            other = target.split('/')[0]
            if other == room or other not in FLOOR:
                continue
            if FLOOR[other] == FLOOR[room]:
                found.append(f'src/{rel}:{line}: includes {target}, of src/{other} on the same floor')
            elif FLOOR[other] < FLOOR[room]:
                found.append(f'src/{rel}:{line}: includes {target}, of src/{other} on a floor above')
    return found


def circles(src):
    graph = {}
    for rel, path in sources(src):
        module = os.path.splitext(rel)[0]
        with open(path, encoding='utf-8') as f:
            for m in INCLUDE.finditer(f.read()):
                target = os.path.splitext(m.group(1))[0]
                if target != module and os.path.exists(os.path.join(src, m.group(1))):
                    graph.setdefault(module, set()).add(target)
    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            v, edges = work[-1]
            w = next(edges, None)
            if w is not None:
                if w not in index:
                    index[w] = low[w] = len(index)
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph.get(w, ())))))
                elif w in on_stack:
                    low[v] = min(low[v], index[w])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == v:
                        break
                if len(component) > 1:
                    found.append('a circle of modules: ' + ', '.join(sorted(component)))
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('--src', default=os.path.join(here, '..', 'src'))
    p.add_argument('--circles', action='store_true', help='also look for circles between modules')
    args = p.parse_args()
    found = floor_breaches(args.src)
    if args.circles:
        found += circles(args.src)
    for line in found:
        print(line)
    what = 'floors and circles' if args.circles else 'floors'
    print(f'layering ({what}): {len(found)} breaches' if found else f'layering ({what}): clean')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
