"""pyrald.sweep and pyrald.merge: sensitivity sweeps as `pyrald --sweep`
does them, on this machine or spread over a Dask cluster, and the joining of
parts done anywhere (`pyrald --sweep ... --shard I/N`)."""

import glob
import os
import re
import tempfile
import weakref

from . import _core
from ._outcome import _text, deck_bytes, deck_source, settle
from ._run import _remove_tree
from ._tables import read_table



class Study:
    """What a sweep and a Monte Carlo run share: the directory of their files,
    the line the command line prints (message), warnings, status and charts."""

    def __init__(self, directory, outcome, warnings, keep):
        self.directory, self.warnings, self._keep = directory, warnings, keep
        self.status = outcome["status"]
        self.message = _text(outcome["message"]).rstrip("\n")
        self._tables = {}

    def _read_table(self, name):
        if name not in self._tables:
            self._tables[name] = read_table(os.path.join(self.directory, name))
        return self._tables[name]

    def file_bytes(self, name):
        with open(os.path.join(self.directory, name), "rb") as f:
            return f.read()

    @property
    def charts(self):
        out = {}
        for name in sorted(os.listdir(self.directory)):
            if name.endswith(".svg"):
                with open(os.path.join(self.directory, name), encoding="utf-8") as f:
                    out[name] = f.read()
        return out

    def __repr__(self):
        return f"<pyrald {type(self).__name__} in {self.directory}: {self.message}>"


class Sweep(Study):
    """A finished sweep: table (sweep.csv), csv_bytes, charts ({file name:
    SVG text} of the spider and tornado charts), message (the line the
    command line prints), warnings and status. The files are in `directory`."""

    csv_bytes = property(lambda self: self.file_bytes("sweep.csv"))
    table = property(lambda self: self._read_table("sweep.csv"))


def _number(x):
    if isinstance(x, bool):
        raise TypeError("a range is of numbers, not booleans")
    if isinstance(x, int):
        return str(x)
    return repr(float(x)).upper()  # 2.5E-05, as the deck reads a real


def vary_texts(vary):
    """The --vary texts of {NAME: "FROM:TO:N" or (FROM, TO, N)}, in the dict's order."""
    texts = []
    for name, spread in vary.items():
        if isinstance(spread, str):
            texts.append(f"{name}={spread}")
        else:
            start, stop, n = spread
            texts.append(f"{name}={_number(start)}:{_number(stop)}:{int(n)}")
    return texts


def _directory(out_dir, prefix="pyrald-sweep-"):
    if out_dir is not None:
        return os.fspath(out_dir), True
    return tempfile.mkdtemp(prefix=prefix), False


def _finish(kind, directory, keep, outcome, warnings_outcome=None):
    result = kind(directory, outcome, [], keep)
    if not keep:
        weakref.finalize(result, _remove_tree, directory)
    try:
        result.warnings = settle(warnings_outcome or outcome, stacklevel=4)
        if warnings_outcome is not None:
            settle(outcome, stacklevel=4)
    except Exception:
        if not keep:
            _remove_tree(directory)
        raise
    result.status = max(outcome["status"], (warnings_outcome or outcome)["status"])
    return result


def sweep(deck, vary, jobs=None, client=None, chunks=None, out_dir=None, force=False):
    """Runs `pyrald --sweep DIR --vary NAME=FROM:TO:N ... DECK` and returns the
    Sweep. vary: {NAME: "FROM:TO:N" or (FROM, TO, N)}. jobs: runs at a time
    (default: one per core; with a client, runs at a time in each task,
    default 1). client: a dask.distributed Client: the runs go to its workers
    in `chunks` parts (default four per worker) and the parts are merged here;
    the files are the same as on one machine. out_dir: where the files go
    (default: a temporary directory removed with the Sweep); force: the
    sweep's files already there are replaced, as --force replaces them."""
    texts = vary_texts(vary)
    if client is not None:
        from ._distributed import sweep_parts

        name, text = deck_bytes(deck)
        parts = sweep_parts(client, name, text, texts, jobs or 1, chunks)
        failed = next((p for p in parts if p["status"] >= 2), None)
        if failed is not None:
            settle(failed, stacklevel=3)
        directory, keep = _directory(out_dir)
        merged = _core.merge([(f"part {i} of {len(parts)}", p["part"]) for i, p in enumerate(parts, 1)], directory,
                             bool(force))
        return _finish(Sweep, directory, keep, merged, warnings_outcome=parts[0])
    name, text = deck_source(deck)
    directory, keep = _directory(out_dir)
    outcome = _core.sweep(name, text, texts, jobs or 0, 1, 1, directory, bool(force))
    return _finish(Sweep, directory, keep, outcome)


def _part_files(part_dirs, prefix):
    found = []
    for d in part_dirs:
        for path in sorted(glob.glob(os.path.join(glob.escape(os.fspath(d)), prefix + "-*-of-*.csv"))):
            if re.search(re.escape(prefix) + r"-[0-9]+-of-[0-9]+\.csv$", os.path.basename(path)):
                with open(path, "rb") as f:
                    found.append((path, f.read()))
    return found


def merge(out_dir, *part_dirs, force=False):
    """`pyrald --merge OUT_DIR PART_DIR...`: joins the part files found in the
    PART_DIRs (sweep-part-I-of-N.csv or monte-carlo-part-I-of-N.csv) into
    out_dir, exactly the files of the study done in one go; returns the
    Sweep or the MonteCarlo. force: the study's files already in out_dir are
    replaced, as --force replaces them."""
    sweep_parts = _part_files(part_dirs, "sweep-part")
    mc_parts = _part_files(part_dirs, "monte-carlo-part")
    if sweep_parts and mc_parts:
        raise ValueError("parts of a sweep and of a Monte Carlo run: merge them one at a time")
    if mc_parts:
        from ._monte_carlo import MonteCarlo

        outcome = _core.merge_monte_carlo(mc_parts, os.fspath(out_dir), bool(force))
        return _finish(MonteCarlo, os.fspath(out_dir), True, outcome)
    if not sweep_parts:
        raise FileNotFoundError(f"no part files (sweep-part-I-of-N.csv, monte-carlo-part-I-of-N.csv) in "
                                f"{', '.join(map(str, part_dirs))}")
    outcome = _core.merge(sweep_parts, os.fspath(out_dir), bool(force))
    return _finish(Sweep, os.fspath(out_dir), True, outcome)
