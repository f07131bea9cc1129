"""pyrald.optimize: the design of one case that maximises (or minimises) one
of its figures over ranges of its inputs, by SciPy's optimisers on the
in-memory model. Differential evolution by default: the figures move by
steps (whole years of life, whole patterns), where a gradient says little;
a local method then polishes the continuous inputs. A point whose objective
is a code (no rate of return, not paid out), whose run fails, or which
breaks a constraint is infeasible: never a number the search compares."""

import numpy as np

from . import _core
from ._model import Model, figure_name
from ._outcome import PyraldError, jobs_count, refusal

try:
    import pandas as _pandas
except ImportError:
    _pandas = None

# Counts kept whole by default: the inputs whose meaning is a number of
# wells or patterns.
_COUNT_MEANINGS = ("number of", "injectors ", "producers ", "patterns ")


def count_inputs():
    """The deck inputs that are counts (wells, patterns): kept whole."""
    return {name for name, meaning, _ in _core.deck_inputs() if meaning.startswith(_COUNT_MEANINGS)}


def _base_name(label):
    return label.split("(")[0].upper()


def _refuse(message):
    raise PyraldError(refusal(message))


class Optimum:
    """What optimize found. inputs: the best design ({NAME: value}); objective:
    its figure; evaluation: its full run in memory (figures and the yearly
    tables, as Model.evaluate gives them); history: every evaluation (a
    DataFrame, or a dict of arrays without pandas): its number, the stage
    (search, polish or local), the inputs, feasible, objective and the
    figures; result: SciPy's own result of the search; evaluations: how many."""

    def __init__(self, inputs, objective, evaluation, history, result):
        self.inputs, self.objective, self.evaluation = inputs, objective, evaluation
        self.history, self.result = history, result
        self.evaluations = len(history["evaluation"])

    @property
    def figures(self):
        return self.evaluation.figures

    def __repr__(self):
        shown = ", ".join(f"{k}={v:g}" for k, v in self.inputs.items())
        return f"<pyrald optimum {shown}: {self.objective:g}>"


class _Search:
    """The points evaluated, their scores and the record of all of them."""

    def __init__(self, model, names, integers, objective, maximize, constraints, jobs, client, chunks):
        self.model, self.names, self.integers = model, names, np.asarray(integers, dtype=bool)
        self.objective, self.sign = figure_name(objective), -1.0 if maximize else 1.0
        self.constraints = constraints
        self.jobs, self.client, self.chunks = jobs, client, chunks
        self.frames, self.stage, self.count = [], "search", 0
        self._remote_model = None

    def points(self, x):
        x = np.array(x, dtype=np.float64).reshape(-1, len(self.names))
        x[:, self.integers] = np.round(x[:, self.integers])
        return x

    def _frame(self, x):
        table = {n: x[:, j] for j, n in enumerate(self.names)}
        if self.client is None:
            return self.model.evaluate_many(table, jobs=self.jobs, errors="keep")
        from ._distributed import model_frames

        if self._remote_model is None:
            self._remote_model = self.client.scatter(self.model, broadcast=True)
        return _pandas.concat(model_frames(self.client, self._remote_model, table, self.chunks), ignore_index=True)

    def scores(self, x):
        """The score (objective times sign, +inf when infeasible) of each row of x."""
        x = self.points(x)
        frame = self._frame(x)
        if self.objective not in frame:
            _refuse(f"objective '{self.objective}' is not a figure of the case (a column of summary.csv)")
        value = np.asarray(frame[self.objective], dtype=np.float64)
        feasible = (np.asarray(frame["status"]) < 2) & np.isfinite(value)
        for name, (low, high) in self.constraints.items():
            figure = np.asarray(frame[name], dtype=np.float64)
            ok = np.isfinite(figure)
            if low is not None:
                ok &= figure >= low
            if high is not None:
                ok &= figure <= high
            feasible &= ok
        first = self.count + 1
        self.count += len(x)
        head = {"evaluation": np.arange(first, self.count + 1), "stage": [self.stage] * len(x)}
        for n in self.names:
            head[n] = frame[n]
        head["feasible"], head["objective"] = feasible, np.where(feasible, value, np.nan)
        rest = {c: frame[c] for c in frame.columns if c not in head and c not in self.names}
        self.frames.append(_pandas.DataFrame({**head, **rest}))
        return np.where(feasible, self.sign * value, np.inf)

    def history(self):
        return _pandas.concat(self.frames, ignore_index=True)


