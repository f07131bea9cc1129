"""pyrald.Model: one case of a deck kept in memory and run again with some of
its inputs set, as a sweep sets them, without a file: what an optimiser or a
history match calls thousands of times."""

import numpy as np

from . import _core
from ._outcome import PyraldError, deck_source, jobs_count, refusal, settle

try:
    import pandas as _pandas
except ImportError:  # dicts of numpy arrays then
    _pandas = None

YEARLY = ("pattern", "project", "cashflow")
_CHUNK = 8192  # runs of evaluate_many held at a time as cells

# Short names of the figures an objective is usually one of; any column of
# summary.csv is a figure too, under its own name (new columns of the table
# become figures with it).
FIGURES = {
    "npv0": "npv_0_pct_mmusd",
    "npv5": "npv_5_pct_mmusd",
    "npv10": "npv10_nominal_end_mmusd",
    "npv15": "npv_15_pct_mmusd",
    "npv20": "npv_20_pct_mmusd",
    "npv25": "npv_25_pct_mmusd",
    "dcf": "mean_dcf_mmusd",
    "ror": "rate_of_return_pct",
    "irr": "irr_nominal_pct",
    "payout": "payout_yr",
    "recovery": "oil_recovery_frac",
    "investment": "total_capital_investment_mmusd",
}


def figure_name(name):
    """The summary.csv column a figure's name (or short name) stands for."""
    return FIGURES.get(name, name)


def _columns(names, arrays):
    return {n: (np.array(a, dtype=object) if isinstance(a, list) else a) for n, a in zip(names, arrays)}


class Evaluation:
    """One run of a model. status: 0, or 1 when the results hold NaN or
    Infinity (warnings: the lines); figures: the case's summary.csv row as a
    dict (a real as the float32 the program wrote, None where the report
    prints a code in its place or the case has no economics, the codes in
    their *_code figures); model[name] a figure by name or short name
    (npv10, ror, payout, ...). pattern, project and cashflow: the case's rows
    of those tables as {column: numpy array} (float32 reals, as read_table
    gives them); table(name): the same as a DataFrame."""

    def __init__(self, run, inputs, warnings=(), yearly=True):
        self._run, self.inputs, self.warnings = run, dict(inputs), list(warnings)
        self._yearly = yearly
        self.status = run.status
        self._figures = None
        self._tables = {}

    @property
    def figures(self):
        if self._figures is None:
            self._figures = self._run.figures()
        return self._figures

    def __getitem__(self, name):
        return self.figures[figure_name(name)]

    def columns(self, name):
        """{column: numpy array} of one table (pattern, project, cashflow, summary)."""
        if name != "summary" and not self._yearly:
            raise ValueError(f"no {name} rows: evaluated with yearly=False")
        if name not in self._tables:
            self._tables[name] = _columns(*self._run.table(name))
        return self._tables[name]

    def table(self, name):
        """One table's rows of the case as a DataFrame (a dict of arrays without pandas)."""
        columns = self.columns(name)
        return _pandas.DataFrame(columns) if _pandas is not None else columns

    pattern = property(lambda self: self.columns("pattern"), doc="pattern.csv rows as arrays")
    project = property(lambda self: self.columns("project"), doc="project.csv rows as arrays")
    cashflow = property(lambda self: self.columns("cashflow"), doc="cashflow.csv rows as arrays")

    def __repr__(self):
        shown = ", ".join(f"{k}={v:g}" for k, v in self.inputs.items())
        return f"<pyrald evaluation ({shown}): status {self.status}>"


