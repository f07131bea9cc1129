#!/usr/bin/env python3
"""Runs a build for another platform beside the Linux x86-64 build on the same
decks and compares what they write, byte for byte: the report, the plot file,
the CSV tables, the SVG charts, the HTML page, standard output and the exit
status. A run.json is compared by the files it lists (their names, sizes and
digests: the other system's SHA-256 against libcrypto's), the HTML page
without its footer, as tools/comparable_outputs.py does.

    tools/platform_crosscheck.py --reference BUILD/pyrald --candidate PROGRAM
        [--runner 'wine'] [--windows-paths] [--decks N] [--seed S] [--jobs J]
        [--keep DIR] [DECK...]

The decks: the ones named, else the example decks, the decks of the golden
tests and N generated decks of each cross-check's generator (economic input,
economic analysis, plot file, long decks of many cases) from seed S on. With
--windows-paths (a Windows build under Wine) the candidate is given its deck
as a Windows name, a drive letter and backslashes (Z:\\tmp\\...), every
second deck with CRLF line ends, and no TMPDIR (its scratch copy goes to
%TEMP%, which Wine takes from the registry: tools/windows_check.sh sets it).

Exit status 0 when every deck gave the same bytes, 1 when any differed (each
named), 2 on a usage error or when a program cannot be run.
"""

import argparse
import concurrent.futures
import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import comparable_outputs  # noqa: E402
import econ_crosscheck  # noqa: E402
import econ_input_crosscheck  # noqa: E402
import jobs_crosscheck  # noqa: E402
import plot_crosscheck  # noqa: E402

GENERATORS = (
    ('econ_input', econ_input_crosscheck.random_deck),
    ('econ', econ_crosscheck.random_deck),
    ('plot', plot_crosscheck.random_deck),
    ('cases', lambda seed: jobs_crosscheck.random_deck(seed, 20)),
)


def fixed_decks():
    return sorted(glob.glob(os.path.join(ROOT, 'examples', '*.dat')) +
                  glob.glob(os.path.join(ROOT, 'tests', 'golden', '*', '*.dat')))


def windows_name(path):
    """The name Wine gives a Linux path: drive Z: is the root."""
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def run(command, cwd, env):
    """Exit status and standard output; the outputs stay in cwd."""
    p = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    return p.returncode, p.stdout, p.stderr


files_under = comparable_outputs.files_under
first_difference = comparable_outputs.first_difference


class Check:
    def __init__(self, a, tmp):
        self.a, self.tmp = a, tmp
        self.runner = shlex.split(a.runner) if a.runner else []

    def outputs_args(self, name):
        return [name + '.report', name + '.plot', '--csv', 'csv', '--svg', 'svg', '--html', 'html']

    def compare(self, index, deck):
        """None when both builds wrote the same, else what differs."""
        work = os.path.join(self.tmp, 'run%05d' % index)
        ref, cand = (os.path.join(work, d) for d in ('reference', 'candidate'))
        for d in (ref, cand):
            os.makedirs(d)
        env = dict(os.environ)
        r_status, r_out, r_err = run([self.a.reference, deck] + self.outputs_args('out'), ref, env)
        cand_deck = deck
        if self.a.windows_paths:
            if index % 2:  # the same deck with CRLF line ends
                cand_deck = os.path.join(work, os.path.basename(deck))
                with open(deck, 'rb') as f:
                    text = f.read()
                with open(cand_deck, 'wb') as f:
                    f.write(text.replace(b'\r\n', b'\n').replace(b'\n', b'\r\n'))
            cand_deck = windows_name(cand_deck)
            env.pop('TMPDIR', None)
        c_status, c_out, c_err = run(self.runner + [self.a.candidate, cand_deck] + self.outputs_args('out'), cand, env)
        problems = []
        if r_status != c_status:
            problems.append('exit status %d, reference %d: %s' % (c_status, r_status, c_err.decode('latin-1')[-300:]))
        if r_out != c_out:
            problems.append('standard output: ' + first_difference(r_out, c_out))
        got, want = files_under(cand), files_under(ref)
        # The page names the deck as it was given (at its top and over the
        # folded deck at its end).
        if 'html/index.html' in got:
            got['html/index.html'] = got['html/index.html'].replace(cand_deck.encode(), deck.encode())
        # run.json and the page's footer as the tests compare them: the
        # digests both systems' SHA-256 gave of every file they list.
        problems += comparable_outputs.differences(want, got)
        if not problems:
            shutil.rmtree(work)
        return '; '.join(problems) or None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0],
                                 epilog='Exit status: 0 the same bytes, 1 differences, 2 cannot run.')
    ap.add_argument('--reference', required=True, help='the Linux x86-64 pyrald')
    ap.add_argument('--candidate', required=True, help='the program of the other platform')
    ap.add_argument('--runner', default='', help="what runs the candidate ('wine', 'qemu-aarch64 -L /usr/aarch64-linux-gnu')")
    ap.add_argument('--windows-paths', action='store_true', help='Windows names and CRLF decks (Wine)')
    ap.add_argument('--decks', type=int, default=50, help='generated decks of each generator (default 50)')
    ap.add_argument('--seed', type=int, default=0)
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--keep', help='directory to copy the differing decks to')
    ap.add_argument('deck', nargs='*')
    a = ap.parse_args()
    for program in (a.reference, a.candidate):
        if not os.path.isfile(program):
            print('platform check: %s: no such program' % program)
            return 2
    with tempfile.TemporaryDirectory(prefix='pyrald-platform-') as tmp:
        decks = [os.path.abspath(d) for d in a.deck]
        if not decks:
            decks = fixed_decks()
            os.makedirs(os.path.join(tmp, 'decks'))
            for kind, generate in GENERATORS:
                for seed in range(a.seed, a.seed + a.decks):
                    path = os.path.join(tmp, 'decks', '%s%06d.dat' % (kind, seed))
                    with open(path, 'w') as f:
                        f.write(generate(seed))
                    decks.append(path)
        check = Check(a, tmp)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            results = list(pool.map(lambda item: check.compare(*item), enumerate(decks)))
        bad = 0
        for deck, why in zip(decks, results):
            if why:
                bad += 1
                print('%s: %s' % (os.path.basename(deck), why))
                if a.keep:
                    os.makedirs(a.keep, exist_ok=True)
                    shutil.copy(deck, a.keep)
        print('%d decks, %d with differences' % (len(decks), bad))
        return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
