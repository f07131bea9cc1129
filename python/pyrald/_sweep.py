"""pyrald.sweep: sensitivity sweeps as `pyrald --sweep` does them, on this
machine or spread over a Dask cluster in parts (as `--shard I/N` cuts them),
merged into the same files."""

from . import _core
from ._directories import output_directory
from ._outcome import deck_bytes, deck_source, jobs_count, settle
from ._study import Study, finish_study, number_text


class Sweep(Study):
    """A finished sweep: table (sweep.csv), csv_bytes, charts ({file name:
    SVG text} of the spider and tornado charts), message (the line the
    command line prints), warnings and status. The files are in `directory`."""

    csv_bytes = property(lambda self: self.file_bytes("sweep.csv"))
    table = property(lambda self: self._read_table("sweep.csv"))


def vary_texts(vary):
    """The --vary texts of {NAME: "FROM:TO:N" or (FROM, TO, N)}, in the dict's order."""
    texts = []
    for name, spread in vary.items():
        if isinstance(spread, str):
            texts.append(f"{name}={spread}")
        else:
            start, stop, n = spread
            texts.append(f"{name}={number_text(start)}:{number_text(stop)}:{int(n)}")
    return texts


def sweep(deck, vary, jobs=None, client=None, chunks=None, out_dir=None, force=False):
    """Runs `pyrald --sweep DIR --vary NAME=FROM:TO:N ... DECK` and returns the
    Sweep. vary: {NAME: "FROM:TO:N" or (FROM, TO, N)}. jobs: runs at a time
    (default: one per core; with a client, runs at a time in each task,
    default 1), a whole number checked as --jobs is. client: a
    dask.distributed Client: the runs go to its workers in `chunks` parts
    (default four per worker) and the parts are merged here; the files are
    the same as on one machine. out_dir: where the files go (default: a
    temporary directory removed with the Sweep, or at once when the sweep
    fails or is stopped: Ctrl-C raises KeyboardInterrupt); force: the
    sweep's files already there are replaced, as --force replaces them."""
    texts = vary_texts(vary)
    if client is not None:
        from ._distributed import sweep_parts

        name, text = deck_bytes(deck)
        parts = sweep_parts(client, name, text, texts, jobs_count(jobs, 1), chunks)
        failed = next((p for p in parts if p["status"] >= 2), None)
        if failed is not None:
            settle(failed, stacklevel=3)
        with output_directory(out_dir, "pyrald-sweep-") as (directory, keep):
            merged = _core.merge([(f"part {i} of {len(parts)}", p["part"]) for i, p in enumerate(parts, 1)],
                                 directory, bool(force))
            return finish_study(Sweep, directory, keep, merged, warnings_outcome=parts[0])
    name, text = deck_source(deck)
    jobs = jobs_count(jobs)
    with output_directory(out_dir, "pyrald-sweep-") as (directory, keep):
        outcome = _core.sweep(name, text, texts, jobs, 1, 1, directory, bool(force))
        return finish_study(Sweep, directory, keep, outcome)
