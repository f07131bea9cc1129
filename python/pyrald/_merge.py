"""pyrald.merge: the joining of parts of a sweep or a Monte Carlo run done
anywhere (`pyrald --sweep ... --shard I/N`), as `pyrald --merge` joins them."""

import os

from . import _core
from ._monte_carlo import MonteCarlo
from ._study import finish_study
from ._sweep import Sweep


def merge(out_dir, *part_dirs, force=False):
    """`pyrald --merge OUT_DIR PART_DIR...`: joins the part files found in the
    PART_DIRs (sweep-part-I-of-N.csv or monte-carlo-part-I-of-N.csv) into
    out_dir, exactly the files of the study done in one go; returns the
    Sweep or the MonteCarlo. A part directory that is missing or holds no
    part files, parts of both kinds or parts that are not a whole raise
    PyraldError with the command line's message. force: the study's files
    already in out_dir are replaced, as --force replaces them."""
    directory = os.fspath(out_dir)
    outcome = _core.merge_directories([os.fspath(d) for d in part_dirs], directory, bool(force))
    kind = MonteCarlo if outcome["kind"] == "monte_carlo" else Sweep
    return finish_study(kind, directory, True, outcome)
