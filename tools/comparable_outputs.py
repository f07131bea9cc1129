#!/usr/bin/env python3
"""The outputs of two runs that must write the same files, compared as the
tests compare them (tests/support/manifest_reader.h, comparable_file): a
run.json as the files it lists, the HTML page's digest and size aside, and
an HTML page without the footer's account of the run (its command line, its
time and the deck's name and digest differ between such runs). Every other
file byte for byte.

    tools/comparable_outputs.py TREE_A TREE_B

Names every file that differs or is in one tree only; exit status 0 when
none does, 1 otherwise.
"""

import json
import os
import re
import sys

MADE = re.compile(rb'<dl class="made">.*?</dl>', re.S)


def comparable(name, data):
    """The bytes of a file as two such runs must agree on them."""
    if os.path.basename(name) == 'run.json':
        files = json.loads(data)['files']
        for f in files:
            if f['name'].endswith('.html'):
                f.pop('sha256', None)
                f.pop('size', None)
        return json.dumps(files, indent=1).encode()
    if name.endswith('.html'):
        return MADE.sub(b'', data, count=1)
    return data


def files_under(top):
    found = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                found[os.path.relpath(path, top)] = f.read()
    return found


def first_difference(a, b):
    n = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return 'first differs at byte %d of %d/%d' % (n, len(a), len(b))


def differences(want, got):
    """What differs between two {name: bytes} maps, one line a file."""
    problems = []
    for name in sorted(set(got) | set(want)):
        if name not in got:
            problems.append(name + ': not written')
        elif name not in want:
            problems.append(name + ': written, the reference wrote none')
        else:
            a, b = comparable(name, want[name]), comparable(name, got[name])
            if a != b:
                problems.append(name + ': ' + first_difference(a, b))
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().split('\n\n')[1].strip())
        return 2
    problems = differences(files_under(sys.argv[1]), files_under(sys.argv[2]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
