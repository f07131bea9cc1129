#!/usr/bin/env python3
"""Keyword decks against card decks: every deck given and every deck of the
cross-check generators is converted to its keyword form and back. The cards
must come back as they were, and the run of the keyword deck must write the
report, the plot file, the CSV tables, the console text and the exit status
of the card deck's run byte for byte.

Exit status: 0 no differences, 1 differences."""
import argparse, os, random, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import econ_crosscheck, econ_input_crosscheck, plot_crosscheck, jobs_crosscheck  # noqa: E402

OUTPUTS = ['report.txt', 'plot.txt', 'csv/pattern.csv', 'csv/project.csv', 'csv/cashflow.csv', 'csv/summary.csv',
           'stdout', 'stderr', 'status']


def generated(seed):
    """A deck of one of the generators, in turn."""
    kind = seed % 4
    if kind == 0:
        return econ_crosscheck.random_deck(seed)
    if kind == 1:
        return econ_input_crosscheck.random_deck(seed)
    if kind == 2:
        return plot_crosscheck.random_deck(seed)
    return jobs_crosscheck.random_deck(seed, 4)


def run(pyrald, directory, deck_name):
    """The deck's run in directory: its outputs by name (None: not written)."""
    p = subprocess.run([pyrald, '--csv', 'csv', deck_name, 'report.txt', 'plot.txt'], cwd=directory,
                       capture_output=True)
    # The messages name the deck, and wrap their lines by its length.
    stderr = b' '.join(p.stderr.replace(deck_name.encode(), b'DECK').split())
    out = {'stdout': p.stdout, 'stderr': stderr,
           'status': str(p.returncode).encode()}
    for name in OUTPUTS[:6]:
        path = os.path.join(directory, name)
        out[name] = open(path, 'rb').read() if os.path.exists(path) else None
    return out


def convert(pyrald, option, source, target):
    p = subprocess.run([pyrald, option, source, target], capture_output=True, text=True)
    return p.stderr if p.returncode != 0 else None


def check(pyrald, text, tmp, label, must_run=False):
    """The first difference of the deck, or None. must_run: the card deck's
    run must end with status 0 or 1 (a generated deck is one that runs)."""
    cards_dir, keywords_dir = os.path.join(tmp, 'cards'), os.path.join(tmp, 'keywords')
    for d in (cards_dir, keywords_dir):
        os.makedirs(d, exist_ok=True)
        for root, _, files in os.walk(d):
            for f in files:
                os.remove(os.path.join(root, f))
    deck = os.path.join(cards_dir, 'deck.dat')
    with open(deck, 'w') as f:
        f.write(text)
    keywords = os.path.join(keywords_dir, 'deck.toml')
    back = os.path.join(tmp, 'back.dat')
    if os.path.exists(back):
        os.remove(back)
    error = convert(pyrald, '--to-keywords', deck, keywords) or convert(pyrald, '--to-cards', keywords, back)
    if error:
        return '%s: conversion failed: %s' % (label, error.strip())
    lines = lambda s: [l.rstrip(' \t') for l in s.splitlines()]
    if lines(open(back).read()) != lines(text):
        return '%s: the cards did not come back as they were' % label
    want, got = run(pyrald, cards_dir, 'deck.dat'), run(pyrald, keywords_dir, 'deck.toml')
    if must_run and want['status'] not in (b'0', b'1'):
        return '%s: the card deck did not run (status %s)' % (label, want['status'].decode())
    for name in OUTPUTS:
        if want[name] != got[name]:
            return '%s: %s differs' % (label, name)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--build', default=os.path.join(HERE, '..', 'build'))
    ap.add_argument('--decks', type=int, default=100, help='generated decks')
    ap.add_argument('--seed', type=int, default=0)
    ap.add_argument('deck', nargs='*')
    a = ap.parse_args()
    pyrald = os.path.join(a.build, 'pyrald')
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        for path in a.deck:
            with open(path, newline='') as f:
                fault = check(pyrald, f.read(), tmp, path)
            if fault:
                faults.append(fault)
        for seed in range(a.seed, a.seed + a.decks):
            fault = check(pyrald, generated(seed), tmp, 'generated deck %d' % seed, True)
            if fault:
                faults.append(fault)
    for f in faults:
        print(f)
    print('%d decks, %d with differences' % (len(a.deck) + a.decks, len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
