#!/usr/bin/env python3
"""Compares the economic analysis and its report pages with a second
implementation of them.

Generates random economic decks (or takes the decks named), runs each through
build/econ_dump, feeds the economic case data it prints to
tools/econ_reference.f90 (built with gfortran) and compares every stored
result float for float; then prints the analysis pages from the reference's
values (tools/econ_pages.py) and compares them byte for byte with the report
of build/pyrald on the same deck, from the first record of the analysis to
the end of the case. Exit status 1 when anything differs.

    tools/econ_crosscheck.py [--build DIR] [--decks N] [--seed S] [--keep DIR] [DECK ...]
"""
import os, random, struct, subprocess, sys, tempfile

from crosscheck_common import argument_parser, build_reference, check_decks, economic_parts, random_decks, run_pyrald
from econ_pages import pages
from fortran_format import fedit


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
    """The trace steps; the reference's values edited as the report does."""
    out = []
    for ln in lines:
        if not ln.startswith('TRACE '):
            continue
        if len(ln) == len('TRACE ') + 49:
            out.append(ln)
            continue
        p = ln.split()
        k, xold, f, x, g = int(p[1]), f32(p[2]), f32(p[3]), f32(p[4]), f32(p[5])
        out.append('TRACE   %5d%s%s%s  %s' % (k, fedit(xold, 10, 4), fedit(f, 10, 2), fedit(x, 10, 4), fedit(g, 10, 3)))
    return out


def page_values(case_lines, ref_lines):
    """What econ_pages.pages takes: the case data the report reads and the
    reference's values."""
    case = {p[0]: p[1] for p in (ln.split(None, 1) for ln in case_lines) if len(p) == 2}
    title = next(ln for ln in case_lines if ln.startswith('ECTITL '))[7:]
    case = {'NPRJYR': int(float(case['NPRJYR'])), 'IPRTEC': int(float(case['IPRTEC'])),
            'IBORRW': int(float(case['IBORRW'])), 'ECTITL': title.ljust(80)[:80]}
    ref = {'MEAN': [], 'TRACE': [], 'TRACED': 'ITERATED' in ref_lines}
    for ln in ref_lines:
        p = ln.split()
        if p and p[0] in ('MEAN', 'TRACE'):
            ref[p[0]].append([f32(x) for x in p[1:]])
        elif p and (p[0].startswith('P_') or p[0] == 'ECLIFE'):
            ref[p[0]] = [f32(x) for x in p[1:]]
    return case, ref


def page_difference(deck, wants, build, tmp):
    """None when build/pyrald prints the analysis pages of the deck's cases
    as wants, else the first difference."""
    report, _, err = run_pyrald(build, deck, tmp)
    if report is None:
        return 'pyrald wrote no report: ' + err
    cases = economic_parts(report)
    if cases is None or len(cases) != len(wants):
        return 'not %d economic parts in the report' % len(wants)
    for case, ((_, got), want) in enumerate(zip(cases, wants)):
        if got == want:
            continue
        a, b = want.split(b'\r\n'), got.split(b'\r\n')
        for k, (x, y) in enumerate(zip(a, b)):
            if x != y:
                return 'case %d, page line %d differs:\n  reference %r\n  program   %r' % (case + 1, k + 1, x, y)
        return 'case %d, pages differ in length: reference %d lines, program %d lines' % (case + 1, len(a), len(b))
    return None


def random_deck(seed):
    """One random economic case; now and then a second one after it, whose
    pages must not depend on the first."""
    deck = random_case(seed)
    return deck + random_case(seed + 1000000) if seed % 4 == 3 else deck


