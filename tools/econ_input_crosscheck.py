#!/usr/bin/env python3
"""Compares the economic input pages with a second implementation of them.

Generates random decks whose economic values favour the thresholds and branch
points (defaults at 0 or less, gravity table points, state and district rules
of the well costs, cost-level factor prices, burn-zone starts, pattern-life
boundaries, compressor peaks, released-oil base years, the print, loan,
secondary-oil, price and schedule-record options), or takes the decks named.
For each deck it runs build/pyrald and, on the reservoir values printed by
build/econ_input_dump, tools/econ_input_reference.f90 (built with gfortran),
and compares the economic input pages (from the economic banner to the end of
the case) byte for byte; then it compares, float for float, every value that
the economic input hands to the analysis after its yearly escalation (the
ECON lines of build/econ_input_dump, the #V lines of the reference): the seam
between this check and tools/econ_crosscheck.py, which starts from them.
Exit status 1 when any deck differs.

    tools/econ_input_crosscheck.py [--build DIR] [--decks N] [--seed S] [--keep DIR] [DECK ...]
"""
import os, random, struct, subprocess, sys, tempfile

from crosscheck_common import (argument_parser, build_reference, check_decks, economic_parts, random_decks,
                                run_pyrald)

def report_bytes(lines):
    """The report file's bytes for records given with their control column."""
    out = []
    for ln in lines:
        if ln.startswith('#'):
            continue
        if ln == '':
            out.append(b'\r\n')
            continue
        cc, rest = ln[0], ln[1:].encode('latin-1')
        out.append({'1': b'\x0c\r', '0': b'\r\n\r\n', '+': b'\r'}.get(cc, b'\r\n') + rest)
    return b''.join(out)


def economic_pages(report):
    """The economic input pages of every case, in case order: from the second
    banner of the case to the end of the case."""
    cases = economic_parts(report)
    return None if cases is None else b''.join(inputs for inputs, _ in cases)


def g(x):
    """A deck number: integers without a point half of the time."""
    if isinstance(x, int):
        return str(x)
    s = repr(float(x))
    return s[:-2] + '.' if s.endswith('.0') else s


def pick(R, *choices):
    return R.choice(choices)


# Values whose printed form sits on a rounding tie or next to the sign column.
TIES = (0.125, 0.375, -0.125, -0.001, -0.005, -0.04, -0.25, 0.0625, 2.5, 0.5, -0.5, 1234.25, 0.00015)


def nulls(R, line):
    """Leaves some values of a record out: null values between commas, or a
    slash that ends the record early. Such values keep what the field held."""
    toks = line.split()
    if len(toks) < 2 or R.random() < 0.7:
        return line
    if R.random() < 0.2:  # runs of equal values as r*c, left-out values as r*
        out = []
        for t in toks:
            if out and out[-1][1] == t:
                out[-1][0] += 1
            else:
                out.append([1, t])
        return " ".join(("%d*" % r if R.random() < 0.2 else "%d*%s" % (r, t)) if r > 1 else t for r, t in out)
    if R.random() < 0.5:
        vals = ["" if R.random() < 0.3 else t for t in toks]
        # a comma at the end of a record is no null value: the read would go
        # on into the next record, so a left-out last value ends with a slash
        return ",".join(vals) + ("/" if vals[-1] == "" else "")
    return " ".join(toks[:R.randint(0, len(toks) - 1)]) + " /"


def random_deck(seed):
    R = random.Random(seed)
    ncase = 1 if R.random() < 0.6 else R.randint(2, 3)
    return "".join(random_case(R, seed, k, k > 0 and R.random() < 0.15) for k in range(ncase))


