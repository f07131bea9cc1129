#!/usr/bin/env python3
"""Compares a run on several threads with a run on one.

Generates long random decks, each made of the cases of many decks of the other
cross-checks' generators (economic cases with and without plots, later cases
that leave values out and keep the last case's, cases without economics,
cases with incomplete input, values that overflow), or takes the decks named.
Runs build/pyrald on each with --jobs 1 and with --jobs N and compares the
report, the plot file, the standard output, the error stream and the exit
status byte for byte (without --jobs N: against a run with the default, one
thread per core). With --exports both runs also write every export (--csv,
--svg, --html), compared as tools/comparable_outputs.py compares them (the
page's footer and the manifests' account of the run aside, every file byte
for byte). Exit status 1 when any deck differs. Needs no gfortran.

    tools/jobs_crosscheck.py [--build DIR] [--decks N] [--seed S] [--cases C] [--jobs N] [--exports] [--keep DIR]
                             [DECK ...]
"""
import os, random, shutil, subprocess, sys, tempfile

import comparable_outputs

from crosscheck_common import argument_parser, check_decks, random_decks
import econ_crosscheck
import econ_input_crosscheck
import plot_crosscheck


def reservoir_case(R, k):
    """A case without economics: sized or with a given rate, now and then
    incomplete (no area) or with values left out."""
    def v(x):
        return '' if R.random() < 0.2 else '%g' % x
    return '\n'.join(['RESERVOIR CASE %d' % k, '0 0 %d 0' % R.randint(0, 1),
                      '%s,%s,0' % (v(R.choice([500., 2500., 6000.])), v(R.choice([200., 1500.]))),
                      '%s,%s,%g' % (v(R.choice([5., 20., 80.])), v(R.choice([100., 900.])), R.choice([0.2, 0.3])),
                      '%s 0 %s' % (R.choice(['0.7', '0.5']), R.choice(['0', '0.3'])),
                      '%s %s 1.05 1.0' % (R.choice(['12', '20', '35']), R.choice(['0', '500'])),
                      '%s %d %s -1 0 0' % (R.choice(['160', '40', '0']), R.randint(2, 40), R.choice(['0', '93.95'])),
                      'END']) + '\n'


def random_deck(seed, cases):
    """About 'cases' cases from every generator, in a random order."""
    R = random.Random(seed)
    parts = []
    while sum(p.count('\nEND\n') + p.startswith('END\n') for p in parts) < cases:
        s = R.randint(0, 10 ** 6)
        kind = R.randint(0, 3)
        if kind == 0:
            parts.append(econ_crosscheck.random_deck(s))
        elif kind == 1:
            parts.append(econ_input_crosscheck.random_deck(s))
        elif kind == 2:
            parts.append(plot_crosscheck.random_deck(s))
        else:
            parts.append(reservoir_case(R, s))
    return ''.join(parts)


EXPORTS = (('--csv', 'csv'), ('--svg', 'svg'), ('--html', 'html'))


def run(build, deck, tmp, jobs, exports=False):
    """What a run of build/pyrald with --jobs 'jobs' leaves: its report, plot
    file, standard output, error stream and status (and with exports, each
    export file as comparable_outputs compares it)."""
    report, plot = os.path.join(tmp, 'report.txt'), os.path.join(tmp, 'plot.txt')
    for f in (report, plot):
        if os.path.exists(f):
            os.remove(f)
    threads = ['--jobs', str(jobs)] if jobs else []
    dirs = []
    if exports:
        for option, name in EXPORTS:
            d = os.path.join(tmp, name)
            shutil.rmtree(d, ignore_errors=True)
            threads += [option, d]
            dirs.append(d)
    prog = subprocess.run([os.path.join(build, 'pyrald')] + threads + [deck, report, plot], capture_output=True)
    # The export directories are named on the command line: the messages
    # name them alike in both runs.
    out = {'stdout': prog.stdout, 'stderr': prog.stderr, 'status': prog.returncode}
    for name, f in (('report', report), ('plot file', plot)):
        out[name] = open(f, 'rb').read() if os.path.exists(f) else None
    for d in dirs:
        for name, data in comparable_outputs.files_under(d).items():
            out[os.path.join(os.path.basename(d), name)] = comparable_outputs.comparable(name, data)
    return out


def main():
    ap = argument_parser(20)
    ap.add_argument('--cases', type=int, default=60, help='cases in each generated deck')
    ap.add_argument('--jobs', type=int, help='threads of the run compared with one (default: one per core)')
    ap.add_argument('--exports', action='store_true', help='both runs also write --csv, --svg and --html')
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    with tempfile.TemporaryDirectory() as tmp:
        decks = list(a.deck) + random_decks(a, tmp, lambda s: random_deck(s, a.cases), 'jobs_%d.dat')

        def check(deck):
            one, many = run(build, deck, tmp, 1, a.exports), run(build, deck, tmp, a.jobs, a.exports)
            differ = sorted(k for k in set(one) | set(many) if one.get(k) != many.get(k))
            many_threads = '--jobs %d' % a.jobs if a.jobs else 'one thread per core'
            return 'with %s, %s differ' % (many_threads, ', '.join(differ)) if differ else None

        return check_decks(decks, check, a.keep)


if __name__ == '__main__':
    sys.exit(main())
