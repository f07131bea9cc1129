"""A sweep and a Monte Carlo run spread over a Dask cluster of four worker
processes (a real scheduler and workers talking TCP on the loopback) give the
files of the same study done on one machine, for any number of chunks."""

import pytest

import pyrald
from conftest import files_of

distributed = pytest.importorskip("distributed", reason="Dask's distributed is not installed (python3-distributed)")

VARY = {"PERM": (250, 750, 9), "OILPM(1)": (20, 40, 9), "DISCNT": (0.05, 0.15, 5)}


@pytest.fixture(scope="module")
def client():
    # Loopback only, no dashboard; workers that lose the scheduler stop by themselves.
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  protocol="tcp", dashboard_address=None, death_timeout=30) as cluster:
        with distributed.Client(cluster, timeout=60) as c:
            yield c


@pytest.mark.parametrize("chunks", [None, 3, 200])
def test_a_dask_sweep_equals_the_one_machine_sweep(client, examples, chunks):
    alone = pyrald.sweep(examples / "plots.dat", vary=VARY, jobs=2)
    spread = pyrald.sweep(examples / "plots.dat", vary=VARY, client=client, chunks=chunks)
    assert files_of(spread.directory) == files_of(alone.directory)
    assert spread.message.split(" written to ")[0] == alone.message.split(" written to ")[0]


def test_the_runs_go_to_several_workers(client, examples):
    with distributed.get_task_stream(client) as stream:
        spread = pyrald.sweep(examples / "plots.dat", vary=VARY, client=client, chunks=16)
    assert spread.status == 0
    parts = [t for t in stream.data if "pyrald-sweep-part" in str(t.get("key"))]
    assert len(parts) == 16 and len({t["worker"] for t in parts}) > 1


def test_a_deck_error_on_the_workers_raises_here(client, examples, tmp_path):
    lines = (examples / "reservoir.dat").read_text().splitlines()
    lines[10] = "25OO. 0. 0."
    (tmp_path / "bad.dat").write_text("\n".join(lines) + "\n")
    with pytest.raises(pyrald.PyraldError) as e:
        pyrald.sweep(tmp_path / "bad.dat", vary={"PERM": (1, 2, 2)}, client=client)
    assert e.value.record == 11 and "malformed number" in str(e.value)


@pytest.mark.parametrize("chunks", [None, 7])
@pytest.mark.parametrize("correlate", [None, {("PERM", "DISCNT"): -0.5}])
def test_a_dask_monte_carlo_equals_the_one_machine_run(client, examples, chunks, correlate):
    dist = {"PERM": ("lognormal", 450, 120), "DISCNT": ("uniform", 0.05, 0.15)}
    alone = pyrald.monte_carlo(examples / "plots.dat", samples=600, seed=3, dist=dist, correlate=correlate)
    spread = pyrald.monte_carlo(examples / "plots.dat", samples=600, seed=3, dist=dist, client=client, chunks=chunks,
                                correlate=correlate)
    assert files_of(spread.directory) == files_of(alone.directory)


def test_an_optimisation_on_the_cluster_is_the_one_machine_optimisation(client, examples):
    vary = {"WELLS": (1, 12), "QAIRIN": (200, 8000)}
    deck = examples / "economics_two_cases.dat"
    alone = pyrald.optimize(deck, vary=vary, seed=5, maxiter=15)
    with distributed.get_task_stream(client) as stream:
        spread = pyrald.optimize(deck, vary=vary, seed=5, maxiter=15, client=client, chunks=3)
    assert spread.inputs == alone.inputs and spread.objective == alone.objective
    assert spread.history.equals(alone.history)
    assert len({t["worker"] for t in stream.data if "pyrald-model" in str(t.get("key"))}) > 1
