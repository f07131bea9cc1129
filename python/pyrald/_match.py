"""pyrald.match: a history match of one case. The varied inputs are fitted by
SciPy's least squares to observed series (oil rate, water rate, air
injected, air-oil ratio, or any column of the program's tables) given by
project year or by time; the fit's standard errors and correlations come
from the Jacobian at the solution, and a chart shows the observations
against the fitted series."""

import numpy as np

from . import _core
from ._model import Model
from ._outcome import PyraldError, refusal

try:
    import pandas as _pandas
except ImportError:
    _pandas = None

# How the observations are placed: by project year (the cash-flow and project
# tables, one row a year) or by time since the pattern's start (the pattern
# schedule, interpolated linearly between its entries).
_TIME_COLUMNS = {"year": "yearly", "calendar_year": "yearly", "time_yr": "pattern"}

# The usual observations by a short name: (table, column), or the ratio of two.
_SERIES = {
    "yearly": {
        "oil_rate": ("cashflow", "oil_rate_bbl_d"),
        "water_rate": ("cashflow", "water_rate_bbl_d"),
        "air_rate": ("cashflow", "air_inj_rate_mscf_d"),
        "air_injected": ("project", "air_inj_mmscf"),
        "oil_produced": ("project", "oil_prod_mbbl"),
        "water_produced": ("project", "water_prod_mbbl"),
        "air_oil_ratio": ("ratio", ("cashflow", "air_inj_rate_mscf_d"), ("cashflow", "oil_rate_bbl_d")),
    },
    "pattern": {
        "oil_rate": ("pattern", "oil_rate_stb_d"),
        "water_rate": ("pattern", "water_prod_rate_stb_d"),
        "air_rate": ("pattern", "air_inj_rate_mscf_d"),
        "air_injected": ("pattern", "cum_air_inj_mmscf"),
        "oil_produced": ("pattern", "cum_oil_prod_mstb"),
        "air_oil_ratio": ("ratio", ("pattern", "air_inj_rate_mscf_d"), ("pattern", "oil_rate_stb_d")),
    },
}

_UNITS = [("_stb_d", "STB/D"), ("_bbl_d", "bbl/D"), ("_mscf_d", "MSCF/D"), ("_mmscf", "MMSCF"), ("_mbbl", "Mbbl"),
          ("_mstb", "MSTB"), ("_mscf_stb", "MSCF/STB"), ("_frac", "fraction"), ("_mmusd", "MM$")]


def _refuse(message):
    raise PyraldError(refusal(message))


def _unit(column):
    for suffix, unit in _UNITS:
        if column.endswith(suffix):
            return unit
    return ""


class _Series:
    """One observed series: where its fitted values come from."""

    def __init__(self, name, kind, headers):
        known = _SERIES[kind].get(name)
        if known is None:
            tables = ("cashflow", "project") if kind == "yearly" else ("pattern",)
            known = next(((t, name) for t in tables if name in headers[t]), None)
            if known is None:
                _refuse(f"match: '{name}' is not an observed series: give one of "
                        f"{', '.join(_SERIES[kind])} or a column of the {' or '.join(tables)} table")
        self.name, self.source = name, known
        if known[0] == "ratio":
            self.unit = "MSCF/STB" if kind == "pattern" else "MSCF/bbl"
        else:
            self.unit = _unit(known[1])

    def values(self, evaluation):
        """The series over the run's own rows."""
        if self.source[0] == "ratio":
            (t1, c1), (t2, c2) = self.source[1:]
            top = np.asarray(evaluation.columns(t1)[c1], dtype=np.float64)
            bottom = np.asarray(evaluation.columns(t2)[c2], dtype=np.float64)
            return np.divide(top, bottom, out=np.zeros_like(top), where=bottom != 0)
        table, column = self.source
        return np.asarray(evaluation.columns(table)[column], dtype=np.float64)




