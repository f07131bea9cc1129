#!/usr/bin/env python3
"""Compares the economic analysis with a second implementation of it.

Generates random economic decks (or takes the decks named), runs each through
build/econ_dump, feeds the economic case data it prints to
tools/econ_reference.f90 (built with gfortran) and compares every stored
result float for float. Exit status 1 when any value differs.

    tools/econ_crosscheck.py [--build DIR] [--decks N] [--seed S] [DECK ...]
"""
import argparse, os, random, struct, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(text):
    return struct.unpack('f', struct.pack('f', float(text)))[0]


def fields(lines):
    out = {}
    for ln in lines:
        p = ln.split()
        if p and p[0] not in ('OUT', 'TRACE'):
            out[p[0]] = [f32(x) for x in p[1:]]
    return out


def trace(lines):
    return [ln for ln in lines if ln.startswith('TRACE ')]


def random_deck(seed):
    R = random.Random(seed)
    n = R.randint(1, 50)
    borrow, iprcin = R.randint(0, 1), R.randint(0, 1)
    ntang, nintg = R.randint(0, 2), R.randint(0, 2)
    L = ["RANDOM ECONOMIC CASE %d" % seed, "0 0 0 1", "1000. 500. 0.", "20. 500. 0.30", "0.70 0. 0.30",
         "%g 100. 1.05 1.0" % R.choice([12., 16., 16.1, 20., 25., 35.]),
         "160. 8. %s -1. 0. 0." % R.choice(["0.", "0.", "93.95"]), "ECONOMICS OF CASE %d" % seed,
         "%d %d %d %d %d %d %d %d %d 0 %d" % (n, R.choice([1, 4, 5, 42, 50, 53, 30]), R.randint(1, 8), R.randint(0, 2),
                                              R.randint(0, 1), iprcin, ntang, nintg, R.randint(0, 1), borrow)]
    if borrow:
        L.append("%g %g %d %d" % (R.choice([0, 10, 25, 50, 100]), R.choice([0, 8, 12, 15]), R.randint(0, 8),
                                  R.randint(0, 12)))
    L += ["0. 0. 0. 0. 0. 0.", "0. 0. 0. 0. 0.",
          "%g %g %g" % (R.choice([0, 3, 6, 12]), R.choice([0, 100, 1000, 5000]), R.choice([0, 0.05, 0.2])),
          "%g 0. %g 0." % (R.choice([1, 2]), R.choice([0, 1])),
          "%g %g 0.125 %g %g %g %g %g" % (R.choice([0, 0.1, 0.15]), R.choice([0, 0.03, 0.06]), R.choice([0, 0.05]),
                                          R.choice([0, 0.46, 0.34]), R.choice([0, 0.1]),
                                          R.choice([0, 0, 3.5, 5, 7, 0.5]), R.choice([0, 0.05])),
          "%g %g %g %g 0." % (R.choice([0, 0.3, 0.5]), R.choice([0, 1989, 1991]), R.choice([0, 1993, 1995]),
                              R.choice([0, 1980, 1980.5, 1983, 1985, 1987])),
          "%g 0. 0." % R.choice([0, 10, 50]),
          " ".join("%g" % R.choice([0, 0.02, 0.05]) for _ in range(6))]
    starts = [R.choice([0, 0, 1, 2, 0.5]) for _ in range(n)]
    L += [" ".join("%g" % s for s in starts[k:k + 10]) for k in range(0, n, 10)]
    if iprcin:
        p = R.choice([8., 15., 30., 45.])
        L += ["%g %g %g" % (0.8 * p, p, 1.2 * p), "15000. 20000. 25000.", "2.5 3. 3.5", "0.05 0.07 0.09"]
    L += ["%d 80000. 100000. %g" % (R.randint(1, 5), R.choice([120000., 90000.])) for _ in range(ntang)]
    L += ["%d 40000. 50000. 60000." % R.randint(1, 5) for _ in range(nintg)]
    return "\n".join(L + ["END"]) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default=os.path.join(HERE, '..', 'build'))
    ap.add_argument('--decks', type=int, default=500)
    ap.add_argument('--seed', type=int, default=0)
    ap.add_argument('deck', nargs='*')
    a = ap.parse_args()
    dump = os.path.join(a.build, 'econ_dump')
    with tempfile.TemporaryDirectory() as tmp:
        ref = os.path.join(tmp, 'econ_reference')
        subprocess.run(['gfortran', '-O1', '-ffp-contract=off', '-finit-real=zero', '-finit-integer=0',
                        os.path.join(HERE, 'econ_reference.f90'), '-o', ref], check=True, cwd=tmp)
        decks = list(a.deck)
        for s in range(a.seed, a.seed + (0 if a.deck else a.decks)):
            path = os.path.join(tmp, 'deck%05d.dat' % s)
            with open(path, 'w') as f:
                f.write(random_deck(s))
            decks.append(path)
        bad_decks = 0
        for deck in decks:
            run = subprocess.run([dump, deck], capture_output=True, text=True)
            if run.returncode != 0:
                print('%s: econ_dump failed: %s' % (deck, run.stderr.strip()))
                bad_decks += 1
                continue
            lines = run.stdout.splitlines()
            k = lines.index('OUT')
            with open(os.path.join(tmp, 'econ_in.txt'), 'w') as f:
                f.write('\n'.join(lines[:k]) + '\n')
            mine = fields(lines[k + 1:])
            ref_lines = subprocess.run([ref], capture_output=True, text=True, cwd=tmp).stdout.splitlines()
            theirs = fields(ref_lines)
            diffs = [(name, i + 1, x, y) for name, vals in theirs.items()
                     for i, (x, y) in enumerate(zip(vals, mine.get(name, []))) if x != y and (x == x or y == y)]
            traced = mine.get('IPRTEC', [0])[0] > 1
            if (trace(ref_lines) if traced else []) != trace(lines[k + 1:]):
                diffs.append(('trace', 0, trace(ref_lines), trace(lines[k + 1:])))
            if diffs:
                bad_decks += 1
                print('%s: %d values differ, first: %s(%d) reference %r, program %r' % ((deck, len(diffs)) + diffs[0]))
                if a.deck == []:
                    with open(deck) as f:
                        print(f.read())
        print('%d decks, %d with differences' % (len(decks), bad_decks))
        return 1 if bad_decks else 0


if __name__ == '__main__':
    sys.exit(main())
