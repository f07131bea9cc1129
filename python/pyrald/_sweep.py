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

_PART_FILE = re.compile(r"sweep-part-[0-9]+-of-[0-9]+\.csv$")


class Sweep:
    """A finished sweep: table (sweep.csv), csv_bytes, charts ({file name:
    SVG text} of the spider and tornado charts), message (the line the
    command line prints), warnings and status. The files are in `directory`."""

    def __init__(self, directory, outcome, warnings, keep):
        self.directory, self.warnings, self._keep = directory, warnings, keep
        self.status = outcome["status"]
        self.message = _text(outcome["message"]).rstrip("\n")
        self._table = None

    @property
    def csv_bytes(self):
        with open(os.path.join(self.directory, "sweep.csv"), "rb") as f:
            return f.read()

    @property
    def table(self):
        if self._table is None:
            self._table = read_table(os.path.join(self.directory, "sweep.csv"))
        return self._table

    @property
    def charts(self):
        out = {}
        for name in sorted(os.listdir(self.directory)):
            if name.endswith(".svg"):
                with open(os.path.join(self.directory, name), encoding="utf-8") as f:
                    out[name] = f.read()
        return out

    def __repr__(self):
        return f"<pyrald sweep in {self.directory}: {self.message}>"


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


def _directory(out_dir):
    if out_dir is not None:
        return os.fspath(out_dir), True
    return tempfile.mkdtemp(prefix="pyrald-sweep-"), False


def _finish(directory, keep, outcome, warnings_outcome=None):
    result = Sweep(directory, outcome, [], keep)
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


def sweep(deck, vary, jobs=None, client=None, chunks=None, out_dir=None):
    """Runs `pyrald --sweep DIR --vary NAME=FROM:TO:N ... DECK` and returns the
    Sweep. vary: {NAME: "FROM:TO:N" or (FROM, TO, N)}. jobs: runs at a time
    (default: one per core; with a client, runs at a time in each task,
    default 1). client: a dask.distributed Client: the runs go to its workers
    in `chunks` parts (default four per worker) and the parts are merged here;
    the files are the same as on one machine. out_dir: where the files go
    (default: a temporary directory removed with the Sweep)."""
    texts = vary_texts(vary)
    if client is not None:
        from ._distributed import sweep_parts

        name, text = deck_bytes(deck)
        parts = sweep_parts(client, name, text, texts, jobs or 1, chunks)
        failed = next((p for p in parts if p["status"] >= 2), None)
        if failed is not None:
            settle(failed, stacklevel=3)
        directory, keep = _directory(out_dir)
        merged = _core.merge([(f"part {i} of {len(parts)}", p["part"]) for i, p in enumerate(parts, 1)], directory)
        return _finish(directory, keep, merged, warnings_outcome=parts[0])
    name, text = deck_source(deck)
    directory, keep = _directory(out_dir)
    outcome = _core.sweep(name, text, texts, jobs or 0, 1, 1, directory)
    return _finish(directory, keep, outcome)


def merge(out_dir, *part_dirs):
    """`pyrald --merge OUT_DIR PART_DIR...`: joins the part files
    (sweep-part-I-of-N.csv) found in the PART_DIRs into out_dir, exactly the
    files of the sweep done in one go; returns the Sweep."""
    parts = []
    for d in part_dirs:
        for path in sorted(glob.glob(os.path.join(glob.escape(os.fspath(d)), "sweep-part-*-of-*.csv"))):
            if _PART_FILE.search(os.path.basename(path)):
                with open(path, "rb") as f:
                    parts.append((path, f.read()))
    if not parts:
        raise FileNotFoundError(f"no sweep part files (sweep-part-I-of-N.csv) in {', '.join(map(str, part_dirs))}")
    outcome = _core.merge(parts, os.fspath(out_dir))
    return _finish(os.fspath(out_dir), True, outcome)
