"""Sweeps spread over a dask.distributed cluster: the runs are cut into parts
(as `--shard I/N` cuts them), each part runs in a task on a worker, and the
parts come back as text to be merged. The client is the caller's: it is used,
never closed. The workers need pyrald importable; the deck goes with the
tasks, so they need no shared file system."""


import uuid


def _sweep_part(name, text, texts, jobs, index, count):
    # On a worker: one part of the runs, its part file's bytes in the result.
    from . import _core

    return _core.sweep(name, text, texts, jobs, index, count, "")


def _parts(client, kind, function, args, chunks):
    # The outcomes of every part, in order.
    if chunks is None:
        chunks = 4 * max(1, len(client.scheduler_info().get("workers", {})))
    chunks = int(chunks)
    if chunks < 1:
        raise ValueError("chunks must be 1 or more")
    study = uuid.uuid4().hex  # a key of its own for every task: never a result of another study
    futures = [
        client.submit(function, *args, i, chunks, key=f"pyrald-{kind}-part-{i}-of-{chunks}-{study}")
        for i in range(1, chunks + 1)
    ]
    return client.gather(futures)


def sweep_parts(client, name, text, texts, jobs, chunks=None):
    return _parts(client, "sweep", _sweep_part, (name, text, texts, jobs), chunks)


def monte_carlo_parts(client, part, name, text, samples, seed, dists, jobs, correlations=(), chunks=None):
    return _parts(client, "monte-carlo", part, (name, text, samples, seed, dists, jobs, list(correlations)), chunks)


def _model_chunk(model, table):
    # On a worker: the rows of one chunk of points, as evaluate_many gives them.
    return model.evaluate_many(table, jobs=1, errors="keep")


def model_frames(client, model, table, chunks=None):
    """The frames of evaluate_many over the rows of table, cut into chunks
    that go to the workers (model: the Model, scattered), in order."""
    import numpy as np

    if chunks is None:
        chunks = 4 * max(1, len(client.scheduler_info().get("workers", {})))
    rows = len(next(iter(table.values())))
    cuts = np.array_split(np.arange(rows), max(1, min(int(chunks), rows)))
    study = uuid.uuid4().hex
    futures = [
        client.submit(_model_chunk, model, {n: np.asarray(v)[c] for n, v in table.items()},
                      key=f"pyrald-model-{i}-{study}")
        for i, c in enumerate(cuts) if len(c)
    ]
    return client.gather(futures)
