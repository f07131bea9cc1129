#!/usr/bin/env python3
"""Checks that the includes of the program's sources go one way.

Every `#include "..."` of src/ and python/*.cpp is read. A file belongs to a
module (a header and its source are one module: src/studies/sweep.h and
src/studies/sweep.cpp are src/studies/sweep) and to a room (its folder). The
rooms stand on floors, top to bottom (FLOORS below): a module may include its
own room or a room on a lower floor, never a room on a higher floor nor
another room of its own floor, and no modules may include each other round a
circle, inside a room or across rooms.

    tools/check_layers.py [--root DIR]   checks the tree at DIR (default: this checkout)
    tools/check_layers.py --self-test    plants faults in a small tree and checks that each is found

Exit status 0 when the tree keeps the rules, 1 when it does not (each
offending include and each circle listed), 2 on a usage error.
"""

import argparse
import os
import re
import sys
import tempfile

# Top to bottom. Rooms on one floor stand side by side and do not include each
# other. The stages on one floor: none of them includes another.
FLOORS = [
    ["python"],
    ["src/cli"],
    ["src/embed", "src/deck_tools"],
    ["src/studies"],
    ["src/run", "src/export"],
    ["src/plot", "src/econ_analysis", "src/econ_input", "src/combustion", "src/reservoir"],
    ["src/records"],
    ["src/io"],
    ["src/platform"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def floor_of_room(floors):
    return {room: level for level, rooms in enumerate(floors) for room in rooms}


def source_files(root):
    """The files the check reads, as paths relative to root with '/'."""
    found = []
    src = os.path.join(root, "src")
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    python = os.path.join(root, "python")
    if os.path.isdir(python):
        for name in os.listdir(python):
            if name.endswith(SOURCE_SUFFIXES):
                found.append("python/" + name)
    return sorted(found)


def module_of(path):
    return os.path.splitext(path)[0]


def room_of(path):
    return os.path.dirname(path)


def resolve(root, including, target):
    """The file an include names: beside the including file first, then from src/ (the include path)."""
    for base in (os.path.dirname(including), "src"):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def read_includes(root, files):
    """(including file, line number, included file) for every include that names a file of the tree."""
    edges = []
    unresolved = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, path, match.group(1))
                if target is None:
                    unresolved.append((path, number, match.group(1)))
                else:
                    edges.append((path, number, target))
    return edges, unresolved


def floor_faults(edges, floors):
    level = floor_of_room(floors)
    faults = []
    unknown = set()
    for path, number, target in edges:
        source_room, target_room = room_of(path), room_of(target)
        for room in (source_room, target_room):
            if room not in level and room not in unknown:
                unknown.add(room)
                faults.append(f"{room}: a folder of sources that stands on no floor (add it to FLOORS)")
        if source_room == target_room or source_room not in level or target_room not in level:
            continue
        if level[target_room] < level[source_room]:
            faults.append(f"{path}:{number}: includes {target}: up a floor ({source_room} stands below {target_room})")
        elif level[target_room] == level[source_room]:
            faults.append(f"{path}:{number}: includes {target}: {source_room} and {target_room} "
                          "stand side by side on one floor")
    return faults


def module_graph(edges):
    graph = {}
    for path, _, target in edges:
        source, included = module_of(path), module_of(target)
        graph.setdefault(source, set())
        graph.setdefault(included, set())
        if source != included:
            graph[source].add(included)
    return graph


def strongly_connected(graph):
    """Tarjan's components, without recursion (a deep include chain needs no deep stack)."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))
    return sorted(components)


def one_circle(graph, component):
    """A shortest way round the component from its first module back to it, for the message."""
    members = set(component)
    start = component[0]
    came_from = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for successor in sorted(graph[node]):
                if successor == start:
                    path = [node]
                    while came_from[path[-1]] is not None:
                        path.append(came_from[path[-1]])
                    return list(reversed(path)) + [start]
                if successor in members and successor not in came_from:
                    came_from[successor] = node
                    following.append(successor)
        frontier = following
    return component + [start]


def circle_faults(edges):
    graph = module_graph(edges)
    return [f"circle between modules: {' -> '.join(one_circle(graph, component))}"
            for component in strongly_connected(graph)]


def check(root, floors=FLOORS, out=sys.stdout):
    files = source_files(root)
    edges, _ = read_includes(root, files)
    faults = floor_faults(edges, floors) + circle_faults(edges)
    for fault in faults:
        print(fault, file=out)
    if faults:
        print(f"check_layers: {len(faults)} fault(s) in the includes of {root}", file=out)
        return 1
    modules = len({module_of(path) for path in files})
    print(f"check_layers: {len(files)} files, {modules} modules, {len(edges)} includes: the layers hold", file=out)
    return 0


# --- self-test ----------------------------------------------------------------

SMALL_TREE = {
    "src/io/writer.h": "",
    "src/io/writer.cpp": '#include "io/writer.h"\n',
    "src/records/case_records.h": '#include "io/writer.h"\n',
    "src/reservoir/checks.h": '#include "records/case_records.h"\n',
    "src/reservoir/checks.cpp": '#include "reservoir/checks.h"\n#include "io/writer.h"\n',
    "src/export/csv_export.h": '#include "reservoir/checks.h"\n',
    "src/run/case_loop.h": '#include "records/case_records.h"\n',
    "src/studies/sweep.h": '#include "run/case_loop.h"\n#include "export/csv_export.h"\n',
    "src/studies/sweep.cpp": '#include "studies/sweep.h"\n#include "studies/sweep_shards.h"\n',
    "src/studies/sweep_shards.h": '#include "run/case_loop.h"\n',
    "src/cli/driver.cpp": '#include "studies/sweep.h"\n',
    "python/bindings.cpp": '#include "csv_columns.h"\n#include "cli/driver.h"\n',
    "python/csv_columns.h": "",
    "src/cli/driver.h": "",
}

# Each plant: what it shows, the lines it adds (to a file of the small tree or
# to a new one), and the words the report must hold.
PLANTS = [
    ("an include up a floor",
     {"src/io/writer.cpp": '#include "records/case_records.h"\n'},
     "src/io/writer.cpp:2: includes src/records/case_records.h: up a floor"),
    ("an include between two rooms of one floor",
     {"src/run/case_loop.h": '#include "export/csv_export.h"\n'},
     "src/run/case_loop.h:2: includes src/export/csv_export.h: src/run and src/export stand side by side"),
    ("a circle inside a room",
     {"src/studies/sweep_shards.h": '#include "studies/sweep.h"\n'},
     "circle between modules: src/studies/sweep -> src/studies/sweep_shards -> src/studies/sweep"),
    ("a circle through a header's source",
     {"src/reservoir/checks.cpp": '#include "reservoir/limits.h"\n',
      "src/reservoir/limits.h": '#include "reservoir/checks.h"\n'},
     "circle between modules: src/reservoir/checks -> src/reservoir/limits -> src/reservoir/checks"),
    ("a circle across rooms",
     {"src/records/case_records.h": '#include "reservoir/checks.h"\n'},
     "circle between modules: src/records/case_records -> src/reservoir/checks -> src/records/case_records"),
    ("a folder on no floor",
     {"src/cli/driver.cpp": '#include "extras/tool.h"\n', "src/extras/tool.h": ""},
     "src/extras: a folder of sources that stands on no floor"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


class Collect:
    def __init__(self):
        self.text = ""

    def write(self, part):
        self.text += part


def self_test():
    failures = []
    with tempfile.TemporaryDirectory(prefix="check_layers.") as temporary:
        clean = os.path.join(temporary, "clean")
        write_tree(clean, SMALL_TREE)
        report = Collect()
        if check(clean, out=report) != 0:
            failures.append("the clean small tree was refused:\n" + report.text)
        for number, (what, additions, expected) in enumerate(PLANTS):
            root = os.path.join(temporary, f"plant{number}")
            files = dict(SMALL_TREE)
            for path, line in additions.items():
                files[path] = files.get(path, "") + line
            write_tree(root, files)
            report = Collect()
            status = check(root, out=report)
            if status != 1:
                failures.append(f"{what}: status {status}, not 1:\n{report.text}")
            elif expected not in report.text:
                failures.append(f"{what}: the report lacks {expected!r}:\n{report.text}")
    for failure in failures:
        print("self-test: " + failure)
    print(f"check_layers self-test: {len(PLANTS) + 1 - len(failures)} of {len(PLANTS) + 1} trees judged right")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description="Checks that the includes of src/ and python/ go one way.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the checkout to check (default: the one this script is in)")
    parser.add_argument("--self-test", action="store_true",
                        help="plant faults in a small tree and check that each is found")
    arguments = parser.parse_args()
    if arguments.self_test:
        return self_test()
    if not os.path.isdir(os.path.join(arguments.root, "src")):
        print(f"check_layers: {arguments.root}: no src/ folder", file=sys.stderr)
        return 2
    return check(arguments.root)


if __name__ == "__main__":
    sys.exit(main())