def random_case(R, seed, case, no_economics):
    gravity = pick(R, 25., 40., 45., 30., 20., 10., -16., -20., 34., 8., -37., -40., 12.5, 35., 33.9, 15.)
    pay = pick(R, 20., 20., 60., 45., 100.)
    hbzmax = pick(R, 0., 0., 20., 15., 30.)
    depth = pick(R, 1000., 1000., 2500., 500., 4000., 0., 6000., 1234.5)
    area = pick(R, 160., 160., 80., 640., 0.)  # 0: the case is in error (NPTS = 0)
    if R.random() < 0.05:
        depth = 1234.25
    reservoir = ["%s 500. 0." % g(depth), "%s 500. 0.30" % g(pay), "0.70 0. 0.30", "%s 100. 1.05 1.0" % g(gravity),
                 "%s 8. %s -1. %s %s" % (g(area), pick(R, "0.", "0.", "93.95", "300."), pick(R, "0.", "0.3", "0.9"),
                                         g(hbzmax))]
    if case > 0:
        reservoir = [nulls(R, r) for r in reservoir]
    L = ["RANDOM ECONOMIC INPUT CASE %d.%d" % (seed, case), "0 0 0 %d" % (0 if no_economics else 1)] + reservoir
    if no_economics:
        return "\n".join(L + ["END"]) + "\n"
    L.append("ECONOMICS OF CASE %d.%d" % (seed, case))
    n = pick(R, 1, 2, 3, 5, 8, 10, 15, 20, 30, 40, 50, R.randint(1, 50))
    state = pick(R, 1, 3, 4, 6, 9, 15, 17, 17, 26, 27, 30, 30, 42, 42, 42, 50, 52, 53, 53, 0, -3,
                 2, 5, 11, 25, 33, 40, 43, 49, 10, 23, 39, 35, 36, 46, 51, R.randint(1, 53))
    dist = pick(R, 0, 1, 2, 8, 39, 40, 41, 55, 69, 70, 89, 90, 91, 99, 100, 101, -5, R.randint(0, 120))
    iprtec = pick(R, 1, 1, 1, 0, 2, -1)
    iprcin = pick(R, 0, 1, 1, 2, -1)
    ntang = pick(R, 0, 0, 1, 2, 3, -1)
    nintg = pick(R, 0, 0, 1, 2, 3, -2)
    isecdf = pick(R, 0, 0, 1, 2, -1)
    iborrw = pick(R, 0, 1, -1, 2)
    L.append("%d %d %d %d %d %d %d %d %d %d %d" % (n, state, dist, iprtec, R.randint(0, 2), iprcin, ntang, nintg,
                                                   R.randint(0, 1), isecdf, iborrw))
    if iborrw:
        L.append("%s %s %d %d" % (g(pick(R, 0., 10., 25., -5., 100., 12.3456)), g(pick(R, 0., 8., 12., -1., 15.0005)),
                                  pick(R, 0, 1, 3, -2), pick(R, 0, 5, 8, -1)))
    z = lambda *more: g(pick(R, 0., 0., -1., *more) if R.random() < 0.9 else R.choice(TIES))
    L.append(" ".join([z(900., 1000.), z(40., 50.), z(60., 75.), z(20000., 26500.), z(80., 100., 150.),
                       z(400., 500.)]))
    L.append(" ".join([z(5000., 12000.), z(0.15, 0.125), z(0.2), z(0.05, 0.03), z(0.06)]))
    L.append(" ".join([z(3., 6., 0.005), z(500., 1000., 123.45), z(0.1, 0.00004, 0.00005, 0.00006, 0.2)]))
    wpp = [pick(R, 0., 0., 1., 2., 0.5, -1., R.choice(TIES)) for _ in range(4)]
    if R.random() < 0.3:
        wpp = [0., 0., 0., 0.]
    if R.random() < 0.1:
        wpp = [1., -1., 0., 0.]
    L.append(" ".join(g(w) for w in wpp))
    L.append(" ".join([z(0.12, 0.1), g(pick(R, 0., 0.05, -0.02, 0.03, -0.1)), z(0.125, 0.2), z(0.046, 0.05),
                       z(0.46, 0.34), z(0.1), g(pick(R, 0., 0., 7., 3.5, -2., 5.)), z(0.06)]))
    L.append(" ".join([z(0.3, 0.5), z(1989., 1991.), z(1993., 1995.),
                       g(pick(R, 0., 0., 1985., 1979., 1983., 1987.33, 1980., 1970., 1988., 1987., 1986., 1990., 2000., -1.)),
                       z(20., 30.)]))
    L.append(" ".join([g(pick(R, 0., 10., 50., 100., -3., 7.)), g(pick(R, 0., 0., 5., -1.)),
                       g(pick(R, 0., 15., 10., 100., 150., 99., -5., 50.))]))
    if isecdf == 1:
        sec = [g(pick(R, 0., 5., 2.5, 12.)) for _ in range(n)]
        L += [" ".join(sec[k:k + 10]) for k in range(0, n, 10)]
    L.append(" ".join(g(pick(R, 0., 0., 0.02, 0.05, -0.01)) for _ in range(6)))
    mode = R.randint(0, 4)
    starts = []
    for i in range(n):
        if mode == 0:
            starts.append(pick(R, 0., 0., 1., 2., 0.5))
        elif mode == 1:
            starts.append(1. if i < R.randint(1, 3) else 0.)
        elif mode == 2:
            starts.append(pick(R, 0.01, 0.011, 0.009, 1., 0.))
        elif mode == 3:
            starts.append(pick(R, 1., 2., 3., 0.25))
        else:
            starts.append(pick(R, 0., -1., 1., 10.))
    L += [" ".join(g(s) for s in starts[k:k + 10]) for k in range(0, n, 10)]
    if iprcin > 0:
        p = pick(R, 0., 8., 15., 30., 45., 60., 29.99, 30.01, 100., -5.)
        L += ["%s %s %s" % (g(0.8 * p), g(p), g(1.2 * p)),
              pick(R, "15000. 18000. 21000.", "0. 0. 0.", "1. 2. 3.", "-1. 20000. 5."),
              pick(R, "2.5 3. 3.5", "0. 0. 0.", "1. 0.5 9."),
              pick(R, "0.05 0.06 0.07", "0. 0. 0.", "0.01 0.02 0.03")]
    # a left-out pattern year keeps the year of the schedule record before
    year = lambda first: "" if not first and R.random() < 0.15 else "%d" % R.randint(1, min(n + 1, 6))
    for m in range(max(ntang, 0)):
        L.append("%s,%s,%s,%s" % (year(m == 0), g(pick(R, 80000., 0.)), g(pick(R, 100000., 0., -5.)),
                                  g(pick(R, 120000., 90000.))))
    for m in range(max(nintg, 0)):
        L.append("%s,%s,%s,%s" % (year(m == 0 and ntang <= 0), g(pick(R, 40000., 0.)), g(pick(R, 50000., 0.)),
                                  g(pick(R, 60000., 1.))))
    if case > 0:  # the loan and fixed-length economic records (E2 to E9) may leave values out
        last = 9 + 7 + (1 if iborrw else 0)
        L = L[:9] + [nulls(R, r) for r in L[9:last]] + L[last:]
    return "\n".join(L + ["END"]) + "\n"


