"""Ctrl-C from Python: a SIGINT the interpreter takes while a call runs stops
the call within a second with KeyboardInterrupt, its temporary directory
gone, and the next call runs as ever."""

import os
import signal
import tempfile
import threading
import time

import pytest

import pyrald
from conftest import EXAMPLES

# Each call runs for seconds, far longer than the wait before Ctrl-C.
LONG_DECK = (EXAMPLES / "economics_acrs_midyear.dat").read_text() * 15000
CALLS = {
    "run": lambda: pyrald.run(LONG_DECK),
    "explain": lambda: pyrald.explain(LONG_DECK),
    "sweep": lambda: pyrald.sweep(EXAMPLES / "plots.dat", vary={"PERM": (250, 750, 50000)}, jobs=2),
    "monte_carlo": lambda: pyrald.monte_carlo(EXAMPLES / "plots.dat", 10**6, jobs=2),
    "monte_carlo alone": lambda: pyrald.monte_carlo(EXAMPLES / "plots.dat", 10**6, jobs=1),
    "Model.evaluate_many": lambda: pyrald.Model(EXAMPLES / "plots.dat").evaluate_many(
        {"PERM": [250.0, 750.0] * 200000}, jobs=2),
}


@pytest.fixture
def scratch(tmp_path, monkeypatch):
    """The module's temporary directories, made here."""
    d = tmp_path / "tmp"
    d.mkdir()
    monkeypatch.setattr(tempfile, "tempdir", str(d))
    return d


@pytest.mark.parametrize("name", CALLS)
def test_ctrl_c_stops_a_call_within_a_second(name, scratch):
    sent = []

    def ctrl_c():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, ctrl_c)
    timer.start()
    try:
        CALLS[name]()
    except KeyboardInterrupt:
        raised = time.perf_counter()
    else:
        timer.cancel()
        pytest.fail("the call ended before Ctrl-C came")
    timer.join()
    assert raised - sent[0] < 1.0
    assert list(scratch.iterdir()) == []
    # The stop is not left standing: the next call runs to its end.
    run = pyrald.run(EXAMPLES / "plots.dat")
    assert run.status == 0 and [c.number for c in run.cases] == [1, 2]
    assert run.report.count("\f") == 13
