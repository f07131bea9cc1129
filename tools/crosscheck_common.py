"""What the cross-checks against a second implementation share: their common
arguments, the build of the reference program, the random decks and the
economic parts of a report."""
import argparse, os, shutil, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The exit status that ctest reads as "skipped" (SKIP_RETURN_CODE in CMakeLists.txt).
SKIPPED = 77


def require_gfortran():
    """Leaves the script with SKIPPED, saying so, when gfortran cannot be found:
    the references cannot be built, so nothing is compared."""
    if shutil.which('gfortran') is None:
        print('SKIPPED: gfortran is not installed, so the Fortran reference cannot be built and nothing was '
              'compared (Debian/Ubuntu: apt-get install gfortran; .ci/run installs it)')
        sys.exit(SKIPPED)


def argument_parser(default_decks):
    """--build, --decks, --seed, --keep and the decks named; a script adds its own."""
    ap = argparse.ArgumentParser(epilog='Exit status: 0 no differences, 1 differences, %d skipped (no gfortran).'
                                 % SKIPPED)
    ap.add_argument('--build', default=os.path.join(HERE, '..', 'build'))
    ap.add_argument('--decks', type=int, default=default_decks)
    ap.add_argument('--seed', type=int, default=0)
    ap.add_argument('--keep', help='directory to copy the differing decks to')
    ap.add_argument('deck', nargs='*')
    return ap


def build_reference(tmp, source, *flags):
    """tools/SOURCE built with gfortran into tmp, with the program's rounding
    (no fused multiply-add); the path of the program. Without gfortran the
    script ends here, skipped."""
    require_gfortran()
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


def run_pyrald(build, deck, tmp):
    """build/pyrald on deck with a report and a plot file in tmp: the report's
    bytes (None when it wrote none), the plot file's (b'' when none) and the
    error stream's text."""
    report, plot = os.path.join(tmp, 'report.txt'), os.path.join(tmp, 'plot.txt')
    for f in (report, plot):
        if os.path.exists(f):
            os.remove(f)
    prog = subprocess.run([os.path.join(build, 'pyrald'), deck, report, plot], capture_output=True)
    out = []
    for f in (report, plot):
        if os.path.exists(f):
            with open(f, 'rb') as g:
                out.append(g.read())
        else:
            out.append(None if f == report else b'')
    return out[0], out[1], prog.stderr.decode('latin-1').strip()


def check_decks(decks, check, keep):
    """check(deck) for every deck: None, or what differs, printed with the
    deck's name (the deck copied to keep when given); a summary line; the
    exit status, 1 when any deck differs."""
    bad = 0
    for deck in decks:
        why = check(deck)
        if why:
            bad += 1
            print('%s: %s' % (os.path.basename(deck), why))
            if keep:
                os.makedirs(keep, exist_ok=True)
                shutil.copy(deck, keep)
    print('%d decks, %d with differences' % (len(decks), bad))
    return 1 if bad else 0


BANNER = b'\x0c\r\r\n ******************************************'
END_OF_RUN = b'\x0c\r\r\n'
ECHO = b'\x0c\r\r\n         INPUT DECK ECHO'
# The first records the economic analysis writes after the input pages: the
# mean-value table, the rate-of-return trace, the first yearly block, or the
# banner of the economic summary. Copies of layout texts (src/econ_analysis,
# src/io/title.cpp); tests/econ_golden_test.cpp splits the pages the same way.
ANALYSIS_STARTS = (
    b'\x0c\r' + b' ' * 35 + b'PROJECT MEAN VALUES',
    b'\r\n\r\n\r\n\r\n DCFROR ITERATION',
    b'\x0c\r\r\n' + b' ' * 59 + b'ECONOMIC ANALYSIS OF AN INSITU COMBUSTION PROJECT',
    BANNER,
)


def economic_parts(report):
    """For every case of a report with an economic part, in case order: its
    economic input pages (from the second banner of the case to the first
    record of the analysis) and the analysis pages (from there to the end of
    the case); None when the report does not end as a run does."""
    if not report.endswith(END_OF_RUN):
        return None
    report = report[:len(report) - len(END_OF_RUN)]
    parts = []
    for case in report.split(ECHO)[1:]:
        first = case.find(BANNER)
        second = case.find(BANNER, first + 1)
        if first >= 0 and second > first:
            end = len(case)
            for mark in ANALYSIS_STARTS:
                at = case.find(mark, second + 1)
                if at >= 0:
                    end = min(end, at)
            parts.append((case[second:end], case[end:]))
    return parts
