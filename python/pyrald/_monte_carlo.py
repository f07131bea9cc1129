"""pyrald.monte_carlo: the Monte Carlo run as `pyrald --monte-carlo` does it,
on this machine or spread over a Dask cluster in parts of every case's
samples (as `--shard I/N` cuts them), merged into the same files."""

import os
import tempfile

from . import _core
from ._directories import output_directory
from ._outcome import DECK_TEXT_NAME, deck_bytes, deck_source, jobs_count, settle, whole_number
from ._study import Study, finish_study, number_text


class MonteCarlo(Study):
    """A finished Monte Carlo run: samples (samples.csv, one row per sample),
    summary (summary.csv: per case and outcome the mean, deviation, P90, P50,
    P10 ...), charts ({file name: SVG text}: the S-curve and the histogram of
    the mean DCF per case), message, warnings and status; the files are in
    `directory`."""

    @property
    def samples(self):
        return self._read_table("samples.csv")

    @property
    def summary(self):
        return self._read_table("summary.csv")


def dist_texts(dist):
    """The --dist texts of {NAME: "KIND(a,b[,c])" or (KIND, a, b[, c])}."""
    texts = []
    for name, d in (dist or {}).items():
        if isinstance(d, str):
            texts.append(f"{name}={d}")
        else:
            kind, *params = d
            texts.append(f"{name}={kind}({','.join(number_text(p) for p in params)})")
    return texts


def _part(deck_name, text, samples, seed, dists, jobs, correlations, index, count):
    # On a worker (or here): one part of every case's samples, as a part file's bytes.
    with tempfile.TemporaryDirectory(prefix="pyrald-mc-") as d:
        path = _deck_file(d, deck_name, text)
        return _core.monte_carlo(path, samples, seed, dists, jobs, index, count, "", False, correlations)


def _deck_file(directory, name, text):
    # The Monte Carlo run reads its deck from a file: the text goes into one
    # named as the deck was (its base name), so that messages name it so.
    base = "deck.dat" if name == DECK_TEXT_NAME else os.path.basename(name)
    path = os.path.join(directory, base)
    with open(path, "wb") as f:
        f.write(text)
    return path


def correlate_texts(correlate):
    """The --correlate texts of {(NAME, NAME): RHO} (or {"NAME,NAME": RHO})."""
    texts = []
    for pair, rho in (correlate or {}).items():
        names = pair if isinstance(pair, str) else ",".join(pair)
        texts.append(f"{names}={number_text(rho)}")
    return texts


def monte_carlo(deck, samples, seed=0, dist=None, jobs=None, client=None, chunks=None, out_dir=None, force=False,
                correlate=None):
    """Runs `pyrald --monte-carlo DIR --samples N --seed S [--dist NAME=KIND(...)]
    ... DECK` and returns the MonteCarlo. dist: {NAME: "triangular(200,400,700)"
    or ("triangular", 200, 400, 700)}. client: a dask.distributed Client: every
    case's samples are cut into `chunks` parts (default four per worker) run
    on its workers and merged here, the files the same as on one machine with
    the same seed. samples (1 to 10^12), seed (0 to 2^64 - 1) and jobs
    (samples at a time, default one per core; with a client, in each task,
    default 1) are whole numbers, checked as --samples, --seed and --jobs
    are: another value raises PyraldError with the command line's message.
    out_dir: where the files go (default: a temporary directory removed with
    the result, or at once when the run fails or is stopped: Ctrl-C raises
    KeyboardInterrupt); force: the run's files already there are replaced,
    as --force replaces them. correlate: {(NAME, NAME): RHO}, rank
    correlations between dist inputs as --correlate NAME,NAME=RHO gives them
    (not yet with a client)."""
    dists = dist_texts(dist)
    correlations = correlate_texts(correlate)
    samples, seed = whole_number("samples", samples), whole_number("seed", seed)
    if client is not None:
        from ._distributed import monte_carlo_parts

        name, text = deck_bytes(deck)
        parts = monte_carlo_parts(client, _part, name, text, samples, seed, dists, jobs_count(jobs, 1), correlations,
                                  chunks)
        failed = next((p for p in parts if p["status"] >= 2), None)
        if failed is not None:
            settle(failed, stacklevel=3)
        with output_directory(out_dir, "pyrald-mc-") as (directory, keep):
            merged = _core.merge_monte_carlo(
                [(f"part {i} of {len(parts)}", p["part"]) for i, p in enumerate(parts, 1)], directory, bool(force))
            return finish_study(MonteCarlo, directory, keep, merged, warnings_outcome=parts[0])
    name, text = deck_source(deck)
    jobs = jobs_count(jobs)
    with output_directory(out_dir, "pyrald-mc-") as (directory, keep):
        if text is None:
            outcome = _core.monte_carlo(name, samples, seed, dists, jobs, 1, 1, directory, bool(force), correlations)
        else:
            with tempfile.TemporaryDirectory(prefix="pyrald-mc-deck-") as d:
                outcome = _core.monte_carlo(_deck_file(d, name, text), samples, seed, dists, jobs, 1, 1, directory,
                                            bool(force), correlations)
        return finish_study(MonteCarlo, directory, keep, outcome)