class Model:
    """Case `case` (from 1) of a deck, read once as a plain run reads it:
    evaluate(**inputs) runs the case again in memory with the inputs (named
    as --vary names them: PERM, OILPM(1), ...) set as if the deck had held
    them, and returns an Evaluation. A deck's warnings come as DeckWarning
    when the model is made; an error of the deck (or of an evaluation, as a
    plain run would stop) raises PyraldError. Safe to use from several
    threads at once; the interpreter lock is released while a case runs.
    units: "oilfield" (the default) or "si", the units of the figures and
    tables, as --units gives the CSV tables (the figures then carry their SI
    names: cum_oil_prod_m3); any other value raises ValueError."""

    def __init__(self, deck, case=1, units="oilfield"):
        if isinstance(case, bool) or not isinstance(case, (int, np.integer)) or case < 1:
            raise PyraldError(refusal(f"case must be a whole number from 1, not {case!r}"))
        if units not in ("oilfield", "si"):
            raise ValueError(f"units: 'oilfield' or 'si', not {units!r}")
        self._load(*deck_source(deck), int(case), units)

    def _load(self, name, text, case, units="oilfield"):
        self._name, self._text, self.case, self.units = name, text, case, units
        core, outcome = _core.load_model(name, text, case, units)
        self.warnings = settle(outcome, stacklevel=4)
        self._core = core
        self._input_sets = {}
        self.base = Evaluation(core.base, {})

    def __reduce__(self):
        # For a Dask worker: the deck's bytes go with it (messages still name
        # its file) and the model is made again there.
        text = self._text
        if text is None:
            with open(self._name, "rb") as f:
                text = f.read()
        return (_model_from_source, (self._name, text, self.case, self.units))

    def _inputs(self, names):
        names = tuple(names)
        s = self._input_sets.get(names)
        if s is None:
            s = _core.CaseModel.inputs(list(names))
            if isinstance(s, str):
                raise PyraldError(refusal(s))
            self._input_sets[names] = s
        return s

    def evaluate(self, values=None, /, *, yearly=True, **inputs):
        """The case with the inputs set: evaluate(PERM=500.0, PORO=0.3), or a
        dict for names that are not Python names: evaluate({"OILPM(1)": 30}).
        yearly=False leaves out the pattern, project and cash-flow rows (a
        little faster). Each value is rounded to float32 as a deck value is."""
        given = dict(values or {})
        given.update(inputs)
        s = self._inputs(given)
        numbers = [float(v) for v in given.values()]
        _check_finite(list(given), np.array(numbers, dtype=np.float64).reshape(1, -1))
        run = self._core.evaluate(s, numbers, bool(yearly))
        return Evaluation(run, given, settle(run.outcome), bool(yearly))

    def evaluate_many(self, table, jobs=None, yearly=False, errors="raise", frame=True):
        """One evaluation per row of table (a DataFrame, a dict of columns or
        a list of dicts, columns named as evaluate's inputs), on `jobs` threads
        (default: one per core). With frame (the default) a DataFrame (a dict
        of arrays without pandas): the inputs, status, error and the figures
        (summary.csv's columns), a row per run in order; otherwise the list of
        Evaluations. errors="raise" raises the first row's error as
        PyraldError (its .row the row); "keep" leaves it in its row (status 2,
        the figures NaN). Warnings are not issued: a row's status says 1."""
        if errors not in ("raise", "keep"):
            raise ValueError("errors is 'raise' or 'keep'")
        names, values = _input_rows(table)
        s = self._inputs(names)
        _check_finite(names, values)
        jobs = jobs_count(jobs)
        # In chunks, so that a long table's figures are held as columns, not as every run's cells.
        chunk = len(values) if not frame else _CHUNK
        parts, evaluations = [], []
        for start in range(0, len(values), chunk) if len(values) else [0]:
            part = values[start:start + chunk]
            runs = self._core.evaluate_many(s, part, bool(yearly), jobs)
            if errors == "raise":
                for i, r in enumerate(runs):
                    if r.status >= 2:
                        error = PyraldError(r.outcome)
                        error.row = start + i
                        raise error
            if not frame:
                evaluations += [Evaluation(r, zip(names, v), (), bool(yearly)) for r, v in zip(runs, part.tolist())]
                continue
            columns = {n: part[:, j] for j, n in enumerate(names)}
            columns["status"] = np.array([r.status for r in runs], dtype=np.int64)
            columns["error"] = np.array([r.error for r in runs], dtype=object)
            columns.update(_columns(*_core.summary_columns(runs, self._core.base)))
            parts.append(columns)
        if not frame:
            return evaluations
        columns = {n: np.concatenate([p[n] for p in parts]) for n in parts[0]}
        return _pandas.DataFrame(columns) if _pandas is not None else columns

    def __repr__(self):
        return f"<pyrald model of case {self.case} of {self._name}>"


def _model_from_source(name, text, case, units="oilfield"):
    m = Model.__new__(Model)
    m._load(name, text, case, units)
    return m


def _check_finite(names, rows):
    """A value a deck could not hold (NaN, an infinity, beyond float32's
    range) is refused, naming its input."""
    with np.errstate(over="ignore"):
        bad = ~np.isfinite(rows.astype(np.float32))
    if bad.any():
        i, j = np.argwhere(bad)[0]
        where = f" (row {i})" if len(rows) > 1 else ""
        raise PyraldError(refusal(f"{names[j]}: {rows[i, j]!r}{where} is not a value a deck can hold"))


def _input_rows(table):
    """(names, float64 array of rows) of a table of inputs."""
    if isinstance(table, (list, tuple)):
        names = list(dict.fromkeys(k for row in table for k in row))
        rows = [[float(row[n]) for n in names] for row in table]
    else:
        names = list(table.keys())
        columns = [np.asarray(table[n], dtype=np.float64) for n in names]
        rows = np.column_stack(columns) if columns else np.zeros((0, 0))
    return names, np.asarray(rows, dtype=np.float64).reshape(-1, len(names))