def random_case(seed):
    R = random.Random(seed)
    C = R.choice
    n = C([R.randint(1, 12)] * 4 + [50] * 2 + [R.randint(13, 49)] * 4)  # short blocks and full pages
    borrow, iprcin, isecdf = C([0, 0, 0, 1, 1, 2, -1]), R.randint(0, 1), C([0, 0, 1])
    ntang, nintg = R.randint(0, 3), R.randint(0, 3)
    big = C([1.0] * 9 + [1e30])  # now and then a value that overflows
    L = ["RANDOM ECONOMIC CASE %d" % seed, "0 0 0 %d" % C([1, 1, 1, 2]), "%g 500. 0." % C([1000., 3000., 6000.]),
         "%g 500. 0.30" % C([20., 60.]), "0.70 0. 0.30",
         "%g 100. 1.05 1.0" % C([12., 16., 16.1, 20., 25., 35., 0.]),
         "160. 8. %s -1. 0. %s" % (C(["0.", "0.", "93.95"]), C(["0.", "0.", "20."])), "ECONOMICS OF CASE %d" % seed,
         "%d %d %d %d %d %d %d %d %d %d %d" % (n, C([1, 4, 5, 42, 50, 53, 30, 0]), R.randint(1, 8), C([0, 1, 2, 2, 3, -1]),
                                              C([0, 1, 2]), iprcin, ntang, nintg, C([0, 1, -1]), isecdf, borrow)]
    if borrow:
        L.append("%g %g %d %d" % (C([0, 10, 25, 50, 100, 0.001]), C([0, 8, 12, 15, 0.5]), R.randint(-1, 8),
                                  R.randint(-1, 12)))
    L += ["%g %g %g %g %g %g" % tuple(C([0., 0., 500., 2000.]) for _ in range(6)),
          "%g %g %g %g %g" % tuple(C([0., 0., 0.05, 0.2]) for _ in range(5)),
          "%g %g %g" % (C([0, 3, 6, 12, -2]), C([0, 100, 1000, 5000]), C([0, 0.05, 0.2, 0.5])),
          "%g %g %g %g" % (C([1, 2]), C([0, 1]), C([0, 1]), C([0, 1])),
          "%g %g %g %g %g %g %g %g" % (C([0, 0.1, 0.15, 0.3]), C([0, 0.03, 0.06, -0.02]), C([0, 0.125]),
                                       C([0, 0.05]), C([0, 0.46, 0.34]), C([0, 0.1]),
                                       C([0, 0, 3.5, 5, 7, 0.5, 1]), C([0, 0.05])),
          "%g %g %g %g %g" % (C([0, 0.3, 0.5]), C([0, 1989, 1991]), C([0, 1993, 1995, 1990]),
                              C([0, 1980, 1980.5, 1983, 1985, 1987, 1992]), C([0, 0, 20, 35])),
          "%g %g %g" % (C([0, 10, 50, 400]), C([0, 0, 30]), C([0, 0, 10, 40]))]
    if isecdf == 1:
        sec = ["%g" % C([0, 5, 20]) for _ in range(n)]
        L += [" ".join(sec[k:k + 10]) for k in range(0, n, 10)]
    L.append(" ".join("%g" % C([0, 0.02, 0.05, 0.1]) for _ in range(6)))
    starts = [C([0, 0, 1, 2, 0.5, 3]) for _ in range(n)]
    L += [" ".join("%g" % s for s in starts[k:k + 10]) for k in range(0, n, 10)]
    if iprcin:
        p = C([8., 15., 30., 45., 0.]) * big
        L += ["%g %g %g" % (0.8 * p, p, 1.2 * p),
              "%g %g %g" % C([(15000., 20000., 25000.), (0., 0., 0.), (30000., 20000., 10000.)]),
              "%g %g %g" % C([(2.5, 3., 3.5), (0., 0., 0.), (4., 3., 2.)]),
              "%g %g %g" % C([(0.05, 0.07, 0.09), (0., 0., 0.)])]
    for _ in range(ntang):
        L.append("%d %g %g %g" % (R.randint(1, 6), 80000., C([100000., 300000.]), C([120000., 90000.])))
    for _ in range(nintg):
        L.append("%d %g %g %g" % (R.randint(1, 6), 40000., C([50000., 150000.]), 60000.))
    return "\n".join(L + ["END"]) + "\n"


def split_cases(deck):
    """The cases of a deck, each up to and with its "END" record."""
    cases, lines = [], []
    with open(deck) as f:
        for ln in f:
            lines.append(ln)
            if ln.rstrip('\r\n') == 'END' or ln.startswith('END '):
                cases.append(''.join(lines))
                lines = []
    return cases


def check_case(dump, ref, tmp):
    """The value differences of tmp/case.dat, the first case of a deck, and
    the analysis pages the reference's values give (none for a case without
    economics); None and the reason when the dump fails."""
    run = subprocess.run([dump, os.path.join(tmp, 'case.dat')], capture_output=True, text=True)
    if run.returncode == 1:  # a case without economics
        return [], None
    if run.returncode != 0:
        return None, 'econ_dump failed: ' + run.stderr.strip()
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
    return diffs, pages(*page_values(lines[:k], ref_lines))


def main():
    ap = argument_parser(500)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    dump = os.path.join(build, 'econ_dump')
    with tempfile.TemporaryDirectory() as tmp:
        ref = build_reference(tmp, 'econ_reference.f90', '-finit-real=zero', '-finit-integer=0')
        decks = [os.path.abspath(d) for d in a.deck] + random_decks(a, tmp, random_deck, 'deck%05d.dat')

        def check(deck):
            faults, wants = [], []
            for n, case in enumerate(split_cases(deck)):
                with open(os.path.join(tmp, 'case.dat'), 'w') as f:
                    f.write(case)
                diffs, want = check_case(dump, ref, tmp)
                if diffs is None:
                    faults.append('case %d: %s' % (n + 1, want))
                    break
                if diffs:
                    faults.append('case %d: %d values differ, first: %s(%d) reference %r, program %r'
                                  % ((n + 1, len(diffs)) + diffs[0]))
                if want is not None:
                    wants.append(want)
            else:
                why = page_difference(deck, wants, build, tmp)
                if why:
                    faults.append(why)
            return '\n  '.join(faults)

        return check_decks(decks, check, a.keep)


if __name__ == '__main__':
    sys.exit(main())
