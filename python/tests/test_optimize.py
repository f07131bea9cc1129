"""pyrald.optimize on the in-memory model: differential evolution reaches the
optimum a fine sweep over the same inputs finds, within the sweep's step,
with the counts kept whole; a code (no rate of return) and a broken
constraint are infeasible points, never compared as numbers; every point
evaluated is in the history."""

import numpy as np
import pytest

import pyrald
from conftest import EXAMPLES

scipy = pytest.importorskip("scipy", reason="SciPy is not installed (python3-scipy)")
pytest.importorskip("pandas", reason="pandas is not installed (python3-pandas)")

DECK = EXAMPLES / "economics_two_cases.dat"  # case 1: NPV10 peaks inside the ranges
VARY = {"WELLS": (1, 12), "QAIRIN": (200, 8000)}
STEP = 25.0


@pytest.fixture(scope="module")
def model():
    return pyrald.Model(DECK)


@pytest.fixture(scope="module")
def grid(model):
    wells, rate = np.meshgrid(np.arange(1, 13), np.arange(200, 8000 + STEP, STEP))
    return model.evaluate_many({"WELLS": wells.ravel(), "QAIRIN": rate.ravel()})


def test_the_evolution_reaches_the_sweeps_optimum_within_its_step(model, grid):
    best = grid.loc[grid["npv10_nominal_end_mmusd"].idxmax()]
    o = pyrald.optimize(model, vary=VARY, objective="npv10", seed=1)
    assert o.inputs["WELLS"] == best["WELLS"]
    assert abs(o.inputs["QAIRIN"] - best["QAIRIN"]) <= STEP
    assert o.objective >= best["npv10_nominal_end_mmusd"]
    # The best run is the model's run of the best inputs, and the history holds it.
    assert o.evaluation.figures == model.evaluate(o.inputs).figures
    assert o.objective == o.evaluation["npv10"] == o.history["objective"].max()
    h = o.history
    assert h["evaluation"].tolist() == list(range(1, len(h) + 1)) and o.evaluations == len(h)
    assert set(h["stage"]) == {"search", "polish"}
    assert (h["WELLS"] == np.round(h["WELLS"])).all() and h["WELLS"].between(1, 12).all()
    assert (h.loc[h["stage"] == "polish", "WELLS"] == o.inputs["WELLS"]).all()


def test_codes_and_broken_constraints_are_infeasible(model, grid):
    budget = float(grid["total_capital_investment_mmusd"].median())
    o = pyrald.optimize(model, vary=VARY, objective="ror", constraints={"investment": (None, budget)}, seed=3,
                        maxiter=30)
    h = o.history
    coded = h["rate_of_return_code"] != ""
    over = h["total_capital_investment_mmusd"] > budget
    assert coded.any() and over.any()
    assert not h.loc[coded | over, "feasible"].any()
    assert h.loc[~(coded | over), "feasible"].all()
    assert o.evaluation["rate_of_return_code"] == "" and o.evaluation["investment"] <= budget
    feasible_grid = grid[(grid["rate_of_return_code"] == "") & (grid["total_capital_investment_mmusd"] <= budget)]
    assert o.objective >= 0.99 * feasible_grid["rate_of_return_pct"].max()
    # Minimised: the payout, a code (not paid out) never the best.
    low = pyrald.optimize(model, vary={"QAIRIN": (200, 8000)}, objective="payout", maximize=False, seed=2,
                          maxiter=20, integers=())
    assert low.evaluation["payout_code"] == "" and low.objective == low.history["objective"].min()


def test_a_local_method_and_the_refusals(model, grid):
    o = pyrald.optimize(model, vary={"QAIRIN": (200, 8000)}, method="Powell", integers=(), x0=[4000.0])
    assert set(o.history["stage"]) == {"local"} and 200 <= o.inputs["QAIRIN"] <= 8000
    assert o.objective >= model.evaluate(QAIRIN=4000.0)["npv10"]
    for kwargs, message in [
        (dict(vary={"QAIRIN": (800, 200)}), "the range of QAIRIN is LOW < HIGH"),
        (dict(vary={"QAIRIN": (200, 800, 5)}), r"the range of QAIRIN is \(LOW, HIGH\)"),
        (dict(vary={}), "vary names no input"),
        (dict(vary={"QAIRINX": (1, 2)}), "'QAIRINX' is not an input"),
        (dict(vary=VARY, objective="npv11"), "objective 'npv11' is not a figure"),
        (dict(vary=VARY, integers=("PERM",)), "integers names inputs not varied: PERM"),
        (dict(vary=VARY, jobs=0), "--jobs needs a whole number"),
    ]:
        with pytest.raises(pyrald.PyraldError, match=message):
            pyrald.optimize(model, maxiter=2, **kwargs)