class Match:
    """What match found. inputs: the fitted values ({NAME: value});
    standard_errors: their approximate standard errors, from the Jacobian at
    the solution (s^2 (J'J)^-1, s^2 the weighted residuals' sum of squares
    over the degrees of freedom); correlation and covariance: DataFrames by
    input; residuals: a row per observation (time, series, observed, fitted,
    weight, residual = fitted - observed, weighted = weight x residual);
    fitted: the observed table with the fitted values; evaluation: the run of
    the fitted inputs; svg: the chart of observed against fitted (save_svg
    writes it); result: SciPy's least_squares result."""

    def __init__(self, **fields):
        self.__dict__.update(fields)

    def save_svg(self, path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.svg)

    def __repr__(self):
        shown = ", ".join(f"{k}={v:.6g} ± {self.standard_errors[k]:.2g}" for k, v in self.inputs.items())
        return f"<pyrald match {shown}>"


def match(deck, observed, vary, weights=None, case=1, x0=None, time=None, diff_step=1e-3, **options):
    """Fits the inputs of vary ({NAME: (LOW, HIGH)}) of case `case` of deck (a
    path, a deck's text or a Model) to observed, a DataFrame (or dict of
    columns) with a time column, `time` (default the one it has of year,
    calendar_year and time_yr: project years, or years since the pattern's
    start, the pattern schedule interpolated between its entries), and a
    column per observed series: oil_rate, water_rate, air_rate,
    air_injected, oil_produced, water_produced, air_oil_ratio, or any column
    of the cashflow and project tables (by year) or of the pattern table (by
    time). A missing observation is NaN. weights: {series: weight}, each
    residual multiplied by its series' weight (1/sigma when the errors are
    known); by default 1 / the root mean square of the series, so that each
    counts alike whatever its unit. x0: {NAME: start} (default the middle of
    each range). Other options go to scipy.optimize.least_squares. Returns a
    Match."""
    if _pandas is None:
        raise ImportError("pyrald.match needs pandas (python3-pandas)")
    from scipy.optimize import least_squares

    model = deck if isinstance(deck, Model) else Model(deck, case)
    obs = _pandas.DataFrame(observed)
    if not vary:
        _refuse("match: vary names no input")
    names = list(vary)
    low = np.array([float(vary[n][0]) for n in names])
    high = np.array([float(vary[n][1]) for n in names])
    if not (low < high).all():
        _refuse("match: each range of vary is LOW < HIGH")
    if time is None:
        found = [c for c in _TIME_COLUMNS if c in obs.columns]
        if len(found) != 1:
            _refuse("match: the observed table has one time column of year, calendar_year and time_yr")
        time = found[0]
    if time not in _TIME_COLUMNS or time not in obs.columns:
        _refuse(f"match: '{time}' is not a time column of the observed table (year, calendar_year or time_yr)")
    kind = _TIME_COLUMNS[time]
    rows_of = "cashflow" if kind == "yearly" else "pattern"
    if not len(model.base.columns(rows_of)["case"]):
        _refuse(f"match: case {model.case} has no {rows_of} rows to match by {time}"
                + (" (no economics: observe by time_yr)" if kind == "yearly" else ""))
    headers = {t: set(model.base.columns(t)) - {"case", "title"} for t in ("pattern", "project", "cashflow")}
    series = [_Series(c, kind, headers) for c in obs.columns if c != time]
    if not series:
        _refuse("match: the observed table has no series beside its time column")
    times = obs[time].to_numpy(dtype=np.float64)
    observations = [obs[s.name].to_numpy(dtype=np.float64) for s in series]
    given = dict(weights or {})
    unknown = set(given) - {s.name for s in series}
    if unknown:
        _refuse(f"match: weights names series not observed: {', '.join(sorted(unknown))}")
    weight = []
    for s, o in zip(series, observations):
        if s.name in given:
            weight.append(float(given[s.name]))
        else:
            rms = np.sqrt(np.nanmean(o ** 2)) if np.isfinite(o).any() else 0.0
            weight.append(1.0 / rms if rms > 0 else 1.0)
    present = [np.isfinite(o) for o in observations]
    m = sum(int(p.sum()) for p in present)
    if m < len(names):
        _refuse(f"match: {m} observations cannot determine {len(names)} inputs")

    def run_of(x):
        return model.evaluate(dict(zip(names, (float(v) for v in x))))

    def at_times(evaluation, s):
        values = s.values(evaluation)
        if kind == "yearly":
            column = evaluation.columns("cashflow")[time]
            out = np.zeros(len(times))  # a year beyond the run's rows: nothing produced
            index = {float(t): i for i, t in enumerate(column)}
            for k, t in enumerate(times):
                i = index.get(float(t))
                if i is not None and i < len(values):
                    out[k] = values[i]
            return out
        return np.interp(times, np.asarray(evaluation.columns("pattern")["time_yr"], dtype=np.float64), values)

    def residuals(x):
        e = run_of(x)
        return np.concatenate([w * (at_times(e, s) - o)[p] for s, o, w, p in zip(series, observations, weight,
                                                                                   present)])

    start = np.array([float((x0 or {}).get(n, (lo + hi) / 2)) for n, lo, hi in zip(names, low, high)])
    options.setdefault("x_scale", high - low)
    options.setdefault("xtol", 1e-12)
    options.setdefault("ftol", 1e-12)
    options.setdefault("gtol", 1e-12)
    result = least_squares(residuals, start, bounds=(low, high), diff_step=diff_step, **options)

    # The statistics of the fit at the solution.
    jac, r = result.jac, result.fun
    dof = max(m - len(names), 1)
    s2 = float(r @ r) / dof
    covariance = s2 * np.linalg.pinv(jac.T @ jac)
    se = np.sqrt(np.clip(np.diag(covariance), 0, None))
    with np.errstate(invalid="ignore", divide="ignore"):
        correlation = covariance / np.outer(se, se)
    np.fill_diagonal(correlation, 1.0)

    best = run_of(result.x)
    fitted = {time: times}
    rows = []
    for s, o, w in zip(series, observations, weight):
        f = at_times(best, s)
        fitted[s.name] = f
        for t, ov, fv in zip(times, o, f):
            rows.append((t, s.name, ov, fv, w, fv - ov, w * (fv - ov)))
    residual_table = _pandas.DataFrame(rows, columns=[time, "series", "observed", "fitted", "weight", "residual",
                                                      "weighted"])
    inputs = {n: float(v) for n, v in zip(names, result.x)}
    return Match(inputs=inputs, standard_errors={n: float(v) for n, v in zip(names, se)},
                 covariance=_pandas.DataFrame(covariance, index=names, columns=names),
                 correlation=_pandas.DataFrame(correlation, index=names, columns=names),
                 residuals=residual_table, fitted=_pandas.DataFrame(fitted), evaluation=best, result=result,
                 svg=_chart(model, best, series, times, observations, time, kind, inputs, se))


def _chart(model, best, series, times, observations, time, kind, inputs, se):
    if kind == "yearly":
        x_line = np.asarray(best.columns("cashflow")[time], dtype=np.float64)
        x_title, word = ("project year" if time == "year" else "calendar year"), "year"
    else:
        x_line = np.asarray(best.columns("pattern")["time_yr"], dtype=np.float64)
        x_title, word = "time, years", ""
    charts = []
    for s, o in zip(series, observations):
        y_line = s.values(best)
        keep = np.isfinite(o)
        title = "air-oil ratio" if s.name == "air_oil_ratio" else s.name.replace("_", " ")
        charts.append((title, f"{title}, {s.unit}" if s.unit else title, s.unit, times[keep].tolist(),
                       o[keep].tolist(), x_line[: len(y_line)].tolist(), y_line[: len(x_line)].tolist()))
    fit = ", ".join(f"{n} = {v:.6g} ± {e:.2g}" for (n, v), e in zip(inputs.items(), se))
    title = f"History match of case {model.case}"
    return _core.fit_chart_page(title, f"fitted {fit}", x_title, word, charts)