def _constraints(constraints):
    """{figure: (low, high)} with None for no limit; a short name is its figure's."""
    out = {}
    for name, limits in (constraints or {}).items():
        low, high = limits
        out[figure_name(name)] = (None if low is None else float(low), None if high is None else float(high))
    return out


def optimize(deck, vary, objective="npv10", maximize=True, constraints=None, method="differential_evolution",
             seed=None, client=None, case=1, integers=None, polish=True, x0=None, jobs=None, chunks=None,
             **options):
    """The design of case `case` of deck (a path, a deck's text or a Model)
    that maximises (maximize=False: minimises) `objective`, a figure of the
    case by its summary.csv name or short name (npv10, ror, payout, ...).
    vary: {NAME: (LOW, HIGH)}, inputs named as Model.evaluate names them.
    integers: the inputs kept whole (default: those that are counts, such
    as WELLS). constraints: {figure: (LOW, HIGH)}, None for no limit, e.g.
    {"investment": (None, 5.0)} for a budget of 5 MM$. method:
    "differential_evolution" (seed: its random seed; options go to SciPy's
    differential_evolution: popsize, maxiter, tol, ...) or the name of a
    scipy.optimize.minimize method (Nelder-Mead, Powell, ...) started from
    x0 (default: the middle of the ranges). polish: after the evolution, the
    continuous inputs are polished by Powell's method with the whole ones
    held. client: a dask.distributed Client: each generation's points go to
    its workers in `chunks` parts (default four per worker); otherwise they
    run on `jobs` threads here (default: one per core). Returns an Optimum."""
    if _pandas is None:
        raise ImportError("pyrald.optimize needs pandas (python3-pandas)")
    import scipy.optimize as so

    model = deck if isinstance(deck, Model) else Model(deck, case)
    if not vary:
        _refuse("optimize: vary names no input")
    names = list(vary)
    bounds = []
    for n in names:
        if isinstance(vary[n], str) or len(vary[n]) != 2:
            _refuse(f"optimize: the range of {n} is (LOW, HIGH), not {vary[n]!r}")
        low, high = (float(v) for v in vary[n])
        if not low < high:
            _refuse(f"optimize: the range of {n} is LOW < HIGH, not {low:g} to {high:g}")
        bounds.append((low, high))
    counts = count_inputs()
    wanted = set(integers) if integers is not None else None
    whole = [(n in wanted) if wanted is not None else _base_name(n) in counts for n in names]
    if wanted is not None and not wanted <= set(names):
        _refuse(f"optimize: integers names inputs not varied: {', '.join(sorted(wanted - set(names)))}")
    jobs_count(jobs)  # checked here, before any run
    search = _Search(model, names, whole, objective, maximize, _constraints(constraints), jobs,
                     client, chunks)

    def one(x):
        return float(search.scores(x)[0])

    if method == "differential_evolution":
        result = so.differential_evolution(lambda x: search.scores(np.asarray(x).T), bounds, seed=seed,
                                           integrality=whole, vectorized=True, updating="deferred",
                                           polish=False, **options)
        found = search.points(result.x)[0]
        free = [j for j, w in enumerate(whole) if not w]
        if polish and free and np.isfinite(result.fun):
            search.stage = "polish"

            def held(xf):
                x = found.copy()
                x[free] = xf
                return one(x)

            with np.errstate(invalid="ignore", over="ignore"):  # an infeasible point scores inf
                so.minimize(held, found[free], method="Powell", bounds=[bounds[j] for j in free])
    else:
        search.stage = "local"
        start = np.array(x0 if x0 is not None else [(lo + hi) / 2 for lo, hi in bounds], dtype=np.float64)
        with np.errstate(invalid="ignore", over="ignore"):
            result = so.minimize(one, start, method=method, bounds=bounds, **options)

    history = search.history()
    feasible = history[history["feasible"]]
    if feasible.empty:
        _refuse(f"optimize: no feasible point in {len(history)} evaluations")
    # The best of every point evaluated, whichever stage met it.
    scored = search.sign * feasible["objective"].to_numpy()
    top = feasible.iloc[int(np.argmin(scored))]
    best = {n: float(top[n]) for n in names}
    evaluation = model.evaluate(best)
    return Optimum(best, float(top["objective"]), evaluation, history, result)
