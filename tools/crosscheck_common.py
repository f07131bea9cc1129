"""What the cross-checks against a second implementation share: their common
arguments, the build of the reference program and the random decks."""
import argparse, os, subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def argument_parser(default_decks):
    """--build, --decks, --seed and the decks named; a script adds its own."""
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default=os.path.join(HERE, '..', 'build'))
    ap.add_argument('--decks', type=int, default=default_decks)
    ap.add_argument('--seed', type=int, default=0)
    ap.add_argument('deck', nargs='*')
    return ap


def build_reference(tmp, source, *flags):
    """tools/SOURCE built with gfortran into tmp, with the program's rounding
    (no fused multiply-add); the path of the program."""
    exe = os.path.join(tmp, os.path.splitext(source)[0])
    subprocess.run(['gfortran', '-O1', '-ffp-contract=off', *flags, os.path.join(HERE, source), '-o', exe],
                   check=True, cwd=tmp)
    return exe


def random_decks(a, tmp, random_deck, name_format):
    """Unless decks are named, a.decks random decks from seed a.seed on,
    written to tmp; their paths."""
    paths = []
    for s in range(a.seed, a.seed + (0 if a.deck else a.decks)):
        path = os.path.join(tmp, name_format % s)
        with open(path, 'w') as f:
            f.write(random_deck(s))
        paths.append(path)
    return paths
