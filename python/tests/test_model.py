"""pyrald.Model, the in-memory evaluator, against the runs it stands for: a
case evaluated as its deck stands gives every figure of pyrald.run's four
tables for that case (every example deck, and a deck of all of them one
after the other, whose later cases start from what the earlier ones left),
a value set by evaluate gives the sweep's row for it, and runs from several
threads or in a batch give what one run at a time gives."""

import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import pyrald
from conftest import EXAMPLES, counter_ticks_during

DECKS = sorted(p.name for p in EXAMPLES.glob("*.dat"))
TABLES = ("pattern", "project", "cashflow", "summary")


def quietly(call, *args, **kwargs):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", pyrald.DeckWarning)
        return call(*args, **kwargs)


def same(a, b):
    """Equal arrays, NaN equal to NaN, of the same kind (float32 reals)."""
    a, b = np.asarray(a), np.asarray(b)
    # A true/false column left empty in a case without economics
    # (irr_multiple_roots) is text in the whole deck's table, a case's
    # evaluation has it as booleans: each types its own rows.
    if a.dtype == bool and b.dtype == object:
        a = np.array(["true" if v else "false" for v in a], dtype=object)
    # Likewise a text column (measures_timing) in a case without economics:
    # empty, NaN in the evaluation, "" in the deck's table.
    if a.dtype.kind == "f" and b.dtype == object and np.isnan(a).all():
        a = np.array([""] * len(a), dtype=object)
    if a.dtype == object or b.dtype == object:
        return a.tolist() == b.tolist()
    return a.dtype == b.dtype and a.shape == b.shape and np.array_equal(a, b, equal_nan=a.dtype.kind == "f")


def assert_same_case(evaluation, case):
    """Every column of every table of the run's case equals the evaluation's."""
    for name in TABLES:
        expected = case.table(name)
        got = evaluation.columns(name)
        assert list(got) == list(expected.columns), name
        if not len(expected):  # no rows: a column's kind is the whole deck's table's
            assert all(len(v) == 0 for v in got.values()), name
            continue
        bad = [c for c in expected.columns if not same(got[c], expected[c].to_numpy())]
        assert not bad, f"case {case.number} {name}: {bad[:5]}"
    # The figures are the summary row as Python values.
    row = case.summary.iloc[0]
    for column, value in evaluation.figures.items():
        if value is None:
            assert row[column] == "" or np.isnan(row[column]), column
        elif isinstance(value, bool) and isinstance(row[column], str):
            assert ("true" if value else "false") == row[column], column
        else:
            assert value == row[column], column


@pytest.fixture(scope="module")
def long_deck(tmp_path_factory):
    """Every example deck one after the other, as one deck."""
    path = tmp_path_factory.mktemp("long") / "all.dat"
    path.write_bytes(b"".join((EXAMPLES / d).read_bytes() for d in DECKS))
    return path


@pytest.mark.parametrize("deck", DECKS)
def test_every_case_of_every_example_deck_is_the_runs(deck):
    run = quietly(pyrald.run, EXAMPLES / deck)
    for case in run.cases:
        model = quietly(pyrald.Model, EXAMPLES / deck, case=case.number)
        assert_same_case(model.base, case)
        assert_same_case(quietly(model.evaluate), case)


def test_a_model_in_si_units_is_the_si_runs_case_and_travels_with_its_units():
    import pickle
    run = quietly(pyrald.run, EXAMPLES / "plots.dat", units="si")
    for case in run.cases:
        model = quietly(pyrald.Model, EXAMPLES / "plots.dat", case=case.number, units="si")
        assert_same_case(quietly(model.evaluate), case)
        again = quietly(pickle.loads, pickle.dumps(model))
        assert again.units == "si" and "cum_oil_prod_m3" in again.base.figures
    with pytest.raises(ValueError, match="units"):
        pyrald.Model(EXAMPLES / "plots.dat", units="SI")


def test_the_cases_of_a_long_deck_start_from_what_the_cases_before_left(long_deck):
    run = quietly(pyrald.run, long_deck)
    assert len(run.cases) > 10
    for case in run.cases:
        assert_same_case(quietly(pyrald.Model, long_deck, case=case.number).evaluate(), case)