def handed_on(lines, mark):
    """The values handed to the analysis, case by case: for each economic
    case a dict of name to floats, from the lines that begin with mark."""
    cases = []
    for ln in lines:
        if ln.startswith(mark):
            p = ln.split()
            if p[1] == 'F1':  # the first value of each case
                cases.append({})
            cases[-1][p[1]] = [f32(x) for x in p[2:]]
    return cases


def f32(text):
    return struct.unpack('f', struct.pack('f', float(text)))[0]


def value_difference(ours, theirs):
    """None when the program hands the analysis of every economic case the
    values the reference has after its escalation, else the first difference."""
    if len(ours) != len(theirs):
        return 'values of %d economic cases from the reference, of %d from the program' % (len(theirs), len(ours))
    for case, (mine, want) in enumerate(zip(ours, theirs)):
        for name, vals in want.items():
            got = mine.get(name)
            if got is None:
                return 'case %d: the program hands on no %s' % (case + 1, name)
            for i, (x, y) in enumerate(zip(vals, got)):
                if x != y and (x == x or y == y):
                    return 'case %d: %s(%d) handed to the analysis: reference %r, program %r' % (case + 1, name,
                                                                                                   i + 1, x, y)
    return None


def run_deck(deck, build, ref, tmp):
    dump = subprocess.run([os.path.join(build, 'econ_input_dump'), deck], capture_output=True, text=True)
    if dump.returncode != 0:
        return 'econ_input_dump failed: ' + dump.stderr.strip()
    dump_path = os.path.join(tmp, 'dump.txt')
    dumped = dump.stdout.splitlines()
    with open(dump_path, 'w') as f:
        f.write(''.join(ln + '\n' for ln in dumped if not ln.startswith(('ECON ', 'PLOT ', 'FAILED '))))
    theirs = subprocess.run([ref, deck, dump_path], capture_output=True, text=True, encoding='latin-1')
    if theirs.returncode != 0:
        return 'reference failed: ' + theirs.stderr.strip()
    ref_lines = theirs.stdout.split('\n')[:-1]
    want = report_bytes(ref_lines)
    report, _, err = run_pyrald(build, deck, tmp)
    if report is None:
        return 'pyrald wrote no report: ' + err
    got = economic_pages(report)
    if got is None:
        return 'no economic pages in the report: ' + err
    if got == want:
        return value_difference(handed_on(dumped, 'ECON '), handed_on(ref_lines, '#V '))
    a, b = want.split(b'\r\n'), got.split(b'\r\n')
    for k, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return 'line %d differs:\n  reference %r\n  program   %r' % (k + 1, x, y)
    return 'lengths differ: reference %d lines, program %d lines' % (len(a), len(b))


def main():
    ap = argument_parser(1000)
    ap.add_argument('--quiet', action='store_true', help='print only the summary and the first lines of each fault')
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    with tempfile.TemporaryDirectory() as tmp:
        ref = build_reference(tmp, 'econ_input_reference.f90')
        decks = [os.path.abspath(d) for d in a.deck] + random_decks(a, tmp, random_deck, 'deck%06d.dat')
        return check_decks(decks, lambda deck: run_deck(deck, build, ref, tmp), a.keep)


if __name__ == '__main__':
    sys.exit(main())
