#!/usr/bin/env python3
"""Compares the plot file with a second drawing of its pages.

Generates random plotted decks (IECON = 2: the decks of
tools/econ_crosscheck.py and of tools/econ_input_crosscheck.py, in turn, made
to ask for plots), or takes the decks named. For each deck it runs
build/pyrald with a plot file, takes the values that the plot pages read for
each plotted case from build/econ_input_dump (its PLOT lines: the years to
plot, the yearly pattern and project volumes, the economic title), draws the
three pages of each case again (tools/plot_pages.py) and compares the plot
file byte for byte. Exit status 1 when any deck differs. Needs no gfortran.

    tools/plot_crosscheck.py [--build DIR] [--decks N] [--seed S] [--keep DIR] [--examples] [DECK ...]
"""
import glob, os, re, subprocess, sys, tempfile

from crosscheck_common import HERE, argument_parser, check_decks, random_decks, run_pyrald
import econ_crosscheck
import econ_input_crosscheck
from plot_pages import plot_file_bytes, plot_pages


def random_deck(seed):
    """A deck of either generator, in turn, whose economic cases ask for plots."""
    deck = (econ_crosscheck if seed % 2 == 0 else econ_input_crosscheck).random_deck(seed)
    return plotted(deck)


def plotted(deck):
    """The deck with every economic case asking for plots: in the control
    record of each case (the record after its title), an IECON of 1 becomes 2."""
    lines = deck.split('\n')
    title = 0
    for k, ln in enumerate(lines):
        if k == title + 1:
            lines[k] = re.sub(r'^(\s*\S+[ ,]+\S+[ ,]+\S+[ ,]+)1(?=[\s,/]|$)', r'\g<1>2', ln)
        if ln.rstrip('\r') == 'END' or ln.startswith('END '):
            title = k + 1
    return '\n'.join(lines)


def plot_values(lines):
    """The PLOT values of each plotted case, in case order."""
    cases, iecon = [], 0
    for ln in lines:
        if ln.startswith('IECON '):
            iecon = int(float(ln.split()[1]))
        elif ln.startswith('PLOT ECTITL '):
            if iecon == 2:
                cases[-1]['ECTITL'] = ln[len('PLOT ECTITL '):].ljust(80)[:80]
        elif ln.startswith('PLOT ') and iecon == 2:
            p = ln.split()
            if p[1] == 'NYRS':
                cases.append({'NYRS': float(p[2])})
            else:
                cases[-1][p[1]] = [econ_input_crosscheck.f32(x) for x in p[2:]]
    return cases


def first_difference(want, got):
    a, b = want.split(b'\r\n'), got.split(b'\r\n')
    for k, (x, y) in enumerate(zip(a, b)):
        if x != y:
            col = next(i for i in range(min(len(x), len(y)) + 1) if i == min(len(x), len(y)) or x[i] != y[i])
            return 'plot record %d (page %d) differs from column %d:\n  derived %r\n  program %r' % (
                k + 1, k // 79 + 1, col + 1, x, y)
    return 'lengths differ: derived %d records, program %d records' % (len(a), len(b))


def run_deck(deck, build, tmp):
    dump = subprocess.run([os.path.join(build, 'econ_input_dump'), deck], capture_output=True, text=True,
                          encoding='latin-1')
    if dump.returncode != 0:
        return 'econ_input_dump failed: ' + dump.stderr.strip()
    lines = dump.stdout.splitlines()
    if any(ln.startswith('FAILED ') for ln in lines):
        return None  # a case that stops with an error: the report and the other checks speak for it
    records = []
    for case in plot_values(lines):
        pages = plot_pages(case)
        if pages is None:
            return None
        records += pages
    want = plot_file_bytes(records)
    report, got, err = run_pyrald(build, deck, tmp)
    if report is None:
        return 'pyrald wrote no report: ' + err
    return None if got == want else first_difference(want, got)


def example_decks(tmp):
    """The example decks and the decks of the golden tests, and those with
    economics once more, plotted."""
    out = []
    for path in sorted(glob.glob(os.path.join(HERE, '..', 'examples', '*.dat')) +
                       glob.glob(os.path.join(HERE, '..', 'tests', 'golden', '*', '*.dat'))):
        out.append(os.path.abspath(path))
        with open(path) as f:
            text = f.read()
        if plotted(text) != text:
            copy = os.path.join(tmp, 'plotted-' + os.path.basename(path))
            with open(copy, 'w') as f:
                f.write(plotted(text))
            out.append(copy)
    return out


def main():
    ap = argument_parser(200)
    ap.add_argument('--examples', action='store_true',
                    help='also the example decks and those of the golden tests, as they are and plotted')
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    with tempfile.TemporaryDirectory() as tmp:
        decks = [os.path.abspath(d) for d in a.deck] + (example_decks(tmp) if a.examples else []) + \
            random_decks(a, tmp, random_deck, 'deck%06d.dat')
        return check_decks(decks, lambda deck: run_deck(deck, build, tmp), a.keep)


if __name__ == '__main__':
    sys.exit(main())