def test_a_value_set_gives_the_sweeps_row_for_it():
    vary = {"PERM": (250, 750, 5), "OILPM(1)": (20, 40, 3), "DISCNT": (0.05, 0.15, 3), "HNET": (10, 40, 3)}
    table = pyrald.sweep(EXAMPLES / "plots.dat", vary=vary).table
    varied = table[table["run"] == "varied"]
    figures = ["oil_recovery_frac", "economic_life_yr", "mean_dcf_mmusd", "rate_of_return_pct", "payout_yr",
               "investment_efficiency", "payout_code", "rate_of_return_code"]
    models = {n: pyrald.Model(EXAMPLES / "plots.dat", case=n) for n in varied["case"].unique()}
    for _, row in varied.iterrows():
        e = models[row["case"]].evaluate({row["input"]: row["value"]}, yearly=False)
        for f in figures:
            got, want = e.figures[f], row[f]
            assert (got is None and np.isnan(want)) or got == want, (row["case"], row["input"], row["value"], f)
        # cum_atcf_mmusd: the cumulative after-tax cash flow at the economic life.
        life = int(e["economic_life_yr"])
        assert quietly(models[row["case"]].evaluate, {row["input"]: row["value"]}).cashflow[
            "cum_cash_flow_after_tax_mmusd"][life - 1] == row["cum_atcf_mmusd"]


def test_threads_and_batches_give_what_one_run_at_a_time_gives():
    model = pyrald.Model(EXAMPLES / "economics_two_cases.dat", case=2)
    grid = [{"PERM": p, "OILPM(1)": o} for p in np.linspace(100, 900, 9) for o in (18.0, 25.0, 31.5)]
    alone = [model.evaluate(g) for g in grid]
    with ThreadPoolExecutor(8) as pool:
        threaded = list(pool.map(lambda g: model.evaluate(g), grid * 4))
    for a, t in zip(alone * 4, threaded):
        assert a.figures == t.figures
        assert all(same(a.pattern[c], t.pattern[c]) for c in a.pattern)
    batch = model.evaluate_many(grid, jobs=4)
    assert batch["PERM"].tolist() == [g["PERM"] for g in grid]
    for i, a in enumerate(alone):
        for name, value in a.figures.items():
            got = batch[name][i]
            assert (value is None and (got != got)) or got == value, name
    listed = model.evaluate_many({"PERM": [g["PERM"] for g in grid], "OILPM(1)": [g["OILPM(1)"] for g in grid]},
                                 yearly=True, frame=False)
    assert all(same(a.cashflow["net_sales_mmusd"], b.cashflow["net_sales_mmusd"]) for a, b in zip(alone, listed))


def test_the_interpreter_lock_is_free_while_a_long_batch_runs_in_its_order():
    model = pyrald.Model(EXAMPLES / "plots.dat")
    perm = np.linspace(100, 900, 9000)  # longer than one chunk of runs
    got = []
    inside, length = counter_ticks_during(lambda: got.append(model.evaluate_many({"PERM": perm}, jobs=1)))
    # With the lock held the counter would stand still for the whole batch.
    assert len(inside) > 0.2 * length / 0.001
    frame = got[0]
    assert np.array_equal(frame["PERM"], perm) and len(frame) == 9000
    for row in (0, 8191, 8192, 8999):
        assert frame["npv10_nominal_end_mmusd"][row] == model.evaluate(PERM=perm[row])["npv10"], row


def test_errors_and_warnings_come_as_a_runs_do(examples):
    bad = (examples / "plots.dat").read_text().replace("1000. 500. 0.", "1OOO. 500. 0.", 1)
    with pytest.raises(pyrald.PyraldError) as from_run:
        pyrald.run(bad)
    with pytest.raises(pyrald.PyraldError) as from_model:
        pyrald.Model(bad)
    assert str(from_model.value) == str(from_run.value) and from_model.value.record == from_run.value.record
    model = pyrald.Model(examples / "plots.dat", case=2)
    for call, message in [
        (lambda: pyrald.Model(examples / "plots.dat", case=3), r"has no case 3 to model \(it holds\s+2\)"),
        (lambda: pyrald.Model(examples / "plots.dat", case=0), "case must be a whole number from 1"),
        (lambda: model.evaluate(PERMX=3.0), "'PERMX' is not an input"),
        (lambda: model.evaluate(ISTATE=3), "'ISTATE' is an integer"),
        (lambda: model.evaluate({"OILPM": 3}), "'OILPM' is an array: name one entry"),
        (lambda: model.evaluate(PERM=float("nan")), "PERM: nan is not a value a deck can hold"),
        (lambda: model.evaluate_many({"PERM": [300.0, 1e39]}), r"PERM: 1e\+39 \(row 1\) is not a value"),
    ]:
        with pytest.raises(pyrald.PyraldError, match=message):
            call()
    # Results with NaN or Infinity: status 1 and the plain run's warning, naming the case's title record.
    with pytest.warns(pyrald.DeckWarning, match=r"case 2 \(record \d+\): its\s+results\s+hold\s+non-finite"):
        e = model.evaluate(PORO=2.0)
    assert e.status == 1 and e.warnings
    assert model.evaluate_many({"PORO": [0.3, 2.0]})["status"].tolist() == [0, 1]
    with pytest.raises(ValueError, match="yearly=False"):
        model.evaluate(PERM=300.0, yearly=False).pattern
